#include "files/vertex_normals.h"

#include <algorithm>
#include <cmath>

int IsDegenerateTriangle(const PovTriangleRecord* t) {
  Vector3 n;
  VectorCross(&n, t->a - t->b, t->c - t->b);
  return VectorLength(n) < 1e-9 ? 1 : 0;
}

int SameVertex(const Vector3* a, const Vector3* b) {
  return std::fabs(a->x - b->x) <= VertexTolerance && std::fabs(a->y - b->y) <= VertexTolerance &&
                 std::fabs(a->z - b->z) <= VertexTolerance
             ? 1
             : 0;
}

Vector3 FaceNormal(const PovTriangleRecord& t) {
  Vector3 n;
  VectorCross(&n, t.b - t.a, t.c - t.a);
  return n;
}

namespace {

// Cells are twice the tolerance wide, so two coordinates that match lie in the same cell or
// in neighbouring ones even after the division rounds.
constexpr double kCellSize = 2 * VertexTolerance;
constexpr double kCellLimit = 4e18;

int64_t CellCoordinate(double v) {
  double c = std::floor(v / kCellSize);
  if (!(c == c)) return 0;
  if (c > kCellLimit) c = kCellLimit;
  if (c < -kCellLimit) c = -kCellLimit;
  return static_cast<int64_t>(c);
}

uint64_t CellHash(int64_t x, int64_t y, int64_t z) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h ^ (h >> 29);
}

// The slot of cell (x, y, z): its own, or the free one where it would go.
size_t FindCell(const VertexNormalIndex& ix, int64_t x, int64_t y, int64_t z) {
  const size_t mask = ix.cells.size() - 1;
  size_t s = CellHash(x, y, z) & mask;
  while (ix.cells[s].first >= 0 && (ix.cells[s].x != x || ix.cells[s].y != y || ix.cells[s].z != z))
    s = (s + 1) & mask;
  return s;
}

const Vector3& Corner(const PovTriangleRecord& t, int k) {
  return k == 0 ? t.a : k == 1 ? t.b : t.c;
}

}  // namespace

void BuildVertexNormalIndex(VertexNormalIndex* ix, const PovTriangleRecord* triangles,
                            const int* owners, int count) {
  ix->triangles = triangles;
  ix->owner.assign(owners, owners + (count > 0 ? count : 0));
  size_t corners = 0;
  for (int i = 0; i < count; ++i) {
    if (ix->owner[i] >= 0 && IsDegenerateTriangle(&triangles[i])) ix->owner[i] = -1;
    if (ix->owner[i] >= 0) corners += 3;
  }
  size_t size = 16;
  while (size < 2 * corners) size *= 2;
  ix->cells.assign(size, VertexNormalIndex::Cell{0, 0, 0, -1});
  ix->nextCorner.assign(3 * static_cast<size_t>(count > 0 ? count : 0), -1);
  for (int i = 0; i < count; ++i) {
    if (ix->owner[i] < 0) continue;
    for (int k = 0; k < 3; ++k) {
      const Vector3& p = Corner(triangles[i], k);
      int64_t x = CellCoordinate(p.x), y = CellCoordinate(p.y), z = CellCoordinate(p.z);
      VertexNormalIndex::Cell& c = ix->cells[FindCell(*ix, x, y, z)];
      const int corner = 3 * i + k;
      if (c.first < 0) c = VertexNormalIndex::Cell{x, y, z, -1};
      ix->nextCorner[corner] = c.first;
      c.first = corner;
    }
  }
}

Vector3 AveragedVertexNormal(const VertexNormalIndex& ix, const Vector3& p, int owner,
                             const Vector3& own) {
  // The matching triangles, summed in index order as a plain scan of all of them would.
  std::vector<int> found;
  const int64_t x = CellCoordinate(p.x), y = CellCoordinate(p.y), z = CellCoordinate(p.z);
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy)
      for (int64_t dz = -1; dz <= 1; ++dz) {
        const VertexNormalIndex::Cell& c = ix.cells[FindCell(ix, x + dx, y + dy, z + dz)];
        for (int corner = c.first; corner >= 0; corner = ix.nextCorner[corner]) {
          const int t = corner / 3;
          if (ix.owner[t] == owner) continue;
          if (SameVertex(&Corner(ix.triangles[t], corner % 3), &p)) found.push_back(t);
        }
      }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  Vector3 sum = own;
  for (int t : found) sum += FaceNormal(ix.triangles[t]);
  Vector3 mean = sum / static_cast<double>(found.size() + 1);
  // Normals that cancel would make the ray tracer drop the triangle.
  if (VectorLength(mean) < 1e-12) return own;
  return mean;
}
