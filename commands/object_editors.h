// Editing one object: EDIT hands a picked object to the interactive editor of its kind (the
// edit entry of KindOps); the primitives' editors are keyword loops here, one per kind. Two
// more commands open a dialog on one object: the general dialog (texture, segments, no
// shadow, smooth triangles) and, for primitives, the transform dialog.
#pragma once

struct ObjectNode;
struct PrimitiveRecord;

int Com_EditObject();              // 302 EDIT
int Com_EditPrimitiveTransform();  // 313
int Com_EditGeneral();             // 314

// general.dlg on the node: 1 after OK (texture, flags and *segments stored), 0 otherwise.
int GeneralDialog(ObjectNode* n, int* segments, const char* layerName);
// trans.dlg on a primitive: each value is stored as it is typed; 1 after OK, 0 after
// Ctrl-C, which puts the whole record back as it was.
int TransformDialog(PrimitiveRecord* r);

// The keyword editor of r's kind: 1 after Exit (also for a plane, which has none), 0 when a
// prompt was left for another command or cancelled.
int EditPrimitive(PrimitiveRecord* r);
int Com_EditSphere(PrimitiveRecord* r);
int Com_EditTorus(PrimitiveRecord* r);
int Com_EditDisc(PrimitiveRecord* r);
int Com_EditCone(PrimitiveRecord* r);
int Com_EditCube(PrimitiveRecord* r);
int Com_EditHeightField(PrimitiveRecord* r);
// The edit entry of KindOps for primitives.
int EditPrimitiveObject(ObjectNode* n);

void ErasePrimitive(PrimitiveRecord* r);
void RedrawPrimitiveSelected(PrimitiveRecord* r);

// Binds EDIT and the two dialog commands, and the primitives' editor.
void RegisterObjectEditors();
