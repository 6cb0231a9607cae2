/*
 * Does the allocation work that the inline PoolTake and PoolGive leave over. Outside the sanitizer
 * build, taking tries the free list, then the current chunk, then a chunk kept from earlier, and
 * only then the heap. Both directions must keep live exact, because its fall to zero is what
 * restarts the pool.
 */
#include "model/object_pool.h"

#include <cstdlib>

namespace {
// Bytes of one chunk: large enough that a drawing of 10^5 objects needs a few hundred.
constexpr size_t kChunkBytes = 64 * 1024;
}  // namespace

struct PoolChunk {
  PoolChunk* next;
  size_t blocks;
  // Starts at the strictest scalar alignment, and since blockSize is a multiple of it, so does
  // every block behind it.
  alignas(std::max_align_t) unsigned char data[1];
};

void* PoolTakeSlow(ObjectPool& pool) {
#ifdef QVB_POOL_PASSTHROUGH
  void* p = malloc(pool.blockSize);
  if (p) ++pool.live;
  return p;
#else
  if (pool.freeList) {
    void* p = pool.freeList;
    pool.freeList = *static_cast<void**>(p);
    ++pool.live;
    return p;
  }
  if (!pool.current || pool.used == pool.current->blocks) {
    PoolChunk* next = pool.current ? pool.current->next : pool.first;
    if (!next) {
      size_t blocks = kChunkBytes / pool.blockSize;
      // Large blocks still come 16 to a chunk: at 8192 bytes, 65536 / 8192 gives 8, which is
      // raised to 16.
      if (blocks < 16) blocks = 16;
      next = static_cast<PoolChunk*>(malloc(offsetof(PoolChunk, data) + blocks * pool.blockSize));
      if (!next) return nullptr;
      next->next = nullptr;
      next->blocks = blocks;
      if (pool.current)
        pool.current->next = next;
      else
        pool.first = next;
    }
    pool.current = next;
    pool.used = 0;
    pool.cut = next->data;
    pool.cutEnd = next->data + next->blocks * pool.blockSize;
  }
  void* p = pool.current->data + pool.used * pool.blockSize;
  ++pool.used;
  // Has to agree with used, because the inline PoolTake cuts from this pointer without testing
  // used.
  pool.cut = static_cast<unsigned char*>(p) + pool.blockSize;
  ++pool.live;
  return p;
#endif
}

void PoolGiveSlow(ObjectPool& pool, void* block) {
  if (!block) return;
  --pool.live;
#ifdef QVB_POOL_PASSTHROUGH
  free(block);
#else
  if (pool.live == 0) {
    // Nothing is in use: start again at the front, in build order.
    pool.freeList = nullptr;
    pool.current = pool.first;
    pool.used = 0;
    pool.cut = pool.first ? pool.first->data : nullptr;
    pool.cutEnd = pool.first ? pool.first->data + pool.first->blocks * pool.blockSize : nullptr;
    return;
  }
  *static_cast<void**>(block) = pool.freeList;
  pool.freeList = block;
#endif
}
