#include "files/pov_pipe_wall.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "model/curve.h"
#include "model/sweep.h"
#include "ui/console.h"

namespace {

// Turns sharper than this (the cosine between the two neighbours as seen from the joint) get
// a sphere: the mitre of a hairpin grows without bound.
constexpr double kHairpinCosine = 0.99;
// Shorter than this a direction is not known.
constexpr double kNoLength = 1e-10;

// Whether a and b come out of "%g" as the same point: the ray tracer then sees a cone of
// length zero, which it refuses.
bool PrintAlike(const Vector3& a, const Vector3& b) {
  char ta[96], tb[96];
  snprintf(ta, sizeof ta, "%g %g %g", PovNumber(a.x), PovNumber(a.y), PovNumber(a.z));
  snprintf(tb, sizeof tb, "%g %g %g", PovNumber(b.x), PovNumber(b.y), PovNumber(b.z));
  return strcmp(ta, tb) == 0;
}

void WriteCone(const Vector3& a, double ra, const Vector3& b, double rb, const char* lead) {
  auto n = PovNumber;
  PovIndent();
  PovPrintf("%scone { <%g, %g, %g>, %g, <%g, %g, %g>, %g }", lead, n(a.x), n(a.y), n(a.z), n(ra),
            n(b.x), n(b.y), n(b.z), n(rb));
}

// One of the two cones of a joint: from j past it, away from the neighbour n, to length d,
// with the radius the neighbour's piece would have there.
Vector3 JointEnd(const Vector3& n, const Vector3& j, const Vector3& toN, double d, double rn,
                 double rj, double* r) {
  const Vector3 end = j - toN * d;
  const double far = VectorLength(n - end);
  *r = far == 0 ? rj : rj + (rn - rj) * VectorLength(n - j) / far;
  return end;
}

// The finite-number check shared by both writers; false (after the message) when p has a
// coordinate or a parameter that is not a number.
bool Usable(const PolyObject* p, const char* name) {
  if (PolyNumbersFinite(p)) return true;
  CmdPrintf("\n%s with a coordinate that is not a number left out", name);
  return false;
}

// Curve sample k (0 .. count) of a resampled spline.
Vector3 Sample(const CurvePieces* w, int k) {
  Vector3 a, b;
  CurvePiece(w, k < w->count ? k : k - 1, &a, &b);
  return k < w->count ? a : b;
}

void WriteStraightPipe(const PolyObject* p, double r0, double r1, bool sharp, bool startCap,
                       bool endCap) {
  const Vector3* P = p->points;
  const int n = p->nPoints;
  auto r = [&](int k) { return r0 + k * (r1 - r0) / (n - 1); };
  const bool closed = p->flags & POLY_CLOSED;
  if (closed) {
    PovWritePipeCone(P[n - 1], P[0], r1, r0);
    if (!sharp) {
      PovWritePipeSphere(P[n - 1], r1);
      PovWritePipeSphere(P[0], r0);
    } else {
      PovWritePipeJoint(P[n - 2], P[0], P[n - 1], r1 - (r1 - r0) / (n - 1), r0, r1);
      PovWritePipeJoint(P[n - 1], P[1], P[0], r1, r0 + (r1 - r0) / (n - 1), r0);
    }
  }
  for (int i = 0; i <= n - 2; ++i) {
    PovWritePipeCone(P[i], P[i + 1], r(i), r(i + 1));
    const int k = i + 1;
    if (k > n - 2) continue;
    if (!sharp)
      PovWritePipeSphere(P[k], r(k));
    else
      PovWritePipeJoint(P[k - 1], P[k + 1], P[k], r(k - 1), r(k + 1), r(k));
  }
  if (!sharp && !closed) {
    if (startCap) PovWritePipeSphere(P[0], r0);
    if (endCap) PovWritePipeSphere(P[n - 1], r1);
  }
}

void WriteSplinePipe(const PolyObject* p, double r0, double r1, bool sharp, bool startCap,
                     bool endCap) {
  CurvePieces w;
  StartCurvePieces(&w, p, false);
  const int N = w.count;
  auto R = [&](int k) { return r0 + static_cast<double>(k) / N * (r1 - r0); };
  const bool closed = p->flags & POLY_CLOSED;
  for (int k = 1; k <= N; ++k) {
    if (k == N && closed) {
      PovWritePipeCone(Sample(&w, N - 1), Sample(&w, N), r1, r0);
      if (!sharp)
        PovWritePipeSphere(Sample(&w, N), r0);
      else
        PovWritePipeJoint(Sample(&w, N - 1), Sample(&w, 1), Sample(&w, N), R(N - 1), r0, r1);
      continue;
    }
    PovWritePipeCone(Sample(&w, k - 1), Sample(&w, k), R(k - 1), R(k));
    if (!sharp) {
      if (k == 1 && startCap) PovWritePipeSphere(Sample(&w, 0), r0);
      if (k < N || endCap) PovWritePipeSphere(Sample(&w, k), R(k));
    } else if (k < N) {
      PovWritePipeJoint(Sample(&w, k - 1), Sample(&w, k + 1), Sample(&w, k), R(k - 1), R(k + 1),
                        R(k));
    }
  }
}

}  // namespace

void PovWritePipeCone(Vector3 a, Vector3 b, double ra, double rb) {
  if ((ra == 0 && rb == 0) || PrintAlike(a, b)) return;
  WriteCone(a, ra, b, rb, "    ");
}

void PovWritePipeSphere(Vector3 c, double r) {
  if (r == 0) return;
  auto n = PovNumber;
  PovIndent();
  PovPrintf("    sphere { <%g, %g, %g>, %g }", n(c.x), n(c.y), n(c.z), n(r));
}

void PovWritePipeJoint(Vector3 a, Vector3 b, Vector3 j, double ra, double rb, double rj) {
  const double la = VectorLength(a - j), lb = VectorLength(b - j);
  if (la <= kNoLength || lb <= kNoLength || !(rj > 0)) return;
  const Vector3 u = (a - j) / la, w = (b - j) / lb;
  const double c = std::fmax(-1.0, std::fmin(1.0, VectorDot(u, w)));
  if (c > kHairpinCosine) {
    PovWritePipeSphere(j, rj);
    return;
  }
  const double d = c > 0 ? rj + std::fabs(std::tan(kPi / 2 - std::acos(c) / 2)) * rj : 2 * rj;
  double r1 = rj, r2 = rj;
  const Vector3 p1 = JointEnd(a, j, u, d, ra, rj, &r1);
  const Vector3 p2 = JointEnd(b, j, w, d, rb, rj, &r2);
  if (PrintAlike(j, p1) || PrintAlike(j, p2)) return;
  PovIndent();
  PovPrintf("    intersection {");
  WriteCone(j, rj, p1, r1, "        ");
  WriteCone(j, rj, p2, r2, "        ");
  PovIndent();
  PovPrintf("    }");
}

void PovWriteWallBox(Vector3 a, Vector3 b, double h, double w) {
  if (h == 0 || w == 0) return;  // no body
  const Vector3 d = b - a;
  const double len = std::sqrt(d.x * d.x + d.z * d.z);
  const double angle = NormalizeAngle(std::atan2(d.z, d.x) * 180.0 / kPi);
  auto n = PovNumber;
  PovIndent();
  PovPrintf("    box { <%g, %g, %g>, <%g, %g, %g>  rotate y*%g  translate <%g, %g, %g> }",
            n(-w / 2), 0.0, n(-w / 2), n(len + w / 2), n(h), n(w / 2), n(-angle), n(a.x), n(a.y),
            n(a.z));
}

void WritePovPipe(const PolyObject* p) {
  if (!p || !p->points || p->nPoints < 2 || !Usable(p, "Poly_Pipe")) return;
  const double r0 = p->pointA.x, r1 = p->pointA.y;
  const bool sharp = p->pointB.x != 0;
  const double ends = p->pointB.y;
  const bool startCap = ends == 1 || ends == 3, endCap = ends == 2 || ends == 3;
  if (PolylineIsSpline(p))
    WriteSplinePipe(p, r0, r1, sharp, startCap, endCap);
  else
    WriteStraightPipe(p, r0, r1, sharp, startCap, endCap);
}

void WritePovWall(const PolyObject* p) {
  if (!p || !p->points || p->nPoints < 2 || !Usable(p, "Poly_Wall")) return;
  const double h = p->pointA.x, w = p->pointA.y;
  CurvePieces pieces;
  StartCurvePieces(&pieces, p, true);
  for (int k = 0; k < pieces.count; ++k) {
    Vector3 a, b;
    CurvePiece(&pieces, k, &a, &b);
    PovWriteWallBox(a, b, h, w);
  }
}
