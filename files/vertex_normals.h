// Smooth-triangle vertex normals: the mean of the face normals of every triangle that shares
// a vertex, found through a hash of the vertices instead of a scan of all triangles, so a
// surface of n triangles costs O(n) however large it is.
#pragma once

#include <cstdint>
#include <vector>

#include "model/vector3.h"

// Two points are the same vertex when each coordinate differs by at most this much. The
// scene export always matches with it, whatever was exported before.
constexpr double VertexTolerance = 1e-6;

// One triangle as the scene export spools it: 9 doubles, A then B then C.
struct PovTriangleRecord {
  Vector3 a, b, c;
};
static_assert(sizeof(PovTriangleRecord) == 72, "a spooled triangle is 9 doubles");

// |(A - B) x (C - B)| < 1e-9.
int IsDegenerateTriangle(const PovTriangleRecord* t);
// Every coordinate within VertexTolerance.
int SameVertex(const Vector3* a, const Vector3* b);
// (B - A) x (C - A), not normalised: larger triangles weigh more in a mean.
Vector3 FaceNormal(const PovTriangleRecord& t);

// The triangles that take part in the means, hashed by the grid cell of each corner.
struct VertexNormalIndex {
  const PovTriangleRecord* triangles = nullptr;
  std::vector<int> owner;  // per triangle; -1: left out of every mean
  // Open addressing, a power of two long: the first corner of a cell (3 per triangle), or -1
  // for a free slot. A slot's cell is that of its first corner's point.
  std::vector<int> cells;
  std::vector<int> nextCorner;  // per corner: the next corner of its cell
};

// Indexes count triangles; owners[i] < 0 leaves triangle i out (degenerate triangles are left
// out as well). Triangles of one owner never contribute to each other's means.
void BuildVertexNormalIndex(VertexNormalIndex* ix, const PovTriangleRecord* triangles,
                            const int* owners, int count);
// The normal at p of a triangle of owner whose own face normal is own: own plus the face
// normals of the other owners' triangles that have a corner at p (each triangle once, added
// in index order), divided by their number. A mean that cancels to nothing falls back to own.
Vector3 AveragedVertexNormal(const VertexNormalIndex& ix, const Vector3& p, int owner,
                             const Vector3& own);
