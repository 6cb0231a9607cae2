/*
 * Allocates, copies and frees the five kinds of object record. The class-level new and delete take
 * blocks from one file-local pool per type, while a polyline's point array comes from malloc, so
 * the clone and free functions treat that kind specially. Records travel as void pointers with a
 * kind, and the kind must match the real type because it alone picks the cast.
 */
#include "model/records.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "model/layer.h"
#include "model/object_pool.h"

namespace {
ObjectPool polyPool{PoolBlockSize<PolyObject>()};
ObjectPool primitivePool{PoolBlockSize<PrimitiveRecord>()};
ObjectPool facePool{PoolBlockSize<FaceRecord>()};
ObjectPool trianglePool{PoolBlockSize<TriangleRecord>()};
ObjectPool lightPool{PoolBlockSize<LightRecord>()};
}  // namespace

// A record type has no derived types, so every block asked of its pool is of its size.
#define QVB_POOL_OPERATORS(T, pool)                                      \
  void* T::operator new(size_t n) {                                    \
    void* p = n <= pool.blockSize ? PoolTake(pool) : nullptr;          \
    if (!p) throw std::bad_alloc();                                    \
    return p;                                                          \
  }                                                                    \
  void* T::operator new(size_t n, const std::nothrow_t&) noexcept {    \
    return n <= pool.blockSize ? PoolTake(pool) : nullptr;             \
  }                                                                    \
  void T::operator delete(void* p) noexcept { PoolGive(pool, p); }

// The nothrow form yields null when the pool has no block, which is how the clone functions report
// lack of memory; the plain form throws instead.
QVB_POOL_OPERATORS(PolyObject, polyPool)
QVB_POOL_OPERATORS(PrimitiveRecord, primitivePool)
QVB_POOL_OPERATORS(FaceRecord, facePool)
QVB_POOL_OPERATORS(TriangleRecord, trianglePool)
QVB_POOL_OPERATORS(LightRecord, lightPool)
#undef QVB_POOL_OPERATORS

PolyObject* ClonePolyObject(const PolyObject& p) {
  PolyObject* c = new (std::nothrow) PolyObject(p);
  if (!c) return nullptr;
  // The member-wise copy above also copied the pointer. Without this reset, a clone with no points
  // to copy would share the source's array, and both would free it.
  c->points = nullptr;
  // A count without an array, say nPoints 5 with null points, becomes an empty clone with nPoints
  // 0.
  int n = p.nPoints > 0 && p.points ? p.nPoints : 0;
  if (n > 0) {
    c->points = static_cast<Vector3*>(malloc(sizeof(Vector3) * static_cast<size_t>(n)));
    if (!c->points) {
      delete c;
      return nullptr;
    }
    memcpy(static_cast<void*>(c->points), p.points, sizeof(Vector3) * static_cast<size_t>(n));
  }
  c->nPoints = n;
  return c;
}

void FreeObjectRecord(void* data, int kind) {
  if (!data) return;
  switch (kind) {
    case KIND_POLYLINE: {
      PolyObject* p = static_cast<PolyObject*>(data);
      // PolyObject has no destructor, so its array must be freed while the record can still be
      // read.
      free(p->points);
      delete p;
      break;
    }
    case KIND_TRIANGLE: delete static_cast<TriangleRecord*>(data); break;
    case KIND_FACE: delete static_cast<FaceRecord*>(data); break;
    case KIND_PRIMITIVE: delete static_cast<PrimitiveRecord*>(data); break;
    case KIND_LIGHT: delete static_cast<LightRecord*>(data); break;
    default: break;  // a node of an unknown kind never gets a record
  }
}

void* CloneObjectRecord(const void* data, int kind) {
  if (!data) return nullptr;
  switch (kind) {
    case KIND_POLYLINE: return ClonePolyObject(*static_cast<const PolyObject*>(data));
    case KIND_TRIANGLE: return new (std::nothrow) TriangleRecord(*static_cast<const TriangleRecord*>(data));
    case KIND_FACE: return new (std::nothrow) FaceRecord(*static_cast<const FaceRecord*>(data));
    case KIND_PRIMITIVE: return new (std::nothrow) PrimitiveRecord(*static_cast<const PrimitiveRecord*>(data));
    case KIND_LIGHT: return new (std::nothrow) LightRecord(*static_cast<const LightRecord*>(data));
    default: return nullptr;
  }
}
