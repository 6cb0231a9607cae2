#include "files/vertex_normals.h"

#include <algorithm>
#include <cmath>

int IsDegenerateTriangle(const PovTriangleRecord* t) {
  // A corner that is not finite counts as degenerate too: the scene file never holds one.
  for (const Vector3* v : {&t->a, &t->b, &t->c})
    if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z)) return 1;
  Vector3 n;
  VectorCross(&n, t->a - t->b, t->c - t->b);
  return VectorLength(n) >= 1e-9 ? 0 : 1;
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

// Cells are four tolerances wide and shifted off the round numbers that coordinates like to
// take, so a match lies in a neighbouring cell only when the point is near the cell's edge:
// most queries look into one cell.
constexpr double kCellSize = 4 * VertexTolerance;
constexpr double kCellShift = 0.37;
constexpr double kCellLimit = 4e18;
// Beyond this the division may round by more than the margin below: all neighbours are seen.
constexpr double kExactLimit = 1e9;

double CellPosition(double v) {
  return v / kCellSize + kCellShift;
}

int64_t CellCoordinate(double v) {
  double c = std::floor(CellPosition(v));
  if (!(c == c)) return 0;
  if (c > kCellLimit) c = kCellLimit;
  if (c < -kCellLimit) c = -kCellLimit;
  return static_cast<int64_t>(c);
}

// The neighbours along one axis that may hold a match: a match is at most a quarter of a
// cell away, so the cell below counts only in the lower part of the cell, the one above in
// the upper part (each with a tenth of a cell to spare).
void NeighbourRange(double v, int* lo, int* hi) {
  if (!(std::fabs(v) < kExactLimit)) {
    *lo = -1, *hi = 1;
    return;
  }
  const double u = CellPosition(v), frac = u - std::floor(u);
  *lo = frac <= 0.35 ? -1 : 0;
  *hi = frac >= 0.65 ? 1 : 0;
}

uint64_t CellHash(int64_t x, int64_t y, int64_t z) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h ^ (h >> 29);
}

const Vector3& Corner(const PovTriangleRecord& t, int k) {
  return k == 0 ? t.a : k == 1 ? t.b : t.c;
}

const Vector3& CornerPoint(const VertexNormalIndex& ix, int corner) {
  return Corner(ix.triangles[corner / 3], corner % 3);
}

// The slot of cell (x, y, z): its own, or the free one where it would go.
size_t FindCell(const VertexNormalIndex& ix, int64_t x, int64_t y, int64_t z) {
  const size_t mask = ix.cells.size() - 1;
  for (size_t s = CellHash(x, y, z) & mask;; s = (s + 1) & mask) {
    const int first = ix.cells[s];
    if (first < 0) return s;
    const Vector3& p = CornerPoint(ix, first);
    if (CellCoordinate(p.x) == x && CellCoordinate(p.y) == y && CellCoordinate(p.z) == z) return s;
  }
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
  ix->cells.assign(size, -1);
  ix->nextCorner.assign(3 * static_cast<size_t>(count > 0 ? count : 0), -1);
  for (int i = 0; i < count; ++i) {
    if (ix->owner[i] < 0) continue;
    for (int k = 0; k < 3; ++k) {
      const Vector3& p = Corner(triangles[i], k);
      int64_t x = CellCoordinate(p.x), y = CellCoordinate(p.y), z = CellCoordinate(p.z);
      int& first = ix->cells[FindCell(*ix, x, y, z)];
      const int corner = 3 * i + k;
      ix->nextCorner[corner] = first;
      first = corner;
    }
  }
}

Vector3 AveragedVertexNormal(const VertexNormalIndex& ix, const Vector3& p, int owner,
                             const Vector3& own) {
  // The matching triangles, summed in index order as a plain scan of all of them would.
  static std::vector<int> found;
  found.clear();
  const int64_t x = CellCoordinate(p.x), y = CellCoordinate(p.y), z = CellCoordinate(p.z);
  int lo[3], hi[3];
  NeighbourRange(p.x, &lo[0], &hi[0]);
  NeighbourRange(p.y, &lo[1], &hi[1]);
  NeighbourRange(p.z, &lo[2], &hi[2]);
  for (int64_t dx = lo[0]; dx <= hi[0]; ++dx)
    for (int64_t dy = lo[1]; dy <= hi[1]; ++dy)
      for (int64_t dz = lo[2]; dz <= hi[2]; ++dz) {
        const int first = ix.cells[FindCell(ix, x + dx, y + dy, z + dz)];
        for (int corner = first; corner >= 0; corner = ix.nextCorner[corner]) {
          const int t = corner / 3;
          if (ix.owner[t] == owner) continue;
          if (SameVertex(&CornerPoint(ix, corner), &p)) found.push_back(t);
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
