/*
 * Keeps the selection and applies edits to it. Searches find objects by drawing them in pick mode,
 * and SelectObject flips their flags and redraws them. ForEachSelected is the shared walk behind
 * deselecting, previewing, applying an edit and exploding, steered by its mode and by globals such
 * as EditOp that must be set beforehand. SelectedCount has to follow every change of a node's
 * selected flag, because a count of zero ends the walk before it starts.
 */
#include "model/selection.h"

#include "base/text.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/transform.h"
#include "model/walks.h"

int ModelHighlightColor = 14;
int ModelBackgroundColor = 0;
int ModelCrosshairColor = 7;

Layer* SelectedLayer = nullptr;
int SelectedColor = 0;
int SingleSelectMode = 0;
int SelectMode = 0;
int DeselectAfter = 1;
int ExplodeEraseOriginals = 0;
int RedrawAllOnAdd = 0;
int PickCornerX = 0, PickCornerY = 0;

namespace {
// Holds a single colour, so highlights cannot nest: a second BeginHighlight before EndHighlight
// would save the highlight colour itself.
int highlightSaved = 0;
// The request of the running SearchObjects; null otherwise, which makes SearchLayer return at
// once.
SearchRec* search = nullptr;

// Erases n from the screen (drawn in the background colour), frees its record and unlinks it.
void DeleteNode(ObjectNode* n, Layer* l, bool draw) {
  if (n->selected) {
    n->selected = 0;
    --SelectedCount;
  }
  if (draw) {
    // Drawing needs the record, so the erasing pass comes before the record is freed.
    int colour = ModelGetColor();
    ModelSetColor(ModelBackgroundColor);
    DrawEntity(n);
    ModelSetColor(colour);
  }
  FreeNodeRecord(n);
  UnlinkObjectNode(n, l);
}

// Moves n from l to CurrentLayer: the record changes hands, it is not copied. 0 without memory.
int ChangeLayer(ObjectNode* n, Layer* l) {
  if (l == CurrentLayer) {
    DrawEntity(n);
    return 1;
  }
  // Both nodes point at the same record from here until n->data is cleared. On failure n keeps its
  // record and its place.
  ObjectNode* moved = NewObjectNode(n->data, static_cast<char>(n->kind));
  if (!moved) {
    ModelPrintf("\nUnable to Change");
    return 0;
  }
  CopyText(moved->texture, n->texture);
  moved->flags = n->flags;
  // A node that stays selected carries its count along; one deselected was counted off.
  moved->selected = DeselectAfter ? 0 : n->selected;
  // Cleared without touching SelectedCount, since the new node has taken over any count.
  n->selected = 0;
  n->data = nullptr;
  DrawEntity(moved);
  UnlinkObjectNode(n, l);
  return 1;
}

}  // namespace

// An object in the background's colour would vanish, so it is drawn in 0: with background 15,
// colour 15 becomes 0 and 4 stays 4.
int MapColor(int colour) { return colour == ModelBackgroundColor ? 0 : colour; }

void BeginHighlight() {
  highlightSaved = ModelGetColor();
  ModelSetColor(MapColor(ModelHighlightColor));
}

void EndHighlight() { ModelSetColor(highlightSaved); }

// The count moves only when the flag really changes, so selecting an object twice counts it once.
// The object is redrawn either way.
int SelectObject(ObjectNode* n, int select, Layer* l) {
  if (!n) return 1;
  uint8_t want = select ? 1 : 0;
  if (n->selected != want) {
    n->selected = want;
    SelectedCount += want ? 1 : -1;
  }
  // SearchLayer calls this in pick mode, where the redraw would not reach the screen, so drawing
  // mode is forced and then put back.
  int mode = ModelDrawMode();
  ModelSetDrawMode(MODEL_DRAW);
  if (l) ModelSetColor(MapColor(l->colour));
  if (want) BeginHighlight();
  DrawEntity(n);
  if (want) EndHighlight();
  ModelSetDrawMode(mode);
  return 1;
}

// SelectedLayer and SelectedColor are set for each visible layer visited, so they fit the result
// only when it is not null.
ObjectNode* FirstSelected() {
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (!l->visible) continue;
    SelectedLayer = l;
    SelectedColor = MapColor(l->colour);
    for (ObjectNode* n = l->firstObject; n; n = n->next)
      if (n->selected) return n;
  }
  return nullptr;
}

int AssignNodeAttribute(ObjectNode* n, int op) {
  uint8_t bit = 0;
  int on = 0;
  switch (op) {
    case EDIT_ASSIGN_TEXTURE:
      CopyText(n->texture, Hooks.currentTextureName ? Hooks.currentTextureName() : "");
      return 1;
    case EDIT_ASSIGN_NO_SHADOW:
      bit = OBJ_NO_SHADOW;
      on = DefaultNoShadow;
      break;
    case EDIT_ASSIGN_SMOOTH:
      bit = OBJ_SMOOTH;
      on = DefaultSmooth;
      break;
    default: return 0;
  }
  // With bit 0x04, flags 0x05 stay 0x05 when on and become 0x01 when off; the other bits are kept.
  n->flags = static_cast<uint8_t>(on ? (n->flags | bit) : (n->flags & ~bit));
  return 1;
}

int ForEachSelected(int mode) {
  if (SelectedCount == 0) return 0;
  if (mode == kWalkPreview || mode == kWalkApply) ComputeRotateAngle();
  if (mode == kWalkPreview) ModelSetColor(ModelCrosshairColor);
  InstanceNesting = 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    // Each object is drawn with its own layer's transform, not with what the last walk left:
    // a deselect redraw elsewhere would leave the highlight and draw a stray copy.
    SetLayerTransform(l);
    if (!l->visible) continue;
    ObjectNode* next = nullptr;
    for (ObjectNode* n = l->firstObject; n; n = next) {
      // Read in advance, because erasing or changing layer unlinks n.
      next = n->next;
      if (!n->selected) continue;
      if (mode == kWalkDeselect) {
        SelectObject(n, 0, l);
      } else if (mode == kWalkPreview) {
        if (DrawEntity(n)) return 1;
      } else if (mode == kWalkApply) {
        ModelSetColor(MapColor(l->colour));
        BeginHighlight();
        // Counted off before the edit, so DeleteNode finds the flag clear and does not subtract
        // again. Ending the highlight lets the result be drawn in the layer's colour.
        if (DeselectAfter) {
          EndHighlight();
          n->selected = 0;
          --SelectedCount;
        }
        int ok = 1;
        if (EditOp == EDIT_ERASE) {
          EndHighlight();
          DeleteNode(n, l, true);
        } else if (EditOp == EDIT_CHANGE_LAYER) {
          EndHighlight();
          ok = ChangeLayer(n, l);
        } else {
          Layer* keep = CurrentLayer;
          // The handler runs with the object's own layer as current; the user's layer is restored
          // afterwards.
          CurrentLayer = l;
          int (*handler)(ObjectNode*, Layer*) = KindOps[n->kind <= kObjectKindCount ? n->kind : 0].editOp;
          if (handler) ok = handler(n, l);
          CurrentLayer = keep;
          EndHighlight();
        }
        // One failure stops the editing but not the walk: if the third of five objects fails, the
        // last two are only deselected and redrawn.
        if (!ok) mode = kWalkDeselect;
      } else if (mode == kWalkExplode) {
        Layer* keep = CurrentLayer;
        CurrentLayer = l;
        ModelSetColor(MapColor(l->colour));
        if (DeselectAfter) {
          n->selected = 0;
          --SelectedCount;
        }
        // Reset for each object, so the decision to erase an original rests on its own explosion
        // alone.
        ExplodeCreatedCount = 0;
        ExplodeFailedCount = 0;
        FaceOutMode = FACE_EXPLODE;
        DrawEntity(n);
        FaceOutMode = FACE_SCREEN;
        // An object is erased only when its explosion made something and nothing failed, so
        // objects with no faces (plain polylines) or a failed explosion are never lost.
        if (ExplodeEraseOriginals && n->kind != KIND_TRIANGLE && n->kind != KIND_LIGHT &&
            ExplodeCreatedCount > 0 && ExplodeFailedCount == 0)
          DeleteNode(n, l, false);
        CurrentLayer = keep;
      }
    }
  }
  EndHighlight();
  if (mode != kWalkPreview && RedrawAllOnAdd && Hooks.redrawAll) Hooks.redrawAll();
  return 0;
}

int ClearSelection() {
  ForEachSelected(kWalkDeselect);
  return 0;
}

// The globals are filled before the walk because the edit handlers receive only the node and
// layer. Base (1,2,0) and second (4,2,5) give the move (3,0,5).
int TransformSelected(const Vector3* base, const Vector3* second, int op) {
  ModelPrintf("\nPlease wait...");
  EditOp = op;
  BasePoint = *base;
  InputPoint = *second;
  MoveVector = *second - *base;
  ComputeRotateAngle();
  ForEachSelected(kWalkApply);
  return 0;
}

// Turns the walk's result round: 1 when the preview ran to its end, 0 when a draw cut it short.
int DrawSelectedPreview() { return ForEachSelected(kWalkPreview) ? 0 : 1; }

int ExplodeSelected() {
  ForEachSelected(kWalkExplode);
  // The request to erase originals lasts for one explosion and must be set again for the next.
  ExplodeEraseOriginals = 0;
  return 0;
}

void SetSelectMode(int on) {
  on = on ? 1 : 0;
  if (on == SelectMode) return;
  SelectMode = on;
  if (Hooks.setSnapSuspended) Hooks.setSnapSuspended(on);
}

void SearchLayer(Layer* l) {
  if (!search || !SetLayerTransform(l)) return;
  if (!l->visible) return;
  for (ObjectNode* n = l->firstObject; n; n = n->next) {
    // Only objects still in the opposite state are tested, so a hit can simply flip the flag.
    if ((n->selected != 0) != (search->deselect != 0)) continue;
    if (!DrawEntity(n)) continue;
    search->hits += 1;
    SelectObject(n, !n->selected, l);
    // One hit brings the whole layer to the same state. The remaining objects then fail the test
    // above, so the layer adds just one hit.
    if (search->byLayer && !SingleSelectMode)
      for (ObjectNode* x = l->firstObject; x; x = x->next) SelectObject(x, !search->deselect, l);
    if (search->stopAtFirst) return;
  }
  Layer* target = l->instanceOf;
  if (target && InstanceAllowed(l, target)) {
    EnterInstance(l, target);
    SetLayerTransform(target);
    SearchLayer(target);
    // The target's sublayers follow it in the list with greater depth. For a target of depth 1
    // followed by depths 2, 3 and 1, the first two are searched and the third ends the loop.
    for (Layer* o = target->next; o && o->depth > target->depth; o = o->next) {
      if (search->hits && search->stopAtFirst) break;
      SearchLayer(o);
    }
    // The loop above leaves by break, not return, so each EnterInstance gets its LeaveInstance.
    LeaveInstance(l);
  }
}

int SearchObjects(SearchRec* r) {
  // The corners may come in any order: x1 30 and x2 10 give 10 to 30.
  int xmin = r->x1 < r->x2 ? r->x1 : r->x2, xmax = r->x1 < r->x2 ? r->x2 : r->x1;
  int ymin = r->y1 < r->y2 ? r->y1 : r->y2, ymax = r->y1 < r->y2 ? r->y2 : r->y1;
  ModelSetDrawMode(MODEL_PICK);
  if (Hooks.setPickBox) Hooks.setPickBox(xmin, ymin, xmax, ymax);
  r->hits = 0;
  SearchRec* outer = search;
  search = r;
  InstanceNesting = 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    SearchLayer(l);
    if (r->hits && r->stopAtFirst) break;
  }
  search = outer;
  ModelSetDrawMode(MODEL_DRAW);
  // The total covers the whole selection, while hits counts only this search.
  r->total = SelectedCount;
  return r->hits;
}

// Overwrites the corners in r with a box 3 pixels to each side, so x 100 gives 97 to 103; the
// other search options must already be set.
int SearchAround(SearchRec* r, double sx, double sy) {
  int x = ToPixel(sx), y = ToPixel(sy);
  r->x1 = x - 3;
  r->y1 = y - 3;
  r->x2 = x + 3;
  r->y2 = y + 3;
  return SearchObjects(r);
}

// SelectedCount and the flags in the nodes are left as they are.
void ResetSelectionState() {
  ModelHighlightColor = 14;
  ModelBackgroundColor = 0;
  ModelCrosshairColor = 7;
  SelectedLayer = nullptr;
  SelectedColor = 0;
  SingleSelectMode = 0;
  SelectMode = 0;
  DeselectAfter = 1;
  ExplodeEraseOriginals = 0;
  RedrawAllOnAdd = 0;
  PickCornerX = PickCornerY = 0;
  highlightSaved = 0;
  search = nullptr;
}
