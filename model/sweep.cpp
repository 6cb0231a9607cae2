#include "model/sweep.h"

#include <cmath>
#include <cstdlib>

#include "model/curve.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/transform.h"

CurvePieces::~CurvePieces() {
  free(samples);
}

namespace {

// Spline piece end k: the point at k / segsN of the curve's length (extended precision).
Vector3 SplineEnd(const CurvePieces* w, int k) {
  Vector3 v;
  const long double s = static_cast<long double>(k) / w->poly->segsN * w->length;
  PolylinePointAtLength(w->poly, &v, s);
  return v;
}

}  // namespace

void StartCurvePieces(CurvePieces* w, const PolyObject* p, bool closingFirst) {
  free(w->samples);
  w->samples = nullptr;
  w->poly = p;
  w->closingFirst = closingFirst;
  w->closingAt = -1;
  w->count = 0;
  w->spline = PolylineIsSpline(p) != 0;
  if (!p || !p->points || p->nPoints < 2) return;
  if (w->spline) {
    if (p->segsN < 1) return;
    w->count = p->segsN;
    w->length = PolylineLength(p);
    // Each end looked up once: the walk from the curve's start is what costs.
    w->samples =
        static_cast<Vector3*>(malloc(sizeof(Vector3) * (static_cast<size_t>(p->segsN) + 1)));
    if (w->samples)
      for (int k = 0; k <= p->segsN; ++k) w->samples[k] = SplineEnd(w, k);
    return;
  }
  w->count = p->nPoints - 1;
  if (p->flags & POLY_CLOSED) {
    w->closingAt = closingFirst ? 0 : w->count;
    ++w->count;
  }
}

void CurvePiece(const CurvePieces* w, int k, Vector3* a, Vector3* b) {
  const PolyObject* p = w->poly;
  if (w->spline) {
    *a = w->samples ? w->samples[k] : SplineEnd(w, k);
    *b = w->samples ? w->samples[k + 1] : SplineEnd(w, k + 1);
    return;
  }
  if (k == w->closingAt) {
    *a = p->points[p->nPoints - 1];
    *b = p->points[0];
    return;
  }
  const int i = w->closingAt >= 0 && w->closingFirst ? k - 1 : k;
  *a = p->points[i];
  *b = p->points[i + 1];
}

int PolyNumbersFinite(const PolyObject* p) {
  if (!p || !IsFiniteVector(p->pointA) || !IsFiniteVector(p->pointB) || !std::isfinite(p->angle))
    return 0;
  for (int i = 0; i < p->nPoints && p->points; ++i)
    if (!IsFiniteVector(p->points[i])) return 0;
  return 1;
}

namespace {

bool SamePoint(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Piece k's ends as the current output sees them.
void DisplayPiece(const CurvePieces* w, int k, Vector3* a, Vector3* b) {
  CurvePiece(w, k, a, b);
  XformForDisplay(a);
  XformForDisplay(b);
}

}  // namespace

int OutputExtrusion(PolyObject* p) {
  if (!PolyNumbersFinite(p)) return 0;
  Vector3 A = p->pointA, B = p->pointB;
  XformForDisplay(&A);
  XformForDisplay(&B);
  const Vector3 e = B - A;
  const bool screen = FaceOutMode == FACE_SCREEN;
  if (screen && (DrawEdge3D(A, B) || DrawPolylineWire(p))) return 1;
  // A vector of length zero sweeps nothing: every face would be a line.
  const bool flat = SamePoint(e, Vector3());
  CurvePieces w;
  StartCurvePieces(&w, p, false);
  for (int k = 0; k < w.count; ++k) {
    Vector3 a, b;
    DisplayPiece(&w, k, &a, &b);
    Vector3 q[4] = {a, b, b + e, a + e};
    if (!screen) {
      if (!flat && !SamePoint(a, b)) EmitQuadFace(q);
      continue;
    }
    if (k == w.closingAt) {
      // Its side edges belong to the first and the last ordinary piece.
      if (DrawEdge3D(q[0], q[1]) || DrawEdge3D(q[3], q[2])) return 1;
      continue;
    }
    if (k == 0) {
      if (DrawEdge3D(q[0], q[3])) return 1;
    } else {
      ModelMoveTo(&q[3]);
    }
    if (ModelLineTo(&q[2]) || ModelLineTo(&q[1]) || ModelLineTo(&q[0])) return 1;
  }
  return 0;
}

int OutputConeSweep(PolyObject* p) {
  if (!PolyNumbersFinite(p)) return 0;
  const bool screen = FaceOutMode == FACE_SCREEN;
  if (screen && DrawPolylineWire(p)) return 1;
  Vector3 C = p->pointA;
  XformForDisplay(&C);
  CurvePieces w;
  StartCurvePieces(&w, p, false);
  for (int k = 0; k < w.count; ++k) {
    Vector3 a, b;
    DisplayPiece(&w, k, &a, &b);
    if (!screen) {
      const Vector3 t[3] = {C, b, a};
      if (!SamePoint(a, b)) EmitTriangleFace(t);
      continue;
    }
    if (k == w.closingAt) continue;  // both its edges are drawn already
    if (w.spline) {
      if (DrawEdge3D(a, b)) return 1;
    } else {
      ModelMoveTo(&b);
    }
    if (ModelLineTo(&C)) return 1;
    if (k == 0 && ModelLineTo(&a)) return 1;
  }
  return 0;
}

namespace {

// Whether v lies on the line through origin along unit direction u (to a tolerance relative
// to its distance from the origin).
bool OnAxis(const Vector3& v, const Vector3& origin, const Vector3& u) {
  const Vector3 r = v - origin;
  const Vector3 off = r - u * VectorDot(r, u);
  return VectorLength(off) <= 1e-9 * (1.0 + VectorLength(r));
}

// A ring face in a file, shade or explode output. A piece end on the axis stays where it is
// in every ring, so that corner pair collapses: the face is the triangle that remains, and a
// piece lying on the axis gives none.
void EmitRingFace(const Vector3 q[4], bool aOn, bool bOn) {
  if (aOn && bOn) return;
  if (aOn || bOn) {
    const Vector3 t[3] = {q[0], q[1], aOn ? q[2] : q[3]};
    EmitTriangleFace(t);
    return;
  }
  EmitQuadFace(q);
}

}  // namespace

int OutputRevolution(PolyObject* p) {
  if (!PolyNumbersFinite(p)) return 0;
  const bool screen = FaceOutMode == FACE_SCREEN;
  if (screen && DrawPolylineWire(p)) return 1;
  Vector3 A = p->pointA, B = p->pointB;
  XformForDisplay(&A);
  XformForDisplay(&B);
  if (screen && DrawEdge3D(A, B)) return 1;
  const Vector3 d = B - A;
  AxisFrame frame;
  InitAxisFrame(&frame, A, d);
  const double len = VectorLength(d);
  const Vector3 u = len > 0 ? d / len : Vector3(1, 0, 0);  // coincident points: the X axis
  const int rings = p->segsM;
  if (rings < 1) return 0;
  const double step = p->angle * kPi / 180.0 / rings;
  // No turn: every face would be a line.
  const bool flat = step == 0.0;
  CurvePieces w;
  StartCurvePieces(&w, p, false);
  double theta = step;
  for (int j = 1; j <= rings; ++j) {
    const double cosTo = std::cos(theta), sinTo = std::sin(theta);
    const double cosFrom = std::cos(theta - step), sinFrom = std::sin(theta - step);
    // Piece k's end is piece k+1's start: it is turned once for both.
    Vector3 lastB, lastTo, lastFrom;
    bool haveLast = false, lastOn = false;
    for (int k = 0; k < w.count; ++k) {
      Vector3 a, b;
      DisplayPiece(&w, k, &a, &b);
      Vector3 q[4] = {a, b, b, a};
      const bool reuse = haveLast && SamePoint(a, lastB);
      // A piece end on the axis is not turned in the faces: the frame's turn is not exact and
      // would spread it over a tiny circle, so the faces meeting at the pole would not share
      // it (nor its smoothed normal).
      bool aOn = false, bOn = false;
      if (!screen) {
        aOn = reuse ? lastOn : OnAxis(a, A, u);
        bOn = OnAxis(b, A, u);
      }
      if (reuse) {
        q[0] = lastTo;
        q[3] = lastFrom;
      } else if (!aOn) {
        RotateAboutAxisBy(&frame, &q[0], cosTo, sinTo);
        RotateAboutAxisBy(&frame, &q[3], cosFrom, sinFrom);
      }
      if (!bOn) {
        RotateAboutAxisBy(&frame, &q[1], cosTo, sinTo);
        RotateAboutAxisBy(&frame, &q[2], cosFrom, sinFrom);
      }
      lastB = b;
      lastTo = q[1];
      lastFrom = q[2];
      lastOn = bOn;
      haveLast = true;
      if (!screen) {
        if (!flat && !SamePoint(a, b)) EmitRingFace(q, aOn, bOn);
        continue;
      }
      if (k == 0) {
        if (DrawEdge3D(q[3], q[0])) return 1;
      } else {
        ModelMoveTo(&q[0]);
      }
      if (ModelLineTo(&q[1]) || ModelLineTo(&q[2])) return 1;
      if (j == 1 && ModelLineTo(&q[3])) return 1;
    }
    theta += step;
  }
  return 0;
}
