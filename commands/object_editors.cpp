/*
 * Changes one object in place through keyword prompts and dialogs. Com_EditObject picks the
 * object, publishes it in EditedObject and calls the edit entry of its kind; for primitives,
 * EditPrimitiveObject keeps a snapshot and EditPrimitive picks a constant table for RunEditor.
 * RunEditor turns each keyword answer into a row of that table, and RunOption asks for the value
 * and writes it straight into the record. A drawn value is changed between ErasePrimitive and
 * RedrawPrimitiveSelected, because erasing needs the old values. A return of 0 travels up from a
 * prompt that was left, and PendingCommand then tells a cancel from a change of command.
 */
#include "commands/object_editors.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "files/texture_dialogs.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/drawing_aids.h"
#include "ui/prompt.h"
#include "ui/selection_prompt.h"
#include "ui/side_menu.h"

namespace {

// Exactly one selected object is taken as it is; otherwise one is picked. 0 when the pick
// was broken off.
int PickOne() {
  if (SelectedCount == 1) return 1;
  ShowSideMenu(kSelectPage);
  SingleSelectMode = 1;
  return SelectObjects() ? 1 : 0;
}

// What an option of a primitive editor does.
enum Action {
  kValue,      // a length or radius: the absolute value typed
  kDiscInner,  // the inner radius, at most the outer one
  kWhole,      // the cone's length: its integer part
  kWater,      // the water level, at most 1
  kOrder,      // the rotation order flag
  kClose,      // the cone's open flag
  kFileName,
  kFileType,
  kTransform,
  kGeneral,
  kExit,
};

// One menu row. The prompt is a printf format, so its conversion must match what RunOption passes
// for the action: %g for a stored double, %d for the order flag and the file type, %s for the file
// name and the open state.
struct EditorOption {
  Action action;
  const char* prompt;
  double PrimitiveRecord::*real = nullptr;  // the value kValue, kWhole and kWater set
  int axis = -1;                            // or a component of size (kValue)...
  bool inScale = false;                     // ...or of scale
};

// The rows stand in the order of the keywords, since answer 1 selects options[0]. RunEditor counts
// the keywords, so the unfilled rows of a shorter table are not reached. The height field fills
// all ten; an eleventh option needs a larger array.
struct Editor {
  int page;
  const char* keywords;
  const char* menu;
  EditorOption options[10];
};

// Finds the double inside the record that a row edits. A member pointer wins over axis; without
// one, axis 0 is x, 1 is y and any other value z, so a row with neither would silently edit z.
double* Slot(PrimitiveRecord* r, const EditorOption& o) {
  if (o.real) return &(r->*o.real);
  Vector3& v = o.inScale ? r->scale : r->size;
  return o.axis == 0 ? &v.x : o.axis == 1 ? &v.y : &v.z;
}

// Rows shared by the tables. They carry no prompt because their actions open a dialog or end the
// loop before any format is used.
constexpr EditorOption kT{kTransform, nullptr}, kG{kGeneral, nullptr}, kE{kExit, nullptr};

const Editor kSphere{kSphereEditPage,
                     "R,T,G,OR,E",
                     "\nSPHERE Edit <Radius,Transform,General,OR,Exit>: ",
                     {{kValue, "\nSPHERE> Set Radius <%g>: ", &PrimitiveRecord::r1},
                      kT,
                      kG,
                      {kOrder, "\nSHPERE> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <%d>: "},
                      kE}};
const Editor kTorus{kTorusEditPage,
                    "I,O,T,G,OR,E",
                    "\nTORUS Edit <Inner,Outer,Transform,General,OR,Exit>: ",
                    {{kValue, "\nTORUS> Set Inner Radius <%g>: ", &PrimitiveRecord::r1},
                     {kValue, "\nTORUS> Set Outer Radius <%g>: ", &PrimitiveRecord::r2},
                     kT,
                     kG,
                     {kOrder, "\nTORUS> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <%d>: "},
                     kE}};
// The inner radius has its own action because it is held against r2: with an outer radius of 5, a
// typed 8 is stored as 5.
const Editor kDisc{kDiscEditPage,
                   "I,O,T,G,OR,E",
                   "\nDISC Edit <Inner,Outer,Transform,General,OR,Exit>: ",
                   {{kDiscInner, "\nDISC> Set Inner Radius <%g>: ", &PrimitiveRecord::r1},
                    {kValue, "\nDISC> Set Outer Radius <%g>: ", &PrimitiveRecord::r2},
                    kT,
                    kG,
                    {kOrder, "\nDISC> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <%d>: "},
                    kE}};
// The open state is shown as a word but answered with a number, hence %s in a prompt that reads 0
// or 1.
const Editor kCone{kConeEditPage,
                   "R1,R2,L,C,T,G,OR,E",
                   "\nCONE Edit <Radius1,Radius2,Length,Close,Transform,General,OR,Exit>: ",
                   {{kValue, "\nCONE> Set Radius #1 <%g>: ", &PrimitiveRecord::r1},
                    {kValue, "\nCONE> Set Radius #2 <%g>: ", &PrimitiveRecord::r2},
                    {kWhole, "\nCONE> Set Length of cone <%g>: ", &PrimitiveRecord::length},
                    {kClose, "\nCONE> Opened or Closed? (0=Closed, 1=Opened) <%s>: "},
                    kT,
                    kG,
                    {kOrder, "\nCONE> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <%d>: "},
                    kE}};
// The edges are components of size, so the member pointer is passed as null to reach the axis
// argument.
const Editor kCube{kCubeEditPage,
                   "X,Y,Z,T,G,OR,E",
                   "\nCUBE Edit <Xlength,Ylength,Zlength,Transform,General,OR,Exit>: ",
                   {{kValue, "\nCUBE> Set X Length <%g>: ", nullptr, 0},
                    {kValue, "\nCUBE> Set Y Length <%g>: ", nullptr, 1},
                    {kValue, "\nCUBE> Set Z Length <%g>: ", nullptr, 2},
                    kT,
                    kG,
                    {kOrder, "\nCUBE> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <%d>: "},
                    kE}};
// Here the typed lengths live in scale, as Com_HeightField stores them with a size of 1, so the
// three rows set inScale. The water level is kept in r1, which is a radius for the round kinds.
const Editor kHeightField{
    kHeightFieldEditPage,
    "X,Y,Z,F,FT,W,T,G,OR,E",
    "\nHEIGHTFIELD Edit <X,Y,Z,Filename,FileType,Water_level,Transform,General,OR,Exit>: ",
    {{kValue, "\nHEIGHTFIELD> Set X Length <%g>: ", nullptr, 0, true},
     {kValue, "\nHEIGHTFIELD> Set Y Length <%g>: ", nullptr, 1, true},
     {kValue, "\nHEIGHTFIELD> Set Z Length <%g>: ", nullptr, 2, true},
     {kFileName, "\nHEIGHTFIELD> Enter Filename (without DIR!) <%s>: "},
     {kFileType, "\nHEIGHTFIELD> Enter FileType (0=GIF,1=TGA,2=POT) <%d>: "},
     {kWater, "\nHEIGHTFIELD> Set \"water_level\" (0.0 to 1.0) <%g>: ", &PrimitiveRecord::r1},
     kT,
     kG,
     {kOrder, "\nHEIGHTFIELD> Order of Rotation? (0=X-Z-Y, 1=X-Y-Z) <%d>: "},
     kE}};

// A height-field file name lies in the scene directory and is written into the scene inside
// quotes: a path, a quote or a control character would change what the scene reads.
bool SafeFileName(const char* name) {
  // The cast matters where char is signed: a byte above 127 would be negative there and be refused
  // as a control character.
  for (const char* p = name; *p; ++p)
    if (*p == '"' || *p == '/' || *p == '\\' || static_cast<unsigned char>(*p) < 32) return false;
  return true;
}

// Asks until a usable name, an empty answer or a break-off. The record is written only after both
// checks pass, so a refused name leaves the old one in place.
int AskFileName(const EditorOption& o, PrimitiveRecord* r) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, o.prompt, r->fileName);
  for (;;) {
    SetKeywords(nullptr, 0, 1);
    SetInputMode(kInputNoPoints);
    Vector3 unused;
    if (!GetPoint(prompt, &unused)) return 0;
    // An empty answer keeps the current name and counts as success, so the editor goes on.
    if (InputResult != kAnswerText || !InputText[0]) return 1;
    // The terminator needs a byte too, so a name as long as the array is already too long.
    if (strlen(InputText) >= sizeof r->fileName) {
      CmdPrintf("\nFile name too long: %d characters at most", int(sizeof r->fileName) - 1);
    } else if (!SafeFileName(InputText)) {
      CmdPrintf("\nInvalid file name");
    } else {
      CopyText(r->fileName, InputText);
      return 1;
    }
  }
}

// One option of the menu; 0 when its prompt was left.
int RunOption(const EditorOption& o, PrimitiveRecord* r) {
  // Each prompt comes before the erase, so leaving it returns 0 with the record and its drawing
  // untouched. An empty answer returns 1 and likewise changes nothing.
  char prompt[kPromptTextSize];
  double v = 0;
  bool given = false;
  switch (o.action) {
    case kTransform:
      // The dialog's result is not passed on: cancelling it closes the dialog alone, and the
      // keyword loop continues.
      ErasePrimitive(r);
      TransformDialog(r);
      RedrawPrimitiveSelected(r);
      return 1;
    case kGeneral:
      ErasePrimitive(r);
      // Texture and flags belong to the node, not to the primitive record, so this option depends
      // on EditedObject. Without it the dialog is skipped and the primitive merely redrawn.
      if (EditedObject)
        GeneralDialog(EditedObject, &r->segments, SelectedLayer ? SelectedLayer->name : "");
      RedrawPrimitiveSelected(r);
      return 1;
    case kFileName:
      return AskFileName(o, r);
    case kOrder:
    case kClose: {
      const uint8_t bit = o.action == kOrder ? PRIM_ROTATE_XYZ : PRIM_OPEN;
      if (o.action == kOrder)
        snprintf(prompt, sizeof prompt, o.prompt, (r->flags & bit) ? 1 : 0);
      else
        snprintf(prompt, sizeof prompt, o.prompt, (r->flags & bit) ? "Opened" : "Closed");
      if (!AskReal(prompt, &v, &given)) return 0;
      if (!given) return 1;
      ErasePrimitive(r);
      // Sign and fraction are dropped before the test: 0.7 clears the bit, while 1, -1 and 2.5 set
      // it.
      if (std::trunc(std::fabs(v)) != 0)
        r->flags |= bit;
      else
        r->flags &= static_cast<uint8_t>(~bit);
      RedrawPrimitiveSelected(r);
      return 1;
    }
    case kFileType:
      snprintf(prompt, sizeof prompt, o.prompt, r->hfType);
      if (!AskReal(prompt, &v, &given)) return 0;
      if (given) {
        // The range is tested on the double, since converting one that does not fit an int is
        // undefined. 2.9 gives 2, while 3 or more falls back to 0.
        const double t = std::trunc(std::fabs(v));
        r->hfType = t > 2 ? 0 : static_cast<int>(t);
      }
      return 1;
    default:
      break;
  }
  // The actions left over, kValue, kDiscInner, kWhole and kWater, all write one double through its
  // slot.
  double* slot = Slot(r, o);
  snprintf(prompt, sizeof prompt, o.prompt, *slot);
  if (!AskReal(prompt, &v, &given)) return 0;
  if (!given) return 1;
  // A minus sign is ignored, so -3 is stored as 3.
  v = std::fabs(v);
  if (o.action == kWater) {
    *slot = v > 1.0 ? 1.0 : v;
    return 1;
  }
  // Must come before the store below, as the old outline can only be drawn over with the old
  // values. The limits of the two special actions are applied to v first, so the record never
  // holds the raw number.
  ErasePrimitive(r);
  if (o.action == kDiscInner && v > r->r2) v = r->r2;
  if (o.action == kWhole) v = std::trunc(v);
  *slot = v;
  RedrawPrimitiveSelected(r);
  return 1;
}

// Repeats the menu until Exit (1) or a prompt that was left (0). The number of valid answers is
// the commas in the keyword list plus one, so "R,T,G,OR,E" gives 5.
int RunEditor(const Editor& e, PrimitiveRecord* r) {
  ShowSideMenu(e.page);
  int count = 1;
  for (const char* p = e.keywords; *p; ++p) count += *p == ',';
  for (;;) {
    if (!AskKeyword(e.menu, e.keywords, kInputNoPoints | kInputEnterRepeats)) return 0;
    // Answers that name no keyword ask again, which also keeps the index below within the table.
    if (InputResult < 1 || InputResult > count) continue;
    const EditorOption& o = e.options[InputResult - 1];
    if (o.action == kExit) return 1;
    if (!RunOption(o, r)) return 0;
  }
}

// A primitive's transform shows its values as they are stored.
const char* FormatDouble(double v) {
  // The buffer is shared by all calls, so a result must be used or copied before the next one.
  static char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

// general.dlg's elements.
enum GeneralElement {
  kGeneralOk = 1,
  kNoShadowCheck = 2,
  kSegmentsField = 3,
  kTextureField = 4,
  kLayerField = 5,  // shown only
  kSmoothCheck = 6,
};

// general.dlg's check boxes and the object flag each one flips.
struct FlagCheck {
  int id;
  uint8_t bit;
};
// GeneralDialog fills and flips the boxes from this table. A new box needs a row here and also its
// id among the cases of the dialog's switch.
constexpr FlagCheck kGeneralChecks[] = {
    {kNoShadowCheck, OBJ_NO_SHADOW},
    {kSmoothCheck, OBJ_SMOOTH},
};

void ShowSegments(Dialog* d, int count) {
  char text[16];
  snprintf(text, sizeof text, "%d", count);
  SetInputText(d, kSegmentsField, text);
}

}  // namespace

// Draws the same lines in the background colour. It has to run before the record changes;
// afterwards it would trace the new shape and leave the old one on screen.
void ErasePrimitive(PrimitiveRecord* r) {
  X11_SetColor(ColourScheme.view_bkcolor);
  DrawPrimitive(r);
}

// The highlight is used only when the object stays selected after the command. DeselectAfter must
// not change between the two tests, or begin and end would no longer pair up.
void RedrawPrimitiveSelected(PrimitiveRecord* r) {
  X11_SetColor(SelectedColor);
  if (!DeselectAfter) BeginHighlight();
  DrawPrimitive(r);
  if (!DeselectAfter) EndHighlight();
}

int GeneralDialog(ObjectNode* n, int* segments, const char* layerName) {
  Dialog d;
  if (!LoadSupportDialog(&d, "general.dlg")) return 0;
  // Flags, texture and segment count are edited in local copies, and only OK writes them back.
  // Every other way out therefore needs no undo.
  uint8_t flags = n->flags;
  char texture[kTextureNameSize];
  CopyText(texture, n->texture);
  int count = *segments;
  for (const FlagCheck& c : kGeneralChecks) SetCheck(&d, c.id, flags & c.bit ? 1 : 0);
  ShowSegments(&d, count);
  SetInputText(&d, kTextureField, texture);
  SetInputText(&d, kLayerField, layerName ? layerName : "");
  // -2 stands for a dialog still running, so that 0 and 1 are free to be the results.
  int result = -2;
  while (result == -2) {
    DialogResult answer;
    RunDialog(&d, &answer);
    switch (answer.id) {
      case kGeneralOk:
        CopyText(n->texture, texture);
        n->flags = flags;
        *segments = count;
        result = 1;
        break;
      case -1:
        result = 0;
        break;
      case kNoShadowCheck:
      case kSmoothCheck:
        for (const FlagCheck& c : kGeneralChecks)
          if (c.id == answer.id) {
            // The flag is flipped first and the box then set from it, so the two cannot drift
            // apart.
            flags ^= c.bit;
            SetCheck(&d, c.id, flags & c.bit ? 1 : 0);
          }
        break;
      case kSegmentsField: {
        double v;
        // Both the edit and the conversion must succeed for count to change. The field is
        // rewritten either way, so rejected text gives way to the last good number.
        if (EditInput(&d, kSegmentsField) && SegmentFieldValue(d.editText, &v))
          count = static_cast<int>(v);
        ShowSegments(&d, count);
        break;
      }
      case kTextureField:
        ChooseTextureInto(&d, kTextureField, texture, sizeof texture);
        break;
      default:
        break;
    }
  }
  CloseDialog(&d);
  return result;
}

int TransformDialog(PrimitiveRecord* r) {
  // The fields write into the record while the dialog runs, so the copy has to be taken before it
  // opens. A dialog that fails to load returns 0 with the record unchanged.
  const PrimitiveRecord kept = *r;
  Dialog d;
  if (!LoadSupportDialog(&d, "trans.dlg")) return 0;
  ShowTransformFields(&d, &r->position, &r->scale, &r->rotate, FormatDouble);
  if (RunTransformFields(&d, &r->position, &r->scale, &r->rotate, FormatDouble)) return 1;
  *r = kept;
  return 0;
}

int Com_EditSphere(PrimitiveRecord* r) {
  return RunEditor(kSphere, r);
}
int Com_EditTorus(PrimitiveRecord* r) {
  return RunEditor(kTorus, r);
}
int Com_EditDisc(PrimitiveRecord* r) {
  return RunEditor(kDisc, r);
}
int Com_EditCone(PrimitiveRecord* r) {
  return RunEditor(kCone, r);
}
int Com_EditCube(PrimitiveRecord* r) {
  return RunEditor(kCube, r);
}
int Com_EditHeightField(PrimitiveRecord* r) {
  return RunEditor(kHeightField, r);
}

int EditPrimitive(PrimitiveRecord* r) {
  switch (r->kind) {
    case PRIM_SPHERE:
      return Com_EditSphere(r);
    // Cylinders arrive here as well: Com_Cylinder stores them as cones with equal radii.
    case PRIM_CONE:
      return Com_EditCone(r);
    case PRIM_TORUS:
      return Com_EditTorus(r);
    case PRIM_DISC:
      return Com_EditDisc(r);
    case PRIM_CUBE:
      return Com_EditCube(r);
    case PRIM_HEIGHTFIELD:
      return Com_EditHeightField(r);
    default:
      return 1;
  }
}

// The node's data is cast unchecked, so this must be called for primitives only.
int EditPrimitiveObject(ObjectNode* n) {
  PrimitiveRecord* r = static_cast<PrimitiveRecord*>(n->data);
  const PrimitiveRecord kept = *r;
  // The general dialog of the editor writes the node's texture and flags.
  char keptTexture[kTextureNameSize];
  CopyText(keptTexture, n->texture);
  const uint8_t keptFlags = n->flags;
  const int result = EditPrimitive(r);
  // Values are stored as they are typed; a cancel (not a change of command) puts them back.
  if (!result && PendingCommand == kCommandCancel) {
    // The screen shows the edited values at this point, so they are erased before the snapshot
    // overwrites them and the old shape is drawn.
    ErasePrimitive(r);
    *r = kept;
    CopyText(n->texture, keptTexture);
    n->flags = keptFlags;
    RedrawPrimitiveSelected(r);
  }
  return result;
}

int Com_EditObject() {
  if (!PickOne()) return 0;
  ObjectNode* n = FirstSelected();
  // Cleared before the editor runs, because EditPrimitiveObject reads it afterwards; a leftover
  // cancel would undo edits that ended through another command.
  PendingCommand = 0;
  if (!n) return 1;
  // The node was fetched above because an emptied selection can no longer supply it.
  if (DeselectAfter) ClearSelection();
  EditedObject = n;
  // The kind indexes KindOps, so it is checked first; a kind without an edit entry is passed over.
  // The editor's result is dropped, and the command reports 1 even after a cancel.
  if (n->kind >= 1 && n->kind <= kObjectKindCount && KindOps[n->kind].edit)
    KindOps[n->kind].edit(n);
  if (CrossMarkerShown) {
    DrawCrossMarker(&CrossMarker);
    CrossMarkerShown = 0;
  }
  return 1;
}

int Com_EditGeneral() {
  if (!PickOne()) return 0;
  ObjectNode* n = FirstSelected();
  if (n) {
    const char* layer = SelectedLayer ? SelectedLayer->name : "";
    if (n->kind == KIND_PRIMITIVE) {
      PrimitiveRecord* r = static_cast<PrimitiveRecord*>(n->data);
      ErasePrimitive(r);
      // The dialog gets the segment count of a copy, which replaces the record after OK.
      PrimitiveRecord copy = *r;
      if (GeneralDialog(n, &copy.segments, layer) == 1) *r = copy;
      RedrawPrimitiveSelected(r);
    } else if (n->kind == KIND_LIGHT) {
      CmdPrintf("\nNot available for Lights");
    } else {
      // Other kinds have no segment count to edit here: the field starts at 0 and whatever is
      // typed into it is discarded, while texture and flags still apply.
      int dummy = 0;
      GeneralDialog(n, &dummy, layer);
    }
  }
  if (DeselectAfter) ClearSelection();
  PendingCommand = 0;
  return 1;
}

int Com_EditPrimitiveTransform() {
  ObjectNode* n = nullptr;
  for (;;) {
    if (!PickOne()) return 0;
    n = FirstSelected();
    if (n && n->kind == KIND_PRIMITIVE) break;
    // Without this, PickOne would find one object selected and return it again at once, and the
    // loop would never ask.
    ClearSelection();
    CmdPrintf("Object NOT a primitive!");
  }
  PrimitiveRecord* r = static_cast<PrimitiveRecord*>(n->data);
  ErasePrimitive(r);
  TransformDialog(r);
  if (DeselectAfter) {
    // Flag and count change together, since PickOne relies on the count to decide whether to ask.
    n->selected = 0;
    --SelectedCount;
  }
  RedrawPrimitiveSelected(r);
  PendingCommand = 0;
  return 1;
}

void RegisterObjectEditors() {
  SetCommandHandler(kCommandEdit, Com_EditObject);
  SetCommandHandler(kCommandPTransform, Com_EditPrimitiveTransform);
  SetCommandHandler(kCommandGeneral, Com_EditGeneral);
}
