// The rules of the layer tree behind the LAYERS option box: a block layer stays at the top
// level, instance links never lead round in a circle nor chain past kInstanceLevelLimit
// levels, no layer nests deeper than kMaxLayerDepth, and a layer holds no instance of itself.
// The option choices are applied to FirstLayer's list without any box.
#pragma once

struct Layer;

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
