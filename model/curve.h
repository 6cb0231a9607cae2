// The curve of a polyline object: straight chords between its points, or a uniform cubic
// B-spline with the points as control points. The same curve is drawn as a wire, measured and
// sampled by arc length (path arrays, the resampled profiles of sweeps, pipes and walls).
// Also the small geometry the surface generators share: turning about an axis, distances and
// directions in the XY plane.
#pragma once

#include "model/records.h"
#include "model/vector3.h"

// The spline is used when SPLINE is set and there are at least this many points.
constexpr int kSplineMinPoints = 4;

// 1 when p's curve is the B-spline, 0 when it is the straight chords.
int PolylineIsSpline(const PolyObject* p);
// Samples per span used for output: the stored steps, at least 1 (the stored value is kept).
int PolylineSteps(const PolyObject* p);

// Walks the sampled curve one sample at a time, without building an array. With `display`
// set the control points of each span (or the points of a straight curve) first go through
// XformForDisplay. The first sample of each span after the first repeats the last sample of
// the span before it, as the length and the resampling expect.
struct CurveWalker {
  const PolyObject* poly = nullptr;
  bool spline = false;
  bool display = false;
  int span = 0;       // spline: the span being sampled (0-based); straight: the next point
  int spanCount = 0;  // spline: number of spans; straight: number of samples
  long long k = 0;    // sample within the span
  long long steps = 1;
  Vector3 a, b, c, d;  // coefficients of the current span
};
void StartCurveWalk(CurveWalker* w, const PolyObject* p, bool display);
// The next sample into *out; false after the last one.
bool NextCurveSample(CurveWalker* w, Vector3* out);

// The four control points of spline span i (0-based, in drawing order).
void SplineSpanPoints(const PolyObject* p, int i, Vector3 out[4]);
// A point of the span (A, B, C, D) at t, evaluated in extended precision.
Vector3 SplinePoint(const Vector3 ctrl[4], long double t);

// The wire: drawn only in SCREEN output; 1 when a line reported a pick hit or an
// interruption. FRAME on a spline also draws the control polygon.
int DrawPolylineWire(PolyObject* p);
// The length of the sampled curve in model coordinates.
long double PolylineLength(const PolyObject* p);
// *out := the point at arc length s from the curve's start. Past the end: the last sample;
// a negative s extrapolates back along the first chord; a chord of length zero gives its
// start. An object without points gives the origin.
void PolylinePointAtLength(const PolyObject* p, Vector3* out, long double s);

// A rotation frame for an axis through a point (filled by InitAxisFrame).
struct AxisFrame {
  double cosPitch, sinPitch;
  double cosHeading, sinHeading;
  double cosNegPitch, sinNegPitch;
  double cosNegHeading, sinNegHeading;
  Vector3 origin;
};
// The frame of the axis through origin along direction. Heading and pitch go through degrees
// with the program's factor 57.2958, folded positive.
void InitAxisFrame(AxisFrame* f, const Vector3& origin, const Vector3& direction);
// Turns point by angle radians about the frame's axis, right-handed about its direction.
void RotateAboutAxis(const AxisFrame* frame, Vector3* point, double angle);
// The same with the angle's cosine and sine given (a caller turning many points by one angle).
void RotateAboutAxisBy(const AxisFrame* frame, Vector3* point, double cosAngle, double sinAngle);
double PointDistance(const Vector3* a, const Vector3* b);
// Direction of to - from in the XY plane, radians in [0, 2 pi].
double VectorAngleXY(const Vector3* from, const Vector3* to);
