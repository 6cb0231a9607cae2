/*
 * Runs the walks over layers and their objects: drawing, searching, editing, exploding and
 * clearing the selection. The tests build small layers of unit squares, run one walk, and read the
 * outcome from the lines recorded in Rec, the object lists and the global counters. One square
 * gives four recorded lines, which is where the line counts come from. The selection lives both in
 * each node's flag and in SelectedCount, and a walk has to keep the two in step. Walks that enter
 * instanced layers must also bring InstanceNesting back to 0, even when they are cut short.
 */
#include <string>

#include "base/text.h"
#include "model/primitive.h"
#include "model_fixture.h"

namespace {

class WalksTest : public ModelTest {
 protected:
  // A unit square face at (x, y) in layer l.
  static ObjectNode* Square(Layer* l, double x, double y) {
    return AddFace(l, Vector3(x, y, 0), Vector3(x + 1, y, 0), Vector3(x + 1, y + 1, 0), Vector3(x, y + 1, 0));
  }
  // Adds up the flags themselves, so that a test can compare the result with SelectedCount.
  static int Selected(Layer* l) {
    int c = 0;
    for (ObjectNode* n = l->firstObject; n; n = n->next) c += n->selected;
    return c;
  }
  static int Count(Layer* l) {
    int c = 0;
    for (ObjectNode* n = l->firstObject; n; n = n->next) ++c;
    return c;
  }
  static void Select(ObjectNode* n) {
    // Selecting a node twice must not count it twice, or SelectedCount would never return to 0.
    if (!n->selected) {
      n->selected = 1;
      ++SelectedCount;
    }
  }
};

TEST_F(WalksTest, DrawEntityDispatchesByKind) {
  EXPECT_EQ(DrawEntity(nullptr), 0);
  Layer* l = AddLayer("L");
  ObjectNode* n = Square(l, 0, 0);
  EXPECT_EQ(DrawEntity(n), 0);
  EXPECT_EQ(Rec.lines.size(), 4u);
  // An unknown kind is passed over with 0, the same answer as a completed draw. Only a draw that
  // was stopped returns 1.
  n->kind = 9;
  EXPECT_EQ(DrawEntity(n), 0);
  n->kind = KIND_FACE;
  Rec.stopAfter = Rec.lineCalls;  // the next line reports a hit
  EXPECT_EQ(DrawEntity(n), 1);
}

TEST_F(WalksTest, DrawAllLayersSkipsHiddenAndHighlightsSelected) {
  Layer* a = AddLayer("A");
  Layer* b = AddLayer("B");
  Square(a, 0, 0);
  ObjectNode* s = Square(b, 5, 5);
  Select(s);
  b->visible = 128;  // older files store visibility as 128
  DrawAllLayers();
  // Four lines for each square, selected or not: any nonzero visibility counts as visible.
  EXPECT_EQ(Rec.lines.size(), 8u);
  Rec.lines.clear();
  b->visible = 0;
  DrawAllLayers();
  EXPECT_EQ(Rec.lines.size(), 4u);
}

TEST_F(WalksTest, InstancedLayerIsDrawnAgainThroughItsTransform) {
  Layer* block = AddLayer("Block");
  Square(block, 0, 0);
  Layer* user = AddLayer("User");
  user->translate = Vector3(10, 0, 0);
  user->instanceOf = block;
  DrawAllLayers();
  ASSERT_EQ(Rec.lines.size(), 8u);
  EXPECT_EQ(Rec.lines[4].a.x, 10.0);
  EXPECT_EQ(InstanceNesting, 0);
}

TEST_F(WalksTest, InstanceCyclesAndDeepChainsEnd) {
  Layer* a = AddLayer("A");
  Layer* b = AddLayer("B");
  Square(a, 0, 0);
  Square(b, 2, 0);
  a->instanceOf = b;
  b->instanceOf = a;
  DrawAllLayers();
  size_t cyc = Rec.lines.size();
  // The two squares alone make 8 lines. More than that proves the instances are drawn, and the
  // upper limit proves the cycle is cut.
  EXPECT_GT(cyc, 8u);
  EXPECT_LE(cyc, 24u);
  EXPECT_EQ(InstanceNesting, 0);
  a->instanceOf = a;  // a layer showing itself
  b->instanceOf = nullptr;
  Rec.lines.clear();
  DrawAllLayers();
  // Only the two squares themselves: a layer that shows itself adds nothing.
  EXPECT_EQ(Rec.lines.size(), 8u);
  // A chain of 60 layers, each showing the next, nested as deep as a file may say.
  FreeAllLayers();
  Layer* chain[60];
  for (int i = 0; i < 60; ++i) {
    chain[i] = AddLayer("C", i % 3);
    Square(chain[i], i, 0);
  }
  for (int i = 0; i < 59; ++i) chain[i]->instanceOf = chain[i + 1];
  Rec.lines.clear();
  DrawAllLayers();
  EXPECT_EQ(InstanceNesting, 0);
  // The 60 squares alone give 240 lines, so some instances must have been drawn before the nesting
  // limit ended the chain.
  EXPECT_GT(Rec.lines.size(), 240u);
  SearchRec r = {};
  r.x1 = -1000;
  r.y1 = -1000;
  r.x2 = 1000;
  r.y2 = 1000;
  // The search follows instances too, so it has to end on the same chain and unwind its nesting.
  SearchObjects(&r);
  EXPECT_EQ(InstanceNesting, 0);
}

TEST_F(WalksTest, InterruptedDrawInsideAnInstanceLeavesNestingAtZero) {
  Layer* block = AddLayer("Block");
  Square(block, 0, 0);
  Layer* user = AddLayer("User");
  user->instanceOf = block;
  Rec.stopAfter = 5;  // inside the instance's square
  DrawAllLayersInterruptible();
  EXPECT_EQ(Rec.lines.size(), 6u);
  EXPECT_EQ(InstanceNesting, 0);
  EXPECT_EQ(InterruptibleRedraw, 0);
}

TEST_F(WalksTest, PickAddsRemoveModeIgnoresUnselectedAndByLayerTakesAll) {
  Layer* l = AddLayer("L");
  Layer* m = AddLayer("M");
  ObjectNode* near = Square(l, 0, 0);
  Square(l, 50, 50);
  Square(l, 80, 80);
  ObjectNode* other = Square(m, 20, 20);
  SearchRec r = {};
  r.stopAtFirst = 1;
  EXPECT_EQ(SearchAround(&r, 0.5, 0.2), 1);
  EXPECT_EQ(near->selected, 1);
  EXPECT_EQ(r.total, 1);
  EXPECT_EQ(Rec.drawMode, MODEL_DRAW);
  // Add mode ignores what is already selected.
  EXPECT_EQ(SearchAround(&r, 0.5, 0.2), 0);
  // Remove mode ignores unselected objects and deselects hits.
  r.deselect = 1;
  EXPECT_EQ(SearchAround(&r, 20.5, 20.2), 0);
  // The hit test here is on an object that was never selected, so neither its flag nor
  // SelectedCount may change.
  EXPECT_EQ(other->selected, 0);
  EXPECT_EQ(SearchAround(&r, 0.5, 0.2), 1);
  EXPECT_EQ(near->selected, 0);
  EXPECT_EQ(SelectedCount, 0);
  // By layer: one hit selects the whole layer.
  r.deselect = 0;
  r.byLayer = 1;
  SearchAround(&r, 50.5, 50.2);
  EXPECT_EQ(Selected(l), 3);
  EXPECT_EQ(SelectedCount, 3);
  // The total counts the objects changed, not the hits: one hit in L takes its three squares and
  // leaves the one in M.
  EXPECT_EQ(r.total, 3);
  // A window without stopping at the first hit.
  ClearSelection();
  r.byLayer = 0;
  r.stopAtFirst = 0;
  // The corners are given the wrong way round on purpose, and the search must still find all four
  // squares between them.
  r.x1 = 100;
  r.y1 = 100;
  r.x2 = -10;
  r.y2 = -10;
  EXPECT_EQ(SearchObjects(&r), 4);
  EXPECT_EQ(SelectedCount, 4);
}

TEST_F(WalksTest, EmptySelectionDoesNothingInEveryMode) {
  Layer* l = AddLayer("L");
  Square(l, 0, 0);
  RedrawAllOnAdd = 1;
  for (int mode : {kWalkDeselect, kWalkPreview, kWalkApply, kWalkExplode})
    EXPECT_EQ(ForEachSelected(mode), 0);
  EXPECT_TRUE(Rec.lines.empty());
  EXPECT_EQ(Rec.redraws, 0);
  // Here 1 means the preview ran to its end, the opposite sense to DrawEntity. Nothing to draw
  // counts as finished.
  EXPECT_EQ(DrawSelectedPreview(), 1);
}

TEST_F(WalksTest, EraseFreesAndCountsEvenWithoutDeselect) {
  Layer* l = AddLayer("L");
  Square(l, 0, 0);
  ObjectNode* a = Square(l, 1, 0);
  ObjectNode* b = Square(l, 2, 0);
  Select(a);
  Select(b);
  // Asks for the selection to be kept, but erased objects cannot stay selected, so the count must
  // drop all the same.
  DeselectAfter = 0;
  RedrawAllOnAdd = 1;
  Vector3 p;
  TransformSelected(&p, &p, EDIT_ERASE);
  EXPECT_EQ(SelectedCount, 0);
  // The two erased nodes are neighbours in the list, so the walk must take hold of the next node
  // before freeing the current one.
  EXPECT_EQ(Count(l), 1);
  // One redraw for the whole walk, not one for each object.
  EXPECT_EQ(Rec.redraws, 1);
}

TEST_F(WalksTest, ChangeLayerMovesTheRecordKeepingTextureAndFlags) {
  Layer* from = AddLayer("From");
  Layer* to = AddLayer("To");
  ObjectNode* n = Square(from, 0, 0);
  void* record = n->data;
  CopyText(n->texture, "Wood");
  n->flags = OBJ_NO_SHADOW;
  Select(n);
  CurrentLayer = to;
  DeselectAfter = 0;
  Vector3 p;
  TransformSelected(&p, &p, EDIT_CHANGE_LAYER);
  EXPECT_EQ(from->firstObject, nullptr);
  ASSERT_NE(to->firstObject, nullptr);
  // The same pointer means the record itself moved and was not copied. Everything is read through
  // the target's list because the old node n need not have survived the move.
  EXPECT_EQ(to->firstObject->data, record);
  EXPECT_STREQ(to->firstObject->texture, "Wood");
  EXPECT_EQ(to->firstObject->flags, OBJ_NO_SHADOW);
  EXPECT_EQ(to->firstObject->selected, 1);
  EXPECT_EQ(SelectedCount, 1);
  // Again with deselection: back into From.
  CurrentLayer = from;
  DeselectAfter = 1;
  TransformSelected(&p, &p, EDIT_CHANGE_LAYER);
  EXPECT_EQ(from->firstObject->data, record);
  EXPECT_EQ(from->firstObject->selected, 0);
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(CurrentLayer, from);
}

int failCalls = 0;
// A return of 0 reports failure. The counter shows how often the walk still called the handler.
int FailingEdit(ObjectNode*, Layer*) {
  ++failCalls;
  return 0;
}

TEST_F(WalksTest, AFailedHandlerTurnsTheRestIntoDeselection) {
  // Put into the table in place of the face handler, since the walk picks handlers by object kind.
  KindOps[KIND_FACE].editOp = FailingEdit;
  Layer* l = AddLayer("L");
  for (int i = 0; i < 3; ++i) Select(Square(l, i, 0));
  DeselectAfter = 0;
  failCalls = 0;
  Vector3 a, b(1, 0, 0);
  TransformSelected(&a, &b, EDIT_MOVE);
  // With three selected, the first fails and the other two are deselected without a call: 3 - 2
  // leaves 1.
  EXPECT_EQ(failCalls, 1);
  EXPECT_EQ(SelectedCount, 1);  // the failed object stays selected, the rest are deselected
}

TEST_F(WalksTest, HandlersRunWithTheObjectsLayerCurrentAndPreviewUsesItsTransform) {
  Layer* a = AddLayer("A");
  Layer* b = AddLayer("B");
  b->translate = Vector3(0, 100, 0);
  ObjectNode* n = Square(b, 0, 0);
  Select(n);
  // A layer other than the object's own is current, so the check on CurrentLayer shows that the
  // walk puts the caller's layer back.
  CurrentLayer = a;
  Vector3 base, second(3, 0, 0);
  TransformSelected(&base, &second, EDIT_MOVE);
  EXPECT_EQ(static_cast<FaceRecord*>(n->data)->c0.x, 3.0);
  EXPECT_EQ(CurrentLayer, a);
  // The edit may have deselected the object. If it did not, Select changes nothing.
  Select(n);
  InstanceDepth = 0;  // whatever an earlier walk left
  Rec.lines.clear();
  Rec.drawMode = MODEL_PREVIEW;
  EXPECT_EQ(DrawSelectedPreview(), 1);
  ASSERT_EQ(Rec.lines.size(), 4u);
  EXPECT_EQ(Rec.lines[0].a.y, 100.0);
  // The move of 3 is already stored in the face, and MoveVector still holds it, so the preview
  // adds another 3. The layer supplies the 100 in y.
  EXPECT_EQ(Rec.lines[0].a.x, 6.0);  // the pending move on top of the stored one
  // Lets one more line through and stops at the second, so the preview reports 0 for cut short.
  Rec.stopAfter = Rec.lineCalls + 1;
  EXPECT_EQ(DrawSelectedPreview(), 0);
}

// Deselecting redraws each object where its layer puts it, whatever the last walk left.
TEST_F(WalksTest, ClearSelectionDrawsThroughEachObjectsLayer) {
  Layer* moved = AddLayer("Moved");
  moved->translate = Vector3(0, 100, 0);
  Layer* plain = AddLayer("Plain");
  Select(Square(moved, 0, 0));
  Select(Square(plain, 0, 0));
  // Leaves the wrong layer's transform behind, so the first square comes out at y = 100 only if
  // the walk sets up its layer itself.
  SetLayerTransform(plain);
  InstanceDepth = 0;
  Rec.lines.clear();
  ClearSelection();
  ASSERT_EQ(Rec.lines.size(), 8u);
  EXPECT_EQ(Rec.lines[0].a.y, 100.0);
  EXPECT_EQ(Rec.lines[4].a.y, 0.0);
  EXPECT_EQ(SelectedCount, 0);
}

TEST_F(WalksTest, ExplodeErasesOnlyWhatProducedObjects) {
  Layer* l = AddLayer("L");
  CurrentLayer = l;
  PrimitiveRecord sphere;
  sphere.scale = Vector3(1, 1, 1);
  sphere.r1 = 1;
  ObjectNode* s = NewPrimitiveObject(&sphere);
  Select(s);
  Vector3 t[3] = {Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  Select(PlainNewTriangleObject(t));
  LightRecord* light = new LightRecord;
  Select(NewObjectNode(light, KIND_LIGHT));
  PolyObject* wire = new PolyObject;
  wire->kind = POLY_POLYLINE;
  Select(NewObjectNode(wire, KIND_POLYLINE));  // a plain polyline makes no faces
  ObjectNode* face = Square(l, 5, 5);
  Select(face);
  // Holds for one explode only: the walk sets it back to 0, so the next one keeps its originals
  // unless asked again.
  ExplodeEraseOriginals = 1;
  ExplodeSelected();
  EXPECT_EQ(ExplodeEraseOriginals, 0);
  EXPECT_EQ(FaceOutMode, FACE_SCREEN);
  int kinds[6] = {};
  // Counts afresh from the list. The pointers s and face may no longer be used, as their nodes
  // have been erased.
  for (ObjectNode* n = l->firstObject; n; n = n->next) kinds[n->kind]++;
  EXPECT_EQ(kinds[KIND_PRIMITIVE], 0);  // exploded into a mesh and erased
  EXPECT_EQ(kinds[KIND_LIGHT], 1);
  EXPECT_EQ(kinds[KIND_POLYLINE], 2);  // the mesh and the kept wire
  EXPECT_EQ(kinds[KIND_TRIANGLE], 2);  // the original is kept beside its exploded copy
  EXPECT_EQ(kinds[KIND_FACE], 1);      // exploded into one new face, the original erased
  EXPECT_EQ(SelectedCount, 0);
}

TEST_F(WalksTest, SelectModeSuspendsSnapOnce) {
  SetSelectMode(1);
  EXPECT_EQ(Rec.snapSuspended, 1);
  EXPECT_EQ(SelectMode, 1);
  // A marker value: setting the mode that is already on must return without touching the snap
  // state, or the 7 would be lost.
  Rec.snapSuspended = 7;
  SetSelectMode(1);
  EXPECT_EQ(Rec.snapSuspended, 7);
  SetSelectMode(0);
  EXPECT_EQ(Rec.snapSuspended, 0);
}

TEST_F(WalksTest, FirstSelectedSetsLayerAndColour) {
  Layer* a = AddLayer("A");
  Layer* b = AddLayer("B");
  b->colour = 4;
  Square(a, 0, 0);
  ObjectNode* n = Square(b, 0, 0);
  Select(n);
  EXPECT_EQ(FirstSelected(), n);
  // FirstSelected also has side effects: it records the layer and colour of the object it finds.
  EXPECT_EQ(SelectedLayer, b);
  EXPECT_EQ(SelectedColor, 4);
  // The object is still selected, but a hidden layer is passed over.
  b->visible = 0;
  EXPECT_EQ(FirstSelected(), nullptr);
}

TEST_F(WalksTest, MarkersAndMapColor) {
  X11_SetWriteMode(kWriteCopy);
  Vector3 p(100, 100, 0);
  DrawCrossMarker(&p);
  EXPECT_EQ(CrossMarkerShown, 1);
  // The arms reach 14 pixels from the centre. XOR gives the plain crosshair colour here because
  // the pixels underneath are 0.
  EXPECT_EQ(HeadlessPixel(114, 100), ModelCrosshairColor);
  EXPECT_EQ(HeadlessPixel(100, 86), ModelCrosshairColor);
  DrawCrossMarker(&p);  // XOR: drawn twice, gone
  EXPECT_EQ(HeadlessPixel(114, 100), 0);
  DrawVertexMark(&p, 5);
  // The mark passes 3 pixels away from the point in x and y and leaves the centre unpainted, so
  // the vertex stays visible.
  EXPECT_EQ(HeadlessPixel(103, 97), 5);
  EXPECT_EQ(HeadlessPixel(100, 100), 0);
  EXPECT_EQ(MapColor(ModelBackgroundColor), 0);
  EXPECT_EQ(MapColor(9), 9);
  // Converting NaN or an out-of-range double to int is undefined in C++, so NaN becomes 0 and
  // large values are limited to 1e9. Ordinary values are cut towards zero.
  EXPECT_EQ(ToPixel(NAN), 0);
  EXPECT_EQ(ToPixel(-2.7), -2);
  EXPECT_EQ(ToPixel(1e300), 1000000000);
}

TEST_F(WalksTest, FreedEditedObjectIsForgotten) {
  Layer* l = AddLayer("L");
  ObjectNode* n = Square(l, 0, 0);
  EditedObject = n;
  // Static storage, so erasing the object may only drop the pointer to these flags and not free
  // them.
  static int flags[4] = {1, 1, 1, 1};
  PointSelFlags = flags;
  Select(n);
  Vector3 p;
  TransformSelected(&p, &p, EDIT_ERASE);
  EXPECT_EQ(EditedObject, nullptr);
  EXPECT_EQ(PointSelFlags, nullptr);
}

}  // namespace

namespace {

TEST_F(ModelTest, NestedBlockShownAsInstanceGetsIdentityBetweenLevels) {
  AddLayer("Top", 0);
  Layer* block = AddLayer("Block", 1);
  AddFace(block, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0));
  Layer* user = AddLayer("User", 0);
  user->instanceOf = block;
  // Leave rubbish at the level between the user and the block's own level.
  InstanceStack[1].translate = Vector3(999, 0, 0);
  InstanceStack[1].hasScale = 0;
  DrawLayer(user);
  ASSERT_EQ(Rec.lines.size(), 4u);
  EXPECT_EQ(Rec.lines[0].a.x, 0.0);
}

TEST(MeshGrid, ValidOnlyWithEnoughPoints) {
  Vector3 pts[6];
  PolyObject m;
  m.points = pts;
  m.segsN = 1;
  m.segsM = 2;
  // A grid has one more point than segments each way: (1 + 1) * (2 + 1) = 6, so 5 points are too
  // few.
  m.nPoints = 6;
  EXPECT_EQ(MeshGridValid(&m), 1);
  m.nPoints = 5;
  EXPECT_EQ(MeshGridValid(&m), 0);
  m.nPoints = 6;
  m.segsM = 0;
  EXPECT_EQ(MeshGridValid(&m), 0);
  // The point count would be about 4e18, which overflows a 32-bit int. A wrapped product could
  // look small enough to pass.
  m.segsM = 2000000000;
  m.segsN = 2000000000;
  EXPECT_EQ(MeshGridValid(&m), 0);
}

}  // namespace
