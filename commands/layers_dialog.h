// LAYERS: the dialog that manages the layer tree (current layer, new and delete, name,
// colour, visibility, CSG kind, texture, the object and texture transforms) and, through the
// right-click option box, block layers and their instances, nesting and sliding. The rules
// that keep blocks and instances sound (commands/layer_rules.h) are shown here with error
// boxes.
#pragma once

#include "commands/layer_rules.h"

struct Dialog;
struct Layer;

// Element ids of "layers.dlg".
enum : int {
  kLayersClose = 1,
  kLayersNew = 2,
  kLayersDelete = 3,
  kLayersList = 4,
  kLayersVisible = 5,
  kLayersColour = 6,
  kLayersTexture = 7,
  kLayersTransform = 8,
  kLayersCsg = 9,
  kLayersName = 10,
  kLayersScrollUp = 11,
  kLayersScrollDown = 12,
  kLayersTextureTransform = 13,
};

int Com_Layers();  // 501

void DrawLayerList(int offset, int scroll, Dialog* d);
// The option box on the clicked layer and its choice applied: 1 when the tree or a link
// changed.
int LayerOptions(Layer* l);
int LayerOptionBox(Layer* l);
void ErrorBlockNested();
void ErrorBlockCycle();
void ErrorSelfInstance();
void ErrorNestedTooDeep();
void ErrorInstancesTooDeep();

// "%g" of the value after rounding to single precision; the next call overwrites the text.
const char* FormatLayerFloat(double v);
int LoadLayerTransformDialog(Dialog* d, Layer* l);
int LoadTextureTransformDialog(Dialog* d, Layer* l);
// The transform dialogs: 1 after OK (the values stored), 0 otherwise (the layer unchanged).
int EditLayerTransform(Layer* l);
int EditLayerTextureTransform(Layer* l);
