#include "model/bezier_mesh.h"

#include <cmath>

#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/transform.h"

Vector3 PatchNet[4][4];

namespace {

Vector3 Mid(const Vector3& x, const Vector3& y) {
  return Vector3((x.x - y.x) * 0.5 + y.x, (x.y - y.y) * 0.5 + y.y, (x.z - y.z) * 0.5 + y.z);
}

Vector3 DisplayPoint(const PolyObject* p, int r, int c) {
  Vector3 v = p->points[static_cast<long long>(r) * (p->segsM + 1) + c];
  XformForDisplay(&v);
  return v;
}

// The evaluator's scratch, fixed so that drawing allocates nothing: the weights of every v of
// the patch, and two rows of surface points (each point is shared by up to four small quads
// and is computed once).
float weightsV[kMaxPatchSteps + 1][4];
Vector3 surfaceRows[2][kMaxPatchSteps + 1];

void Weights(float t, float w[4]) {
  for (int i = 0; i < 4; ++i) w[i] = Bernstein3(i, t);
}

// S(u, v): single-precision weights, sums in doubles.
Vector3 PatchPoint(const float wu[4], const float wv[4]) {
  double x = 0, y = 0, z = 0;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      const float w = wu[a] * wv[b];
      x += w * PatchNet[a][b].x;
      y += w * PatchNet[a][b].y;
      z += w * PatchNet[a][b].z;
    }
  return Vector3(x, y, z);
}

// Steps for output: the stored counts bounded to 1 .. kMaxPatchSteps (angle may hold a
// fraction, which shortens the last column of quads, and is kept).
float StepsU(const PolyObject* p) {
  return static_cast<float>(p->steps < 1                ? 1
                            : p->steps > kMaxPatchSteps ? kMaxPatchSteps
                                                        : p->steps);
}
float StepsV(const PolyObject* p) {
  if (!(p->angle >= 1)) return 1.0f;  // also NaN
  return static_cast<float>(p->angle > kMaxPatchSteps ? kMaxPatchSteps : p->angle);
}

// The steps of the mesh being evaluated, after the per-mesh bound.
float meshStepsU, meshStepsV;

int EvaluatePatch(const PolyObject*, int acrossRows) {
  return acrossRows ? OutputBezierPatch(meshStepsV, meshStepsU)
                    : OutputBezierPatch(meshStepsU, meshStepsV);
}

long long WholeSteps(double steps) {
  return steps >= 1 ? static_cast<long long>(steps) : 1;
}

// A seam walk across the column wrap (acrossRows 0: down the rows, joining column M to column
// 0) or the row wrap (1: along the columns, joining row N to row 0). Each grid line fills one
// patch row; every four lines make a patch, and the next window starts two lines lower.
int WalkSeam(const PolyObject* p, int acrossRows, BezierPatchFn emit) {
  const int N = p->segsN, M = p->segsM;
  const int last = acrossRows ? M : N;
  int k = 0;
  for (int t = 0; t <= last; ++t) {
    Vector3 a0, a1, z0, z1;  // the first two and the last two points across the wrap
    if (acrossRows) {
      a0 = DisplayPoint(p, 0, t), a1 = DisplayPoint(p, 1, t);
      z0 = DisplayPoint(p, N, t), z1 = DisplayPoint(p, N - 1, t);
    } else {
      a0 = DisplayPoint(p, t, 0), a1 = DisplayPoint(p, t, 1);
      z0 = DisplayPoint(p, t, M), z1 = DisplayPoint(p, t, M - 1);
    }
    // The operand order of the first midpoint differs between the two walks; it is kept so
    // that each seam meets its own side's smoothed boundary exactly.
    PatchNet[k][0] = acrossRows ? Mid(a1, a0) : Mid(a0, a1);
    PatchNet[k][1] = a0;
    PatchNet[k][2] = z0;
    PatchNet[k][3] = Mid(z0, z1);
    if (++k < 4) continue;
    if (t != 3) MidPatchRow0();
    if (t != last) MidPatchRow3();
    k = 0;
    if (emit(p, acrossRows)) return 1;
    if (t != last) t -= 2;
  }
  return 0;
}

}  // namespace

float Bernstein3(int i, float t) {
  const double s = 1.0 - t, u = t;
  switch (i) {
    case 0:
      return static_cast<float>(s * s * s);
    case 1:
      return static_cast<float>(3.0 * u * s * s);
    case 2:
      return static_cast<float>(3.0 * u * u * s);
    default:
      return static_cast<float>(u * u * u);
  }
}

int BezierMeshFits(const PolyObject* p) {
  return MeshGridValid(p) && p->segsN >= 3 && p->segsM >= 3 && (p->segsN & 1) && (p->segsM & 1);
}

void ReportUnfitBezierMesh(const PolyObject* p) {
  ModelPrintf("\nBezier mesh of %d x %d cells skipped: patches need odd counts of 3 or more",
              p ? p->segsN : 0, p ? p->segsM : 0);
}

void SmoothPatchRow0(int left, int right) {
  Vector3(&P)[4][4] = PatchNet;
  const Vector3 c0 =
      left ? Mid(Mid(P[0][0], P[0][1]), Mid(P[1][0], P[1][1])) : Mid(P[0][0], P[1][0]);
  const Vector3 c3 =
      right ? Mid(Mid(P[0][3], P[0][2]), Mid(P[1][3], P[1][2])) : Mid(P[0][3], P[1][3]);
  P[0][0] = c0;
  P[0][3] = c3;
  P[0][1] = Mid(P[0][1], P[1][1]);
  P[0][2] = Mid(P[0][2], P[1][2]);
}

namespace {

// Patch column `edge` (0 or 3) towards its neighbour column `next` (1 or 2).
void SmoothPatchCol(int edge, int next, int top, int bottom) {
  Vector3(&P)[4][4] = PatchNet;
  if (!top) P[0][edge] = Mid(P[0][edge], P[0][next]);
  P[3][edge] = bottom ? Mid(Mid(P[2][edge], P[2][next]), Mid(P[3][edge], P[3][next]))
                      : Mid(P[3][edge], P[3][next]);
  P[1][edge] = Mid(P[1][edge], P[1][next]);
  P[2][edge] = Mid(P[2][edge], P[2][next]);
}

}  // namespace

void SmoothPatchCol0(int top, int bottom) {
  SmoothPatchCol(0, 1, top, bottom);
}
void SmoothPatchCol3(int top, int bottom) {
  SmoothPatchCol(3, 2, top, bottom);
}

void SmoothPatchRow3(int left, int right) {
  Vector3(&P)[4][4] = PatchNet;
  if (!left) P[3][0] = Mid(P[3][0], P[2][0]);
  if (!right) P[3][3] = Mid(P[3][3], P[2][3]);
  P[3][1] = Mid(P[3][1], P[2][1]);
  P[3][2] = Mid(P[3][2], P[2][2]);
}

void MidPatchRow0() {
  for (int b = 0; b < 4; ++b) PatchNet[0][b] = Mid(PatchNet[0][b], PatchNet[1][b]);
}

void MidPatchRow3() {
  for (int b = 0; b < 4; ++b) PatchNet[3][b] = Mid(PatchNet[3][b], PatchNet[2][b]);
}

int WalkBezierPatches(const PolyObject* p, BezierPatchFn emit) {
  if (!BezierMeshFits(p)) return 0;
  const int np = p->segsN / 2, mp = p->segsM / 2;
  const int nClosed = (p->flags & POLY_N_CLOSED) != 0, mClosed = (p->flags & POLY_M_CLOSED) != 0;
  for (int i = 0; i < np; ++i)
    for (int j = 0; j < mp; ++j) {
      // A side is smoothed when another patch (or a seam patch) lies beyond it.
      const int top = i > 0 || nClosed, bottom = i < np - 1 || nClosed;
      const int left = j > 0 || mClosed, right = j < mp - 1 || mClosed;
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) PatchNet[a][b] = DisplayPoint(p, 2 * i + a, 2 * j + b);
      if (top) SmoothPatchRow0(left, right);
      if (left) SmoothPatchCol0(top, bottom);
      if (right) SmoothPatchCol3(top, bottom);
      if (bottom) SmoothPatchRow3(left, right);
      if (emit(p, 0)) return 1;
    }
  if (mClosed && WalkSeam(p, 0, emit)) return 1;
  if (nClosed && WalkSeam(p, 1, emit)) return 1;
  return 0;
}

int BezierPatchCount(const PolyObject* p) {
  if (!BezierMeshFits(p)) return 0;
  const int np = p->segsN / 2, mp = p->segsM / 2;
  return np * mp + (p->flags & POLY_M_CLOSED ? np : 0) + (p->flags & POLY_N_CLOSED ? mp : 0);
}

long long BezierQuadCount(const PolyObject* p, double u, double v) {
  return BezierPatchCount(p) * WholeSteps(u) * WholeSteps(v);
}

int OutputBezierMesh(const PolyObject* p) {
  meshStepsU = StepsU(p);
  meshStepsV = StepsV(p);
  const long long quads = BezierQuadCount(p, meshStepsU, meshStepsV);
  if (quads > kMaxBezierQuads) {
    // Both ways thinned alike, to whole steps (a fraction of the stored V is dropped).
    const double f = std::sqrt(static_cast<double>(kMaxBezierQuads) / static_cast<double>(quads));
    meshStepsU = static_cast<float>(WholeSteps(std::floor(WholeSteps(meshStepsU) * f)));
    meshStepsV = static_cast<float>(WholeSteps(std::floor(WholeSteps(meshStepsV) * f)));
  }
  return WalkBezierPatches(p, EvaluatePatch);
}

int OutputBezierPatch(float nu, float nv) {
  // Truncated counts, untruncated divisors; NaN and counts below 1 give no quads.
  const int nuCount = nu >= 1 ? static_cast<int>(nu < kMaxPatchSteps ? nu : kMaxPatchSteps) : 0;
  const int nvCount = nv >= 1 ? static_cast<int>(nv < kMaxPatchSteps ? nv : kMaxPatchSteps) : 0;
  if (!nuCount || !nvCount) return 0;
  for (int iv = 0; iv <= nvCount; ++iv) Weights(static_cast<float>(iv) / nv, weightsV[iv]);
  Vector3* before = surfaceRows[0];  // the row at uA
  Vector3* row = surfaceRows[1];     // the row at uB
  float wu[4];
  Weights(0.0f, wu);
  for (int iv = 0; iv <= nvCount; ++iv) before[iv] = PatchPoint(wu, weightsV[iv]);
  for (int iu = 1; iu <= nuCount; ++iu) {
    Weights(static_cast<float>(iu) / nu, wu);
    for (int iv = 0; iv <= nvCount; ++iv) row[iv] = PatchPoint(wu, weightsV[iv]);
    for (int iv = 1; iv <= nvCount; ++iv) {
      Vector3 quad[4] = {row[iv - 1], row[iv], before[iv], before[iv - 1]};
      // Control points near the end of the doubles' range can overflow in the sums; such a
      // quad is left out rather than written into an export as inf or nan.
      if (!IsFiniteVector(quad[0]) || !IsFiniteVector(quad[1]) || !IsFiniteVector(quad[2]) ||
          !IsFiniteVector(quad[3]))
        continue;
      if (OutputMeshQuad(quad, iu, iv - 1, 1)) return 1;
    }
    Vector3* done = before;
    before = row;
    row = done;
  }
  return 0;
}

void ResetBezierMeshState() {
  for (auto& row : PatchNet)
    for (auto& p : row) p = Vector3();
}
