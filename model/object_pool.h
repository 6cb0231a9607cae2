// Bulk storage for the many small blocks of a drawing (object nodes and records): blocks of one
// size are cut from large chunks and freed blocks go on a list for the next allocation, so a
// load of 10^5 objects costs a few chunk allocations instead of two heap calls per object.
// When the last block of a pool is freed (NEW, OPEN), the pool starts again at the front of its
// first chunk, so the next drawing lies in memory in the order it was built. The chunks stay
// for the next drawing. Under the address sanitizer every block is its own heap allocation,
// so a use after free is still caught.
#pragma once

#include <cstddef>

struct PoolChunk;

struct ObjectPool {
  size_t blockSize;          // bytes per block, a multiple of the alignment
  void* freeList = nullptr;  // freed blocks, each holding the next
  PoolChunk* first = nullptr;
  PoolChunk* current = nullptr;  // the chunk blocks are cut from
  size_t used = 0;               // blocks cut from current
  long live = 0;                 // blocks handed out and not yet freed
};

// A block of the pool's size, or null when memory runs out.
void* PoolTake(ObjectPool& pool);
// Gives back a block PoolTake returned (null is ignored).
void PoolGive(ObjectPool& pool, void* block);

// A pool for blocks of sizeof(T); rounded up to the strictest alignment the heap gives.
template <typename T>
constexpr size_t PoolBlockSize() {
  constexpr size_t a = alignof(std::max_align_t);
  return (sizeof(T) + a - 1) / a * a;
}
