#include "model/mesh.h"

#include "model/bezier_mesh.h"
#include "model/face_sink.h"

int OutputMeshGrid(PolyObject* p) {
  if (!MeshGridValid(p)) return 0;
  const int N = p->segsN, M = p->segsM;
  const Vector3* P = p->points;
  auto at = [P, M](int r, int c) { return P[static_cast<long long>(r) * (M + 1) + c]; };
  for (int r = 1; r <= N; ++r)
    for (int c = 0; c < M; ++c) {
      Vector3 q[4] = {at(r, c), at(r, c + 1), at(r - 1, c + 1), at(r - 1, c)};
      if (OutputMeshQuad(q, r, c, 0)) return 1;
    }
  if (p->flags & POLY_M_CLOSED)
    for (int r = 0; r < N; ++r) {
      Vector3 q[4] = {at(r, 0), at(r + 1, 0), at(r + 1, M), at(r, M)};
      if (OutputMeshQuad(q, 1, r, 0)) return 1;
    }
  if (p->flags & POLY_N_CLOSED)
    for (int c = 0; c < M; ++c) {
      Vector3 q[4] = {at(0, c), at(0, c + 1), at(N, c + 1), at(N, c)};
      if (OutputMeshQuad(q, 1, c, 0)) return 1;
    }
  return 0;
}

int OutputMesh(PolyObject* p) {
  if (p && (p->flags & POLY_SPLINE)) {
    if (BezierMeshFits(p)) {
      if (OutputBezierMesh(p)) return 1;
    } else if (FaceOutMode == FACE_SCREEN) {
      // No patches, but the grid stays on the screen, where it can be picked and mended.
      return OutputMeshGrid(p);
    } else {
      ReportUnfitBezierMesh(p);
    }
    // The control grid follows the patches only with FRAME, then in every output mode.
    if (!(p->flags & POLY_FRAME)) return 0;
  }
  return OutputMeshGrid(p);
}
