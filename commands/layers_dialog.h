// LAYERS: the dialog that manages the layer tree (current layer, new and delete, name,
// colour, visibility, CSG kind, texture, the object and texture transforms) and, through the
// right-click option box, block layers and their instances, nesting and sliding. The rules
// that keep blocks and instances sound are enforced here with error boxes.
#pragma once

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

// Choices of the option box.
enum : int {
  kLayerOptionInstance = 1,
  kLayerOptionNest = 2,
  kLayerOptionSlide = 3,
  kLayerOptionDelInstance = 4,
  kLayerOptionCancel = -1,
};

// What a layer operation ran into (the error box to show).
enum : int {
  kLayerRuleOk = 0,
  kLayerRuleNested = 1,        // a block layer must stay at the top level
  kLayerRuleCycle = 2,         // the links would lead round in a circle
  kLayerRuleSelfInstance = 3,  // a layer instanced inside its own tree (link removed)
  kLayerRuleTooDeep = 4,       // the move would nest a layer deeper than kMaxLayerDepth
  kLayerRuleLongChain = 5,     // instances of instances past kInstanceLevelLimit levels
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

// Applies option choice to the clicked layer l with CurrentLayer as the other party, without
// any box: returns 1 when something changed, and the rule met in *rule (the sweep's removal
// of a self-instance is a change with rule kLayerRuleSelfInstance).
int ApplyLayerOption(Layer* l, int choice, int* rule);
// 1 when expanding the instances of the tree can never end (a chain of links leads back into
// a tree it started from).
int LayerLinksCycle();
// 1 when some instance link points to a layer with kInstanceLevelLimit or more instance
// levels below it (the links must be free of cycles).
int LayerLinksTooDeep();

// "%g" of the value after rounding to single precision; the next call overwrites the text.
const char* FormatLayerFloat(double v);
int LoadLayerTransformDialog(Dialog* d, Layer* l);
int LoadTextureTransformDialog(Dialog* d, Layer* l);
// The transform dialogs: 1 after OK (the values stored), 0 otherwise (the layer unchanged).
int EditLayerTransform(Layer* l);
int EditLayerTextureTransform(Layer* l);
