// The object records of the five object kinds, with their constructor defaults, and the
// enumerations stored in them. Every field without a stated default starts at zero, so a
// record that a reader fills only in part never carries indeterminate values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "model/vector3.h"

// Text capacities stored in the work file (terminator included).
constexpr int kLayerNameSize = 13;    // 12 characters
constexpr int kTextureNameSize = 21;  // 20 characters
constexpr int kFileNameSize = 13;     // 8.3 name

// The records are allocated in bulk (model/object_pool.h): new and delete of a record go
// through its kind's pool, so every creator and every freeing path shares it unchanged.
#define QVB_POOLED_RECORD                                              \
  static void* operator new(size_t n);                                 \
  static void* operator new(size_t n, const std::nothrow_t&) noexcept; \
  static void operator delete(void* p) noexcept;

enum PolyKind : int {
  POLY_POLYLINE = 1,
  POLY_EXTRUDE = 2,
  POLY_REVOLUTION = 3,
  POLY_CONE_SWEEP = 4,
  POLY_MESH = 5,
  POLY_PCUBE = 6,
  POLY_WEDGE = 7,
  POLY_PYRAMID = 8,
  POLY_PIPE = 9,
  POLY_WALL = 10,
};

// PolyFlags bits.
enum : uint8_t {
  POLY_CLOSED = 0x01,
  POLY_SPLINE = 0x02,  // B-spline curve; for a mesh: curved patches
  POLY_FRAME = 0x04,   // also draw the control polygon or net
  POLY_N_CLOSED = 0x40,
  POLY_M_CLOSED = 0x80,
};

// Kind 1: polylines and the surfaces made from them. The point array is owned.
struct PolyObject {
  QVB_POOLED_RECORD
  Vector3* points = nullptr;
  Vector3 pointA;
  Vector3 pointB;
  double angle = 0.0;
  int32_t kind = 0;  // PolyKind
  uint8_t flags = 0;  // PolyFlags
  int32_t steps = 0;
  int32_t segsN = 0;
  int32_t segsM = 0;
  int32_t nPoints = 0;
};

enum PrimitiveKind : int {
  PRIM_SPHERE = 1,
  PRIM_CONE = 2,
  PRIM_TORUS = 3,
  PRIM_DISC = 4,
  PRIM_PLANE = 5,
  PRIM_CUBE = 6,
  PRIM_HEIGHTFIELD = 7,
};

// PrimitiveFlags bits.
enum : uint8_t {
  PRIM_OPEN = 0x02,        // a cone without end caps
  PRIM_ROTATE_XYZ = 0x04,  // rotate x, y, z; clear: x, z, y
};

enum HeightFieldType : int { HF_GIF = 0, HF_TGA = 1, HF_POT = 2 };

// Kind 4: a solid primitive, built in local coordinates, then scaled, rotated and moved.
struct PrimitiveRecord {
  QVB_POOLED_RECORD
  char fileName[kFileNameSize] = {};
  Vector3 position;
  Vector3 size;
  Vector3 scale;
  Vector3 rotate;
  int32_t segments = 8;
  int32_t hfType = HF_GIF;
  int32_t kind = PRIM_SPHERE;
  double r1 = 0.0;
  double r2 = 0.0;
  double length = 0.0;
  uint8_t flags = 0;
};

// Kind 3: four corners; its triangles are (c0, c1, c2) and (c2, c3, c0).
struct FaceRecord {
  QVB_POOLED_RECORD
  Vector3 c0, c1, c2, c3;
};

// Kind 2: three corners. The triangle spool writes this layout as it stands.
struct TriangleRecord {
  QVB_POOLED_RECORD
  Vector3 c0, c1, c2;
};
static_assert(sizeof(TriangleRecord) == 72, "spooled triangles are 9 doubles");

// LightFlags bits; 0 is a point light.
enum : uint8_t { LIGHT_AREA = 0x01, LIGHT_JITTER = 0x02, LIGHT_SPOT = 0x04 };

// Kind 5.
struct LightRecord {
  QVB_POOLED_RECORD
  uint8_t flags = 0;
  Vector3 position;
  Vector3 colour = Vector3(1, 1, 1);
  int32_t coneSegments = 8;
  int32_t samples1 = 4;
  int32_t samples2 = 4;
  int32_t adaptive = 1;
  double height = 0.0;
  double width = 0.0;
  Vector3 pointAt;
  double radius = 35.0;
  double falloff = 40.0;
  int32_t tightness = 10;
};

// Largest segsN or segsM of any polyline object (mesh rows and columns, sweep pieces and rings,
// pipe sides): the work file keeps each in one byte. Creators, editors and readers all hold it.
constexpr int kMaxMeshCount = 200;
// Largest steps count of a polyline object.
constexpr int kMaxPolySteps = 1000;
// Largest sample count of an area light along either side; 0 is a light without samples.
constexpr int kMaxLightSamples = 1000;
// Largest cone segment count of a light.
constexpr int kMaxLightConeSegments = 1000;

// The one grid check of meshes, shared by drawing, export, editing and the work-file readers:
// N >= 1, M >= 1 and nPoints >= (N+1)(M+1) with the points present.
inline int MeshGridValid(const PolyObject* p) {
  if (!p || !p->points || p->segsN < 1 || p->segsM < 1) return 0;
  long long need = static_cast<long long>(p->segsN + 1LL) * (p->segsM + 1LL);
  return p->nPoints >= need ? 1 : 0;
}

// A mesh that can be edited and stored as it stands: a valid grid within kMaxMeshCount.
inline int MeshStorable(const PolyObject* p) {
  return MeshGridValid(p) && p->segsN <= kMaxMeshCount && p->segsM <= kMaxMeshCount ? 1 : 0;
}

// Heap copy of a polyline object with a fresh copy of its points; null when memory runs out.
PolyObject* ClonePolyObject(const PolyObject& p);
// Frees a record of the given ObjectKind (for kind 1 also its point array). Null is harmless.
void FreeObjectRecord(void* data, int kind);
// Heap copy of any record by ObjectKind (deep for kind 1); null on a bad kind or no memory.
void* CloneObjectRecord(const void* data, int kind);
