/*
 * Walks a polyline, straight or as a uniform cubic B-spline, as a stream of points, and turns
 * points about an arbitrary axis. StartCurveWalk sets up a CurveWalker and NextCurveSample is then
 * called until it returns false; drawing, length and point-at-length all consume that one stream,
 * so they agree on the same chords. The walker keeps a pointer to the polyline and reads its
 * points as it goes. InitAxisFrame must fill an AxisFrame before either rotation uses it.
 */
#include "model/curve.h"

#include <cmath>

#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/transform.h"

namespace {

// The factor from radians to degrees used by the heading, pitch and XY directions.
constexpr double kCurveDegreeFactor = 57.2958;

// At t = 0 the span gives (A + 4B + C) / 6 and at t = 1 it gives (B + 4C + D) / 6, which is the
// next span's start, so spans join. The curve in general passes near its control points, not
// through them.
void SpanCoefficients(const Vector3 q[4], CurveWalker* w) {
  const Vector3 &A = q[0], &B = q[1], &C = q[2], &D = q[3];
  w->a = ((A * -1.0) + (B - C) * 3.0 + D) / 6.0;
  w->b = (A - B * 2.0 + C) / 2.0;
  w->c = (C - A) / 2.0;
  w->d = (A + B * 4.0 + C) / 6.0;
}

void LoadSpan(CurveWalker* w) {
  Vector3 q[4];
  SplineSpanPoints(w->poly, w->span, q);
  // The display transform goes on the four control points, so spline samples come out already
  // transformed and must not be transformed again.
  if (w->display)
    for (Vector3& v : q) XformForDisplay(&v);
  SpanCoefficients(q, w);
}

Vector3 Horner(const CurveWalker* w, long double t) {
  auto one = [t](double a, double b, double c, double d) {
    return static_cast<double>(((a * t + b) * t + c) * t + d);
  };
  return Vector3(one(w->a.x, w->b.x, w->c.x, w->d.x), one(w->a.y, w->b.y, w->c.y, w->d.y),
                 one(w->a.z, w->b.z, w->c.z, w->d.z));
}

// An angle as the program turns it: to degrees with its factor, folded positive, back to
// radians.
double FoldedAngle(double radians) {
  // The factor is rounded, so the round trip is not exact: a quarter turn becomes about 90.00003
  // degrees. Dropping the detour through degrees would shift results slightly.
  double degrees = radians * kCurveDegreeFactor;
  if (degrees < 0) degrees += 360.0;
  return degrees * kPi / 180.0;
}

}  // namespace

int PolylineIsSpline(const PolyObject* p) {
  return p && (p->flags & POLY_SPLINE) && p->points && p->nPoints >= kSplineMinPoints ? 1 : 0;
}

// The result is at least 1, which keeps the division by steps in NextCurveSample valid.
int PolylineSteps(const PolyObject* p) {
  return p && p->steps > 1 ? p->steps : 1;
}

void SplineSpanPoints(const PolyObject* p, int i, Vector3 out[4]) {
  const Vector3* P = p->points;
  const int n = p->nPoints;
  if (p->flags & POLY_CLOSED) {
    // The indices wrap: with 5 points, the last span i = 4 takes P4, P0, P1, P2.
    const int s = i + 1;  // closed spans are numbered 1 .. N
    out[0] = P[(s - 1) % n];
    out[1] = P[s % n];
    out[2] = P[(s + 1) % n];
    out[3] = P[(s + 2) % n];
    return;
  }
  // Phantom end points make the open curve start at P0 and end at P(N-1).
  for (int k = 0; k < 4; ++k) {
    // With 5 points, span 0 takes a phantom, P0, P1, P2, and the last span 3 takes P2, P3, P4 and
    // a phantom.
    const int j = i - 1 + k;
    if (j < 0)
      out[k] = P[0] * 2.0 - P[1];
    else if (j >= n)
      out[k] = P[n - 1] * 2.0 - P[n - 2];
    else
      out[k] = P[j];
  }
}

Vector3 SplinePoint(const Vector3 ctrl[4], long double t) {
  CurveWalker w;
  SpanCoefficients(ctrl, &w);
  return Horner(&w, t);
}

void StartCurveWalk(CurveWalker* w, const PolyObject* p, bool display) {
  *w = CurveWalker();
  w->poly = p;
  w->display = display;
  if (!p || !p->points || p->nPoints < 1) return;
  w->spline = PolylineIsSpline(p) != 0;
  w->steps = PolylineSteps(p);
  if (w->spline) {
    w->spanCount = (p->flags & POLY_CLOSED) ? p->nPoints : p->nPoints - 1;
    LoadSpan(w);
  } else {
    // For a straight polyline this counts samples, not segments: a closed triangle gives 4, the
    // last wrapping back to P0.
    w->spanCount = p->nPoints + ((p->flags & POLY_CLOSED) && p->nPoints > 1 ? 1 : 0);
  }
}

bool NextCurveSample(CurveWalker* w, Vector3* out) {
  if (!w->poly || w->span >= w->spanCount) return false;
  if (!w->spline) {
    *out = w->poly->points[w->span % w->poly->nPoints];
    if (w->display) XformForDisplay(out);
    ++w->span;
    return true;
  }
  *out = Horner(w, static_cast<long double>(w->k) / w->steps);
  // k runs from 0 to steps inclusive, so a join is emitted twice, as the end of one span and the
  // start of the next: 3 spans of 4 steps give 15 samples.
  if (++w->k > w->steps) {
    w->k = 0;
    if (++w->span < w->spanCount) LoadSpan(w);
  }
  return true;
}

int DrawPolylineWire(PolyObject* p) {
  if (FaceOutMode != FACE_SCREEN || !p || !p->points || p->nPoints < 1) return 0;
  CurveWalker w;
  Vector3 v;
  if (PolylineIsSpline(p)) {
    StartCurveWalk(&w, p, true);
    if (NextCurveSample(&w, &v)) ModelMoveTo(&v);
    while (NextCurveSample(&w, &v))
      if (ModelLineTo(&v)) return 1;
    if (!(p->flags & POLY_FRAME)) return 0;
  }
  // The straight polygon: the whole wire of a straight curve, the control polygon of a frame.
  PolyObject straight = *p;
  // Without the flag the walker takes its straight branch; changing a copy leaves p's own flags
  // alone.
  straight.flags = static_cast<uint8_t>(p->flags & ~POLY_SPLINE);
  StartCurveWalk(&w, &straight, true);
  if (NextCurveSample(&w, &v)) ModelMoveTo(&v);
  while (NextCurveSample(&w, &v))
    if (ModelLineTo(&v)) return 1;
  return 0;
}

// Sums chords between samples, so a spline's length depends on its step count. Model coordinates
// are used, as in PolylinePointAtLength.
long double PolylineLength(const PolyObject* p) {
  CurveWalker w;
  StartCurveWalk(&w, p, false);
  Vector3 prev, cur;
  if (!NextCurveSample(&w, &prev)) return 0;
  long double total = 0;
  while (NextCurveSample(&w, &cur)) {
    total += PointDistance(&prev, &cur);
    prev = cur;
  }
  return total;
}

void PolylinePointAtLength(const PolyObject* p, Vector3* out, long double s) {
  CurveWalker w;
  StartCurveWalk(&w, p, false);
  Vector3 prev, cur;
  if (!NextCurveSample(&w, &prev)) {
    *out = Vector3();
    return;
  }
  while (NextCurveSample(&w, &cur)) {
    const double d = PointDistance(&prev, &cur);
    // With chords of 3 and 4 and s = 5, the first chord leaves s = 2 and the second is cut at f =
    // 0.5.
    if (s <= d) {
      // A chord of length zero has no direction: its start stands for all of it (no 0/0).
      if (d <= 0) {
        *out = prev;
        return;
      }
      const long double f = s / d;
      *out = Vector3(static_cast<double>(prev.x + (cur.x - prev.x) * f),
                     static_cast<double>(prev.y + (cur.y - prev.y) * f),
                     static_cast<double>(prev.z + (cur.z - prev.z) * f));
      return;
    }
    s -= d;
    prev = cur;
  }
  *out = prev;  // beyond the end (or not a number): the last sample
}

// Only the direction of d matters, not its length; a zero d gives zero angles and so the X axis.
void InitAxisFrame(AxisFrame* f, const Vector3& origin, const Vector3& d) {
  const double h = FoldedAngle(std::atan2(d.y, d.x));
  const double pitch = FoldedAngle(std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y)));
  f->cosPitch = std::cos(pitch);
  f->sinPitch = std::sin(pitch);
  f->cosHeading = std::cos(h);
  f->sinHeading = std::sin(h);
  f->cosNegPitch = std::cos(-pitch);
  f->sinNegPitch = std::sin(-pitch);
  f->cosNegHeading = std::cos(-h);
  f->sinNegHeading = std::sin(-h);
  f->origin = origin;
}

void RotateAboutAxis(const AxisFrame* f, Vector3* point, double angle) {
  RotateAboutAxisBy(f, point, std::cos(angle), std::sin(angle));
}

void RotateAboutAxisBy(const AxisFrame* f, Vector3* point, double cosAngle, double sinAngle) {
  double x = point->x - f->origin.x, y = point->y - f->origin.y, z = point->z - f->origin.z;
  auto turn = [](double* u, double* v, double c, double s) {
    const double nu = *u * c - *v * s, nv = *u * s + *v * c;
    *u = nu;
    *v = nv;
  };
  // Undoing heading, then pitch, lays the axis along +X, where the turn is a plain one in YZ;
  // pitch and heading are then restored in reverse order. About +X, a quarter turn takes (0, 1, 0)
  // to (0, 0, 1).
  turn(&x, &y, f->cosNegHeading, f->sinNegHeading);
  turn(&x, &z, f->cosNegPitch, f->sinNegPitch);
  turn(&y, &z, cosAngle, sinAngle);
  turn(&x, &z, f->cosPitch, f->sinPitch);
  turn(&x, &y, f->cosHeading, f->sinHeading);
  *point = Vector3(x, y, z) + f->origin;
}

double PointDistance(const Vector3* a, const Vector3* b) {
  const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Ignores z and returns radians; points that coincide in XY give atan2(0, 0), which is zero.
double VectorAngleXY(const Vector3* from, const Vector3* to) {
  const double degrees = std::atan2(to->y - from->y, to->x - from->x) * kCurveDegreeFactor;
  return NormalizeAngle(degrees) * kPi / 180.0;
}
