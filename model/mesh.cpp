/*
 * Turns a mesh record into quads for the grid sink and cuts grids too large to store into pieces.
 * OutputMesh chooses between patches and control grid and ends in OutputMeshGrid when the grid is
 * wanted too. A 1 from a quad or patch ends the output at once and goes up to the caller.
 * ForEachMeshTile stands apart: it hands pieces to a callback and leaves the mesh unchanged.
 */
#include "model/mesh.h"

#include <algorithm>
#include <vector>

#include "model/bezier_mesh.h"
#include "model/face_sink.h"

// With N = 3 and M = 2 there are 6 cells, then 3 quads joining column M to column 0 if M is
// closed, then 2 joining row N to row 0 if N is closed.
int OutputMeshGrid(PolyObject* p) {
  if (!MeshGridValid(p)) return 0;
  const int N = p->segsN, M = p->segsM;
  const Vector3* P = p->points;
  // A row holds M + 1 points, so with M = 4 point (2, 3) lies at 2 * 5 + 3 = 13.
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

bool ForEachMeshTile(const PolyObject& mesh, const std::function<bool(const PolyObject&)>& add) {
  if (mesh.segsN <= kMaxMeshCount && mesh.segsM <= kMaxMeshCount) return add(mesh);
  int rows = mesh.segsN + 1, columns = mesh.segsM + 1;
  uint8_t flags = mesh.flags;
  std::vector<Vector3> grid(mesh.points, mesh.points + static_cast<size_t>(rows) * columns);
  if (mesh.segsM > kMaxMeshCount && (flags & POLY_M_CLOSED)) {
    std::vector<Vector3> wider;
    wider.reserve(static_cast<size_t>(rows) * (columns + 1));
    for (int r = 0; r < rows; ++r) {
      const Vector3* row = grid.data() + static_cast<size_t>(r) * columns;
      wider.insert(wider.end(), row, row + columns);
      wider.push_back(row[0]);
    }
    grid = std::move(wider);
    ++columns;
    flags &= static_cast<uint8_t>(~POLY_M_CLOSED);
  }
  if (mesh.segsN > kMaxMeshCount && (flags & POLY_N_CLOSED)) {
    grid.insert(grid.end(), grid.begin(), grid.begin() + columns);
    ++rows;
    flags &= static_cast<uint8_t>(~(POLY_N_CLOSED | POLY_CLOSED));
  }
  std::vector<Vector3> tile;
  // Tiles start kMaxMeshCount apart but take one point more, the shared border. With a limit of 4,
  // 11 columns give tiles from 0, 4 and 8 with 5, 5 and 3 points, so 4, 4 and 2 cells.
  for (int r0 = 0;; r0 += kMaxMeshCount) {
    const int tileRows = std::min(kMaxMeshCount + 1, rows - r0);
    for (int c0 = 0;; c0 += kMaxMeshCount) {
      const int tileColumns = std::min(kMaxMeshCount + 1, columns - c0);
      tile.clear();
      for (int r = r0; r < r0 + tileRows; ++r) {
        const Vector3* row = grid.data() + static_cast<size_t>(r) * columns + c0;
        tile.insert(tile.end(), row, row + tileColumns);
      }
      PolyObject piece = mesh;
      piece.flags = flags;
      piece.segsN = tileRows - 1;
      piece.segsM = tileColumns - 1;
      piece.points = tile.data();
      piece.nPoints = static_cast<int>(tile.size());
      if (!add(piece)) return false;
      if (c0 + tileColumns >= columns) break;
    }
    if (r0 + tileRows >= rows) break;
  }
  return true;
}
