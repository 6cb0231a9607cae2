// Bulk storage for the many small blocks of a drawing (object nodes and records): blocks of one
// size are cut from large chunks and freed blocks go on a list for the next allocation, so a
// load of 10^5 objects costs a few chunk allocations instead of two heap calls per object.
// When the last block of a pool is freed (NEW, OPEN), the pool starts again at the front of its
// first chunk, so the next drawing lies in memory in the order it was built. The chunks stay
// for the next drawing. Under the address sanitizer every block is its own heap allocation,
// so a use after free is still caught.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QVB_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVB_POOL_PASSTHROUGH 1
#endif
#endif

struct PoolChunk;

struct ObjectPool {
  size_t blockSize;          // bytes per block, a multiple of the alignment
  void* freeList = nullptr;  // freed blocks, each holding the next
  PoolChunk* first = nullptr;
  PoolChunk* current = nullptr;  // the chunk blocks are cut from
  size_t used = 0;               // blocks cut from current
  long live = 0;                 // blocks handed out and not yet freed
  unsigned char* cut = nullptr;  // the next block of current to cut, and the end of its blocks
  unsigned char* cutEnd = nullptr;
};

// The rare roads of PoolTake and PoolGive: a new chunk, a pool that empties, the sanitizer.
void* PoolTakeSlow(ObjectPool& pool);
void PoolGiveSlow(ObjectPool& pool, void* block);

// A block of the pool's size, or null when memory runs out.
inline void* PoolTake(ObjectPool& pool) {
#ifndef QVB_POOL_PASSTHROUGH
  if (void* p = pool.freeList) {
    pool.freeList = *static_cast<void**>(p);
    ++pool.live;
    return p;
  }
  if (pool.cut != pool.cutEnd) {
    void* p = pool.cut;
    pool.cut += pool.blockSize;
    ++pool.used;
    ++pool.live;
    return p;
  }
#endif
  return PoolTakeSlow(pool);
}

// Gives back a block PoolTake returned (null is ignored).
inline void PoolGive(ObjectPool& pool, void* block) {
#ifndef QVB_POOL_PASSTHROUGH
  if (block && pool.live > 1) {
    --pool.live;
    *static_cast<void**>(block) = pool.freeList;
    pool.freeList = block;
    return;
  }
#endif
  PoolGiveSlow(pool, block);
}

// A pool for blocks of sizeof(T); rounded up to the strictest alignment the heap gives.
template <typename T>
constexpr size_t PoolBlockSize() {
  constexpr size_t a = alignof(std::max_align_t);
  return (sizeof(T) + a - 1) / a * a;
}
