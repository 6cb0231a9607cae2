// The bulk store of nodes and records: blocks stay distinct across chunks, a freed block is
// handed out again before new ones are cut, and a pool whose last block is freed starts again
// at its first block. Under the address sanitizer the pool hands out heap blocks of its own,
// so only the distinctness and the counts are checked there.
#include "model/object_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "model/layer.h"
#include "model/records.h"

#if defined(__SANITIZE_ADDRESS__)
#define POOL_REUSE_CHECKED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_REUSE_CHECKED 0
#endif
#endif
#ifndef POOL_REUSE_CHECKED
#define POOL_REUSE_CHECKED 1
#endif

namespace {

struct Block {
  double a[5];
};

TEST(ObjectPoolTest, BlocksAreDistinctAndFreedOnesComeBackFirst) {
  ObjectPool pool{PoolBlockSize<Block>()};
  std::vector<void*> taken;
  // Far more than one chunk holds.
  for (int i = 0; i < 5000; ++i) {
    void* p = PoolTake(pool);
    ASSERT_NE(p, nullptr);
    memset(p, i & 0xFF, sizeof(Block));
    taken.push_back(p);
  }
  EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
  for (size_t i = 0; i < taken.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(taken[i])[sizeof(Block) - 1], i & 0xFF) << i;
  EXPECT_EQ(pool.live, 5000);
  PoolGive(pool, taken[10]);
  PoolGive(pool, taken[4000]);
  PoolGive(pool, nullptr);
  EXPECT_EQ(pool.live, 4998);
  void* again = PoolTake(pool);
  if (POOL_REUSE_CHECKED) EXPECT_EQ(again, taken[4000]);
  taken[4000] = again;
  taken[10] = PoolTake(pool);
  for (void* p : taken) PoolGive(pool, p);
  EXPECT_EQ(pool.live, 0);
  if (POOL_REUSE_CHECKED) EXPECT_EQ(PoolTake(pool), taken[0]);
}

// Records made by new and freed by the one record freer, nodes unlinked one by one and a whole
// drawing freed: every path pairs with the pool.
TEST(ObjectPoolTest, RecordsAndNodesSurviveMixedFreeing) {
  FreeAllLayers();
  NewLayerAtTail();
  std::vector<ObjectNode*> nodes;
  for (int i = 0; i < 3000; ++i) {
    PrimitiveRecord* r = new (std::nothrow) PrimitiveRecord;
    ASSERT_NE(r, nullptr);
    r->segments = i;
    nodes.push_back(NewObjectNode(r, KIND_PRIMITIVE));
    ASSERT_NE(nodes.back(), nullptr);
  }
  for (int i = 0; i < 3000; i += 3) {
    FreeNodeRecord(nodes[i]);
    UnlinkObjectNode(nodes[i], CurrentLayer);
  }
  int count = 0;
  for (ObjectNode* n = CurrentLayer->firstObject; n; n = n->next, ++count)
    EXPECT_NE(static_cast<PrimitiveRecord*>(n->data)->segments % 3, 0);
  EXPECT_EQ(count, 2000);
  for (int i = 0; i < 1000; ++i)
    NewObjectNode(CloneObjectRecord(CurrentLayer->firstObject->data, KIND_PRIMITIVE),
                  KIND_PRIMITIVE);
  FreeAllLayers();
  NewLayerAtTail();
  ObjectNode* n = NewObjectNode(new PrimitiveRecord, KIND_PRIMITIVE);
  EXPECT_EQ(static_cast<PrimitiveRecord*>(n->data)->segments, 8);
  EXPECT_EQ(n->texture[0], '\0');
  FreeAllLayers();
}

}  // namespace
