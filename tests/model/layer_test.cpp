/*
 * Checks the doubly linked list of layers that starts at FirstLayer and the objects hung on its
 * layers. Layers are built at the head or tail, then found, renamed by cutting, deleted or freed,
 * and the tests compare links, depths and CurrentLayer, the layer that receives new objects. All
 * of this state is global, so the fixture resets it before each test and frees the layers after
 * it. A record belongs to its node once NewObjectNode succeeds; after an unlink, or when no node
 * was made, the caller must free it.
 */
#include "model/layer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/program_state.h"
#include "base/text.h"

#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "model_fixture.h"

namespace {

// Starts each test from a reset program state with no layers left over from the one before.
class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ResetProgramState();
    InstallScreenHooks();
  }
  void TearDown() override {
    FreeAllLayers();
    // These defaults feed the flags of every new object, so a test that sets them must not leak
    // them into the next.
    DefaultNoShadow = DefaultSmooth = 0;
  }
  // Appends a layer and writes its name and depth straight into the record, which lets a test lay
  // out any nesting.
  static Layer* Tail(const char* name, int depth) {
    Layer* l = NewLayerAtTail();
    CopyText(l->name, name);
    l->depth = depth;
    return l;
  }
};

TEST_F(LayerTest, DefaultsOfNewLayerAndRecords) {
  Layer* l = NewLayerAtHead();
  ASSERT_NE(l, nullptr);
  EXPECT_STREQ(l->name, "Untitled");
  EXPECT_EQ(l->csg, CSG_UNION);
  EXPECT_EQ(l->colour, 15);
  EXPECT_EQ(l->visible, 1);
  EXPECT_EQ(l->scale.x, 1.0);
  EXPECT_EQ(l->textureScale.z, 1.0);
  EXPECT_EQ(FirstLayer, l);
  EXPECT_EQ(CurrentLayer, l);
  PrimitiveRecord p;
  EXPECT_EQ(p.segments, 8);
  EXPECT_EQ(p.kind, PRIM_SPHERE);
  // Unlike a layer, whose scale starts at 1, a new primitive has scale 0 until its maker fills it
  // in.
  EXPECT_EQ(p.scale.x, 0.0);
  EXPECT_EQ(p.r1, 0.0);
  LightRecord lr;
  EXPECT_EQ(lr.colour.y, 1.0);
  EXPECT_EQ(lr.coneSegments, 8);
  EXPECT_EQ(lr.samples1, 4);
  EXPECT_EQ(lr.adaptive, 1);
  EXPECT_EQ(lr.radius, 35.0);
  EXPECT_EQ(lr.falloff, 40.0);
  EXPECT_EQ(lr.tightness, 10);
  PolyObject po;
  EXPECT_EQ(po.points, nullptr);
  EXPECT_EQ(po.segsN, 0);
}

TEST_F(LayerTest, HeadAndTailOrder) {
  Layer* a = NewLayerAtTail();
  Layer* b = NewLayerAtTail();
  Layer* c = NewLayerAtHead();
  EXPECT_EQ(FirstLayer, c);
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->prev, c);
  EXPECT_EQ(a->next, b);
  // The list now reads c, a, b, with indices from 0, so index 3 is one past the end and gives
  // null.
  EXPECT_EQ(b->prev, a);
  EXPECT_EQ(LayerCount(), 3);
  EXPECT_EQ(LayerAt(2), b);
  EXPECT_EQ(LayerIndex(a), 1);
  EXPECT_EQ(LayerAt(3), nullptr);
}

TEST_F(LayerTest, SelectByNameIgnoresCase) {
  Tail("Untitled", 0);
  Layer* b = Tail("Walls", 0);
  EXPECT_EQ(SelectLayerByName("walls"), 1);
  EXPECT_EQ(CurrentLayer, b);
  EXPECT_EQ(SelectLayerByName("untitled"), 1);
  EXPECT_EQ(CurrentLayer, FirstLayer);
  // A failed search returns 0 and leaves the current layer as it was.
  EXPECT_EQ(SelectLayerByName("none"), 0);
  EXPECT_EQ(CurrentLayer, FirstLayer);
}

TEST_F(LayerTest, FindOrCreateCutsLongNames) {
  Tail("Untitled", 0);
  char name[32] = "ABCDEFGHIJKLMNO";  // 15 characters
  EXPECT_EQ(FindOrCreateLayer(name), 1);
  // The name is cut to 12 characters in the caller's own buffer, and the new layer goes to the
  // head of the list.
  EXPECT_STREQ(name, "ABCDEFGHIJKL");
  EXPECT_STREQ(FirstLayer->name, "ABCDEFGHIJKL");
  // The cut name now matches the layer just made.
  EXPECT_EQ(FindOrCreateLayer(name), 1);
  EXPECT_EQ(LayerCount(), 2);
  // A second long name makes a new layer, since no stored name can equal it.
  char again[32] = "ABCDEFGHIJKLMNO";
  // The search uses all 15 characters and the cut comes after it, so two layers end up with the
  // same 12-character name.
  EXPECT_EQ(FindOrCreateLayer(again), 1);
  EXPECT_EQ(LayerCount(), 3);
  // A short buffer is never written past its end.
  char small[4] = "abc";
  // Cutting at index 12 would write outside this 4-byte array, so a name that is already short
  // must be left alone.
  EXPECT_EQ(FindOrCreateLayer(small), 1);
  EXPECT_STREQ(CurrentLayer->name, "abc");
}

TEST_F(LayerTest, DeleteRefusesAndRelinks) {
  Layer* only = Tail("One", 0);
  // 0 means refused, here because a list must keep at least one layer; null is answered with 1.
  EXPECT_EQ(DeleteLayer(only), 0);
  EXPECT_EQ(DeleteLayer(nullptr), 1);
  Layer* two = Tail("Two", 0);
  TriangleRecord* t = new TriangleRecord;
  CurrentLayer = two;
  ASSERT_NE(NewObjectNode(t, KIND_TRIANGLE), nullptr);
  // Refused again, this time because the layer holds an object.
  EXPECT_EQ(DeleteLayer(two), 0);
  // Deleting the head: successor becomes first and current.
  EXPECT_EQ(DeleteLayer(only), 1);
  EXPECT_EQ(FirstLayer, two);
  EXPECT_EQ(CurrentLayer, two);
  EXPECT_EQ(two->prev, nullptr);
}

TEST_F(LayerTest, DeleteLastMakesPreviousCurrentAndLiftsNested) {
  Tail("Top", 0);
  Layer* a = Tail("A", 1);
  Layer* b = Tail("B", 2);
  Layer* c = Tail("C", 2);
  Layer* d = Tail("D", 1);
  Layer* e = Tail("E", 2);
  b->instanceOf = a;
  e->instanceOf = a;
  // The layers after A that are deeper than its depth 1 move up one level: B and C go from 2 to 1,
  // and D at depth 1 ends the walk. References to A are cleared in the whole list, so E loses its
  // instanceOf although its depth stays 2.
  EXPECT_EQ(DeleteLayer(a), 1);
  EXPECT_EQ(b->depth, 1);
  EXPECT_EQ(c->depth, 1);
  EXPECT_EQ(d->depth, 1);
  EXPECT_EQ(e->depth, 2);  // the walk stops at the first layer not deeper
  EXPECT_EQ(b->instanceOf, nullptr);
  EXPECT_EQ(e->instanceOf, nullptr);
  EXPECT_EQ(CurrentLayer, b);
  // E has no successor, so the layer before it becomes current.
  EXPECT_EQ(DeleteLayer(e), 1);
  EXPECT_EQ(CurrentLayer, d);
  EXPECT_EQ(d->next, nullptr);
}

TEST_F(LayerTest, NewObjectNodeFlagsOrderAndColour) {
  X11_SetVideoMode(18);
  Layer* l = Tail("L", 0);
  l->colour = 4;
  DefaultNoShadow = DefaultSmooth = 1;
  ObjectNode* first = NewObjectNode(new FaceRecord, KIND_FACE);
  ObjectNode* second = NewObjectNode(new TriangleRecord, KIND_TRIANGLE);
  ASSERT_NE(second, nullptr);
  // 3 is both flag bits together; with DefaultNoShadow cleared further down, only OBJ_SMOOTH is
  // left.
  EXPECT_EQ(second->flags, 3);
  EXPECT_EQ(l->firstObject, second);
  EXPECT_EQ(second->next, first);
  EXPECT_EQ(first->prev, second);
  EXPECT_EQ(second->texture[0], '\0');
  EXPECT_EQ(X11_GetColor(), 4);
  // For a layer in the background colour the drawing colour becomes 0.
  l->colour = ModelBackgroundColor;
  DefaultNoShadow = 0;
  ObjectNode* third = NewObjectNode(new FaceRecord, KIND_FACE);
  EXPECT_EQ(third->flags, OBJ_SMOOTH);
  EXPECT_EQ(X11_GetColor(), 0);
}

TEST_F(LayerTest, UnlinkHeadMiddleAndAlone) {
  Layer* l = Tail("L", 0);
  ObjectNode* a = NewObjectNode(new FaceRecord, KIND_FACE);
  ObjectNode* b = NewObjectNode(new FaceRecord, KIND_FACE);
  ObjectNode* c = NewObjectNode(new FaceRecord, KIND_FACE);
  // c b a; unlink the middle
  void* bd = b->data;
  UnlinkObjectNode(b, l);
  FreeObjectRecord(bd, KIND_FACE);
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->prev, c);
  void* cd = c->data;
  UnlinkObjectNode(c, l);
  FreeObjectRecord(cd, KIND_FACE);
  EXPECT_EQ(l->firstObject, a);
  EXPECT_EQ(a->prev, nullptr);
  void* ad = a->data;
  UnlinkObjectNode(a, l);
  FreeObjectRecord(ad, KIND_FACE);
  EXPECT_EQ(l->firstObject, nullptr);
}

ObjectNode* seenNode = nullptr;
int freedCalls = 0;
// Keeps only the address of the node, which the test compares but never follows, because the node
// is gone by then.
void OnFreed(ObjectNode* n, void*) {
  seenNode = n;
  ++freedCalls;
}

TEST_F(LayerTest, FreeAllLayersFreesEverythingAndTellsHooks) {
  Tail("L", 0);
  PolyObject p;
  Vector3 pts[3] = {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)};
  p.points = pts;
  p.nPoints = 3;
  // The clone needs its own point array: pts lives on the stack, and freeing the layers also frees
  // the clone's points.
  PolyObject* c = ClonePolyObject(p);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c->points, pts);
  EXPECT_EQ(c->points[2].x, 3.0);
  ObjectNode* n = NewObjectNode(c, KIND_POLYLINE);
  n->selected = 1;
  // Set by hand to agree with the one selected node, so the later 0 shows that freeing updates the
  // count.
  SelectedCount = 1;
  Tail("M", 1);
  AddObjectFreedHook(OnFreed);
  freedCalls = 0;
  FreeAllLayers();
  EXPECT_EQ(FirstLayer, nullptr);
  EXPECT_EQ(CurrentLayer, nullptr);
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(freedCalls, 1);
  EXPECT_EQ(seenNode, n);
  FaceRecord* f = new FaceRecord;
  // No node was made, so the record still belongs to the test, which deletes it.
  EXPECT_EQ(NewObjectNode(f, KIND_FACE), nullptr) << "no current layer";
  delete f;
}

}  // namespace
