// The scene walks: the per-kind dispatcher every output goes through, the drawing of layers
// (with their instances through the transform stack) and the markers drawn with the scene.
#pragma once

#include "model/layer.h"

// The per-kind entry points, filled for every kind by the program's install step; a kind
// without an entry draws nothing and its edit handler counts as done.
struct ObjectKindOps {
  // Sends the object wherever FaceOutMode points; 1 on a pick hit or an interruption.
  int (*output)(ObjectNode* n);
  // Applies EditOp to the object (CurrentLayer is the object's own layer meanwhile); 0 when
  // it failed (the handler printed its message).
  int (*editOp)(ObjectNode* n, Layer* l);
  // The interactive editor that EDIT opens on one picked object (EditedObject is the node
  // meanwhile); its result is not used. Null: the kind has no editor.
  int (*edit)(ObjectNode* n) = nullptr;
};
extern ObjectKindOps KindOps[kObjectKindCount + 1];  // indexed by ObjectKind, [0] unused

// By the node's kind; 1 when the kind's output returned non-zero, else 0 (also for a null
// node or a kind outside 1..5).
int DrawEntity(ObjectNode* n);

extern int UserBreak;             // set by the input side when a long drawing must stop
extern int InterruptibleRedraw;   // 1 while DrawAllLayersInterruptible runs
extern int LayerDrawColor;        // drawing colour of the layer being drawn
extern Vector3 CrossMarker;
extern int CrossMarkerShown;
extern int* PointSelFlags;        // per-point flags of EditedObject; null: no marks shown
extern ObjectNode* EditedObject;  // the object an editor works on (set by EDIT)
// The walk state back to its start values; the kind table is wiring and stays.
void ResetWalkState();

// The object-freed hook (AddObjectFreedHook) that forgets EditedObject when it is freed.
void ForgetEditedObject(ObjectNode* n, void* data);

// One layer and, through the instance stack, the layer it shows as an instance. Instances
// that would reach level 50 or that are already being drawn on the current path are skipped.
void DrawLayer(Layer* l);
void DrawAllLayers();
// As above, but the first object whose drawing returns 1 ends the walk with 1, and selected
// objects are drawn in the layer colour.
int DrawLayerInterruptible(Layer* l);
// The part of the above that draws what l instances (its target and the layers nested in
// the target), when it may; 1 as above, 0 also when l instances nothing.
int DrawInstanceInterruptible(Layer* l);
void DrawAllLayersInterruptible();

// The cross marker: ±14 pixel lines in XOR at p's projection (drawing twice removes it).
void DrawCrossMarker(const Vector3* p);
// A 7 x 7 pixel square outline around p's projection, in colour and the current write mode.
void DrawVertexMark(const Vector3* p, int colour);
// DrawVertexMark on every point whose PointSelFlags entry is non-zero.
void DrawVertexMarks(const PolyObject* p, int colour);

// Whether an instance of target may be entered from layer `from` at the current nesting
// (depth bound and no layer twice on the path); the walks use it, and so may exporters.
int InstanceAllowed(const Layer* from, const Layer* target);
// Enter and leave an allowed instance: InstanceNesting and the instance path.
void EnterInstance(const Layer* from, const Layer* target);
void LeaveInstance(const Layer* from);

// Double to pixel: truncation toward zero, clamped, NaN as 0.
int ToPixel(double v);
