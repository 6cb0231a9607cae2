/*
 * Builds tubes and boxes along a curve, one piece at a time. OutputThicken and OutputWall draw the
 * wire, split the curve with CurvePieces, transform the two ends of a piece and pass them to the
 * segment function. That function lays the body out along a local x axis and uses Place to turn it
 * into position. PointsPreTransformed is set only while a segment function runs, so the ends must
 * be transformed before the call.
 */
#include "model/pipe_wall.h"

#include <cmath>

#include "model/curve.h"
#include "model/face_sink.h"
#include "model/sweep.h"
#include "model/transform.h"

namespace {

// Sets PointsPreTransformed for one piece and clears it on every way out.
struct PreTransformed {
  PreTransformed() { PointsPreTransformed = 1; }
  ~PreTransformed() { PointsPreTransformed = 0; }
};

// Turns (x, y) of v by angle c, s about Z, then (x, z) by the second pair about Y.
Vector3 Place(double x, double y, double z, double ce, double se, double cp, double sp,
              const Vector3& origin) {
  // The tilt comes before the turn: x and y by the first angle, then x and z by the second. In the
  // other order a sloping piece would point the wrong way.
  const double x1 = x * ce - y * se, y1 = x * se + y * ce;
  const double x2 = x1 * cp - z * sp, z2 = x1 * sp + z * cp;
  return Vector3(x2, y1, z2) + origin;
}

}  // namespace

int OutputThickenSegment(Vector3 a, Vector3 b, const PolyObject* p, double ra, double rb) {
  PreTransformed flag;
  const Vector3 d = b - a;
  const double len = VectorLength(d);
  // A vertical piece needs no case of its own, as atan2(0, 0) is 0: d = (0, 5, 0) gives phi = 0
  // and e = 90 degrees, and the local end (5, 0, 0) lands on (0, 5, 0).
  const double phi = std::atan2(d.z, d.x);
  const double e = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
  const double ce = std::cos(e), se = std::sin(e), cp = std::cos(phi), sp = std::sin(phi);
  const int sides = p->segsM < kMinPipeSides ? kMinPipeSides : p->segsM;
  const double step = 2.0 * kPi / sides;
  const bool screen = FaceOutMode == FACE_SCREEN;
  // A piece of length zero, or of radius zero at both ends, is no surface.
  if (!screen && (len == 0.0 || (ra == 0.0 && rb == 0.0))) return 0;
  Vector3 c0 = Place(0, ra, 0, ce, se, cp, sp, a);
  Vector3 c1 = Place(len, rb, 0, ce, se, cp, sp, a);
  for (int k = 0; k < sides; ++k) {
    const double t = (k + 1) * step;
    const double ct = std::cos(t), st = std::sin(t);
    const Vector3 c2 = Place(len, rb * ct, rb * st, ce, se, cp, sp, a);
    const Vector3 c3 = Place(0, ra * ct, ra * st, ce, se, cp, sp, a);
    Vector3 q[4] = {c0, c1, c2, c3};
    if (!screen && (ra == 0.0 || rb == 0.0)) {
      // One end is a point: the triangle that remains of the quad.
      const Vector3 tri[3] = {c0, c1, ra == 0.0 ? c2 : c3};
      EmitTriangleFace(tri);
    } else if (OutputQuad(q, 11)) {
      return 1;
    }
    c0 = c3;
    c1 = c2;
  }
  return 0;
}

int OutputThicken(PolyObject* p) {
  if (!PolyNumbersFinite(p)) return 0;
  if (DrawPolylineWire(p)) return 1;
  const double r0 = p->pointA.x, r1 = p->pointA.y;
  CurvePieces w;
  StartCurvePieces(&w, p, true);
  const bool closed = p->flags & POLY_CLOSED;
  for (int k = 0; k < w.count; ++k) {
    double ra, rb;
    if (w.spline) {
      const double dr = r1 - r0;
      ra = r0 + static_cast<double>(k) / w.count * dr;
      rb = r0 + static_cast<double>(k + 1) / w.count * dr;
      if (closed && k == w.count - 1) {
        ra = r1;
        rb = r0;
      }
    } else if (k == w.closingAt) {
      ra = r1;
      rb = r0;
    } else {
      // Radii step evenly by point, whatever the lengths of the pieces: 5 points from radius 1 to
      // 3 give steps of 0.5, so i = 1 runs from 1.5 to 2. When there is a closing piece, k is one
      // ahead of the point index.
      const double dr = (r1 - r0) / (p->nPoints - 1);
      const int i = w.closingAt >= 0 ? k - 1 : k;
      ra = r0 + i * dr;
      rb = r0 + (i + 1) * dr;
    }
    Vector3 a, b;
    CurvePiece(&w, k, &a, &b);
    XformForDisplay(&a);
    XformForDisplay(&b);
    if (OutputThickenSegment(a, b, p, ra, rb)) return 1;
  }
  return 0;
}

int OutputWallSegment(Vector3 a, Vector3 b, double h, double w) {
  PreTransformed flag;
  // A box without height or width is no body.
  if (FaceOutMode != FACE_SCREEN && (h == 0.0 || w == 0.0)) return 0;
  const Vector3 d = b - a;
  // The rise from a to b is ignored: length and heading come from x and z alone, so the box stays
  // level. It reaches half the width past both ends, which fills the corners between pieces:
  // length 10 and width 2 give a foot from -1 to 11.
  const double len = std::sqrt(d.x * d.x + d.z * d.z);
  const double phi = std::atan2(d.z, d.x);
  const double hw = w / 2;
  const double cp = std::cos(phi), sp = std::sin(phi);
  auto foot = [&](double x, double z) { return Place(x, 0, z, 1, 0, cp, sp, a); };
  const Vector3 c[4] = {foot(-hw, -hw), foot(len + hw, -hw), foot(len + hw, hw), foot(-hw, hw)};
  Vector3 u[4];
  for (int i = 0; i < 4; ++i) u[i] = c[i] + Vector3(0, h, 0);
  struct Face {
    Vector3 q[4];
    int mask;
  } faces[6] = {
      {{c[0], c[1], c[2], c[3]}, 15}, {{c[0], c[1], u[1], u[0]}, 14},
      {{c[3], c[2], u[2], u[3]}, 14}, {{u[0], u[1], u[2], u[3]}, 10},
      {{c[3], c[0], u[0], u[3]}, 0},  {{c[2], c[1], u[1], u[2]}, 0},
  };
  // The masks set 4, 3, 3, 2, 0 and 0 bits, twelve in all, one for each edge of the box. A changed
  // mask would leave an edge out or draw it twice.
  for (Face& f : faces)
    if (OutputQuad(f.q, f.mask)) return 1;
  return 0;
}

int OutputWall(PolyObject* p) {
  if (!PolyNumbersFinite(p)) return 0;
  if (DrawPolylineWire(p)) return 1;
  CurvePieces w;
  StartCurvePieces(&w, p, true);
  for (int k = 0; k < w.count; ++k) {
    Vector3 a, b;
    CurvePiece(&w, k, &a, &b);
    XformForDisplay(&a);
    XformForDisplay(&b);
    if (OutputWallSegment(a, b, p->pointA.x, p->pointA.y)) return 1;
  }
  return 0;
}
