// The selection (the selected byte of each node plus SelectedCount), the drawing colours of
// the scene walks, the pick walk and the edit walk that applies EditOp to the selection.
// The selection prompts (951 to 957 and "Select Objects>") live with the prompt layer and are
// built on SearchObjects, SelectObject and SetSelectMode.
#pragma once

#include "model/layer.h"

// Colours of the screen scheme the walks need; the configuration reader sets them
// from general_color, view_bkcolor and CrosshairColor whenever those change.
extern int ModelHighlightColor;
extern int ModelBackgroundColor;
extern int ModelCrosshairColor;

extern Layer* SelectedLayer;  // FirstSelected: layer of the first selected object
extern int SelectedColor;     // FirstSelected: MapColor of that layer's colour
extern int SingleSelectMode;
extern int SelectMode;             // 1 while a selection prompt runs
extern int DeselectAfter;          // 1: the edit walk deselects what it handles (default 1)
extern int ExplodeEraseOriginals;  // 1: EXPLODE deletes each object it exploded
extern int RedrawAllOnAdd;         // 1: redraw all viewports after a walk that changed objects
extern int PickCornerX, PickCornerY;
// The selection globals and walk colours back to their start values (the selected bytes of
// the nodes belong to the layers).
void ResetSelectionState();

// colour, or 0 when it equals the viewport background (so nothing is drawn invisible).
int MapColor(int colour);
// Remembers the current drawing colour and switches to the highlight colour.
void BeginHighlight();
// Back to the colour remembered by the last BeginHighlight.
void EndHighlight();

// The assign operations of the edit walk, the same for every kind: ASSIGN_TEXTURE gives n
// the current texture name, ASSIGN_NO_SHADOW and ASSIGN_SMOOTH set or clear their flag from
// DefaultNoShadow and DefaultSmooth. 1 when op was one of them, else 0 (n unchanged).
int AssignNodeAttribute(ObjectNode* n, int op);

// The pick request.
struct SearchRec {
  int x1, y1, x2, y2;  // corners of the pick rectangle in pixels (any order)
  int deselect;        // 0: test unselected objects and select hits; 1: the reverse
  int stopAtFirst;
  int byLayer;  // a hit also (de)selects every object of its layer
  int total;    // out: SelectedCount after the search
  int hits;     // out
};

// Sets or clears the selected byte (SelectedCount follows real changes) and redraws the
// object in DRAW mode in l's colour, highlighted when selecting. Returns 1.
int SelectObject(ObjectNode* n, int select, Layer* l);
// First selected node of the visible layers in list order, or null.
ObjectNode* FirstSelected();
// The modes of the edit walk over the selected objects.
enum SelectedWalk : int {
  kWalkDeselect = 1,  // deselect each
  kWalkPreview = 2,   // draw each, stopping when the drawing is interrupted
  kWalkApply = 3,     // apply EditOp to each (a failure turns the rest into kWalkDeselect)
  kWalkExplode = 4,   // explode each into faces
};
// The edit walk in one of the modes above. 1 only when a preview was interrupted.
int ForEachSelected(int mode);
int ClearSelection();  // command 951; returns 0
// "\nPlease wait...", EditOp := op with its two points, then ForEachSelected(kWalkApply).
// Returns 0.
int TransformSelected(const Vector3* base, const Vector3* second, int op);
// 1 when the preview drew the whole selection, 0 when interrupted.
int DrawSelectedPreview();
// ForEachSelected(kWalkExplode), then ExplodeEraseOriginals := 0.
int ExplodeSelected();
// While on, picked points are not snapped (the viewports' SNAP flags are saved and cleared).
void SetSelectMode(int on);
// The pick walk over every layer; returns r->hits.
int SearchObjects(SearchRec* r);
// One layer of the pick walk (with its instance) for the request SearchObjects runs.
void SearchLayer(Layer* l);
// Searches the ±3 pixel box around a screen position (truncated); returns the hits.
int SearchAround(SearchRec* r, double sx, double sy);
