/*
 * Draws the scene by walking the layer list, sending each object to its kind's output and
 * descending into the layer that a layer instances. The plain walk highlights selected objects and
 * stops on UserBreak; the interruptible one stops at the first object that returns non-zero. Both
 * start with no nesting and an empty instance path, which EnterInstance and LeaveInstance then
 * move together. InstanceAllowed has to be asked before each EnterInstance, because the bounds of
 * the path and the stack are tested there. Markers follow the plain walk, even one that was broken
 * off.
 */
#include "model/walks.h"

#include <cmath>

#include "model/hooks.h"
#include "model/polyline.h"
#include "model/primitive.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/user_break.h"

// Filled by the program's install step (app/install.cpp), the model's own kinds included.
ObjectKindOps KindOps[kObjectKindCount + 1] = {};
int UserBreak = 0;
int InterruptibleRedraw = 0;
int LayerDrawColor = 0;
Vector3 CrossMarker;
int CrossMarkerShown = 0;
int* PointSelFlags = nullptr;
ObjectNode* EditedObject = nullptr;

namespace {

// Layers whose instance expansion is in progress, and the instanced layers themselves.
const Layer* instancePath[2 * kInstanceLevels];
// Entries come in pairs, the instancing layer and then its target, so this is twice the number of
// open instances.
int instancePathLength = 0;

bool OnPath(const Layer* l) {
  for (int i = 0; i < instancePathLength; ++i)
    if (instancePath[i] == l) return true;
  return false;
}

}  // namespace

// The point flags belong to the edited object's points, so both pointers are dropped together.
void ForgetEditedObject(ObjectNode* n, void*) {
  if (n == EditedObject) {
    EditedObject = nullptr;
    PointSelFlags = nullptr;
  }
}

int ToPixel(double v) {
  // NaN fails both comparisons below and would reach the cast, where the conversion is undefined.
  if (std::isnan(v)) return 0;
  // The bound of 1e9 leaves room in an int for the few pixels the marker code adds or subtracts.
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

int DrawEntity(ObjectNode* n) {
  if (!n || n->kind < 1 || n->kind > kObjectKindCount) return 0;
  int (*out)(ObjectNode*) = KindOps[n->kind].output;
  if (!out) return 0;
  return out(n) ? 1 : 0;
}

int InstanceAllowed(const Layer* from, const Layer* target) {
  if (!from || !target || target == from) return 0;
  if (OnPath(target) || OnPath(from)) return 0;
  if (instancePathLength + 2 > 2 * kInstanceLevels) return 0;
  int fromDepth = from->depth > 0 ? from->depth : 0;
  int targetDepth = target->depth > 0 ? target->depth : 0;
  // Counts the levels of from, one for the step into the instance, and the levels of target. With
  // nesting 0, from at depth 2 and target at depth 1 the sum is 4, which must stay below
  // kInstanceLevels.
  if (InstanceNesting + fromDepth + 1 + targetDepth >= kInstanceLevels) return 0;
  return 1;
}

void EnterInstance(const Layer* from, const Layer* target) {
  InstanceNesting += (from->depth > 0 ? from->depth : 0) + 1;
  // A nested layer shown as an instance leaves the levels between the instancing layer and its
  // own level unset by the walk; they act as identity rather than as whatever was left there.
  int targetDepth = target->depth > 0 ? target->depth : 0;
  // With nesting raised to 3 and a target depth of 2, entries 3 and 4 become identity and entry 5
  // is left alone.
  for (int k = InstanceNesting; k < InstanceNesting + targetDepth && k < kInstanceLevels; ++k)
    InstanceStack[k] = InstanceXform();
  instancePath[instancePathLength++] = from;
  instancePath[instancePathLength++] = target;
}

void LeaveInstance(const Layer* from) {
  // Takes off exactly what EnterInstance added, so the depth of from must not change between the
  // two calls.
  InstanceNesting -= (from->depth > 0 ? from->depth : 0) + 1;
  if (instancePathLength >= 2) instancePathLength -= 2;
}

namespace {

// The layers an instance of target draws: target and the layers nested in it.
template <typename Fn>
int ForInstanceLayers(Layer* target, Fn fn) {
  if (fn(target)) return 1;
  // Nested layers follow their parent in the list with a greater depth, so the first layer no
  // deeper than target ends the run. Depths 1, 2, 3, 1 give the first three layers.
  for (Layer* o = target->next; o && o->depth > target->depth; o = o->next)
    if (fn(o)) return 1;
  return 0;
}

}  // namespace

void DrawLayer(Layer* l) {
  // Comes before the visibility test, so a hidden layer's transform is handled too; the layers
  // nested in it are visited separately and may be visible.
  if (!SetLayerTransform(l)) return;
  if (!l->visible) return;
  LayerDrawColor = MapColor(l->colour);
  ModelSetColor(LayerDrawColor);
  for (ObjectNode* n = l->firstObject; n; n = n->next) {
    if (n->selected) {
      BeginHighlight();
      DrawEntity(n);
      EndHighlight();
    } else {
      DrawEntity(n);
    }
    // Returning here also leaves out whatever this layer instances.
    if (UserBreak) return;
  }
  Layer* target = l->instanceOf;
  if (target && InstanceAllowed(l, target)) {
    EnterInstance(l, target);
    SetLayerTransform(target);
    ForInstanceLayers(target, [](Layer* o) {
      DrawLayer(o);
      return 0;
    });
    LeaveInstance(l);
  }
}

void DrawAllLayers() {
  // As the outermost bracket this clears a UserBreak left by earlier work, which would otherwise
  // end the walk after one object.
  BeginBreakableWork();
  InstanceNesting = 0;
  instancePathLength = 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    DrawLayer(l);
    if (UserBreak) {
      ModelPrintf(" Terminated...");
      break;
    }
  }
  EndBreakableWork();
  if (CrossMarkerShown) DrawCrossMarker(&CrossMarker);
  // The kind is tested first because the cast of data below holds only for a polyline.
  if (PointSelFlags && EditedObject && EditedObject->kind == KIND_POLYLINE)
    DrawVertexMarks(static_cast<const PolyObject*>(EditedObject->data), MapColor(ModelHighlightColor));
}

int DrawLayerInterruptible(Layer* l) {
  if (!SetLayerTransform(l)) return 0;
  if (!l->visible) return 0;
  LayerDrawColor = MapColor(l->colour);
  ModelSetColor(LayerDrawColor);
  for (ObjectNode* n = l->firstObject; n; n = n->next)
    if (DrawEntity(n)) return 1;
  return DrawInstanceInterruptible(l);
}

int DrawInstanceInterruptible(Layer* l) {
  Layer* target = l->instanceOf;
  int r = 0;
  if (target && InstanceAllowed(l, target)) {
    EnterInstance(l, target);
    SetLayerTransform(target);
    // The result is kept instead of returned at once, so that LeaveInstance runs after a hit too
    // and the nesting stays balanced.
    r = ForInstanceLayers(target, [](Layer* o) { return DrawLayerInterruptible(o); });
    LeaveInstance(l);
  }
  return r;
}

void DrawAllLayersInterruptible() {
  InterruptibleRedraw = 1;
  InstanceNesting = 0;
  instancePathLength = 0;
  for (Layer* l = FirstLayer; l; l = l->next)
    if (DrawLayerInterruptible(l)) break;
  InterruptibleRedraw = 0;
}

void DrawCrossMarker(const Vector3* p) {
  // Remembered so that DrawAllLayers can draw the marker again after a redraw.
  CrossMarker = *p;
  double sx = 0, sy = 0;
  if (Hooks.worldToScreen) Hooks.worldToScreen(p, &sx, &sy);
  int x = ToPixel(sx), y = ToPixel(sy);
  ModelSetColor(ModelCrosshairColor);
  ModelSetWriteMode(MODEL_WRITE_XOR);
  ModelLine2D(x - 14, y, x + 14, y);
  ModelLine2D(x, y - 14, x, y + 14);
  // Back to copy mode, or later drawing would be XORed with the picture.
  ModelSetWriteMode(MODEL_WRITE_COPY);
  CrossMarkerShown = 1;
}

void DrawVertexMark(const Vector3* p, int colour) {
  double sx = 0, sy = 0;
  if (Hooks.worldToScreen) Hooks.worldToScreen(p, &sx, &sy);
  int x = ToPixel(sx), y = ToPixel(sy);
  ModelSetColor(colour);
  ModelLine2D(x - 3, y - 3, x + 3, y - 3);
  ModelLine2D(x + 3, y - 3, x + 3, y + 3);
  ModelLine2D(x + 3, y + 3, x - 3, y + 3);
  ModelLine2D(x - 3, y + 3, x - 3, y - 3);
}

void DrawVertexMarks(const PolyObject* p, int colour) {
  // PointSelFlags is indexed like the points, so it must hold at least nPoints entries.
  if (!PointSelFlags || !p || !p->points) return;
  for (int i = 0; i < p->nPoints; ++i)
    if (PointSelFlags[i]) DrawVertexMark(&p->points[i], colour);
}

void ResetWalkState() {
  UserBreak = 0;
  InterruptibleRedraw = 0;
  LayerDrawColor = 0;
  CrossMarker = Vector3();
  CrossMarkerShown = 0;
  PointSelFlags = nullptr;
  EditedObject = nullptr;
  instancePathLength = 0;
}
