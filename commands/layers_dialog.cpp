/*
 * Shows the layer tree in a modal dialog and applies each answer straight to the live layers.
 * Com_Layers snapshots the list, then loops: RunDialog returns an id, one case changes
 * CurrentLayer or the list, and DrawLayerList paints the result. A negative list row goes through
 * the option box to ApplyLayerOption, and the rule it reports picks an error box. Since edits are
 * made in place, Cancel works by writing the snapshot back. LayerColorChanged gathers over the
 * whole session whether the viewports are out of date.
 */
#include "commands/layers_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "files/texture.h"
#include "files/texture_dialogs.h"
#include "model/layer.h"
#include "model/vector3.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/dialog.h"
#include "ui/drawing_aids.h"
#include "ui/screen.h"
#include "ui/startup.h"

namespace {

// Every layer as the dialog found it, for Cancel. The dialog adds and deletes only layers
// without objects, so a layer deleted meanwhile comes back as a new one with its old fields,
// and one made meanwhile goes again.
struct LayersAsOpened {
  // order[i] and fields[i] describe the same layer. By the time of Restore an address in order may
  // belong to a deleted layer, so it serves only as a lookup key and is never dereferenced.
  std::vector<Layer*> order;
  std::vector<Layer> fields;
  Layer* current = nullptr;
  // Appends without clearing, so it is meant to be called once per object, before the first edit.
  void Save() {
    for (Layer* l = FirstLayer; l; l = l->next) {
      order.push_back(l);
      fields.push_back(*l);
    }
    current = CurrentLayer;
  }
  // Works in three steps: find or allocate a layer for each saved one, delete those made since,
  // then rewrite fields and links in the saved order. For example, opened with A and B, then B
  // deleted and C made: A is reused, B is allocated anew, C is deleted, and the list is A, B
  // again.
  void Restore() {
    std::unordered_map<const Layer*, Layer*> now;  // the layers in the list now
    for (Layer* l = FirstLayer; l; l = l->next) now[l] = l;
    std::unordered_map<const Layer*, Layer*> kept;
    std::vector<Layer*> remade;
    // All allocation happens in this pass, while the list is still untouched, so a failure needs
    // to free only the layers in remade.
    for (Layer* l : order) {
      auto at = now.find(l);
      Layer* k = at != now.end() ? at->second : new (std::nothrow) Layer;
      if (!k) {  // out of memory: the layers stay as they are now
        for (Layer* r : remade) delete r;
        return;
      }
      if (at == now.end()) remade.push_back(k);
      kept[l] = k;
    }
    // With the saved addresses taken out, now holds just the layers made while the dialog was
    // open.
    for (Layer* l : order) now.erase(l);
    for (auto& [l, made] : now) delete made;
    Layer* prev = nullptr;
    for (size_t i = 0; i < order.size(); ++i) {
      Layer* k = kept[order[i]];
      // The field copy would overwrite the object pointer with the one from the opening, so the
      // layer's present pointer is carried across it.
      ObjectNode* objects = k->firstObject;
      *k = fields[i];
      k->firstObject = objects;
      // Saved links hold the old addresses and a remade layer has a new one, so each link is
      // translated through kept. A null link is not a key there and stays null.
      auto target = kept.find(fields[i].instanceOf);
      k->instanceOf = target != kept.end() ? target->second : nullptr;
      k->prev = prev;
      k->next = nullptr;
      if (prev) prev->next = k;
      prev = k;
    }
    FirstLayer = order.empty() ? nullptr : kept[order[0]];
    // The current layer is translated in the same way, as it may have been deleted and remade too.
    auto c = kept.find(current);
    CurrentLayer = c != kept.end() ? c->second : nullptr;
  }
};

// cells holds a column and row pair for each line, so it needs 2 * count entries. The box waits
// for an answer and discards it; if the caption can't be set up, the beep is the only sign.
void ErrorBox(int width, int height, const char* const* lines, const int* cells, int count,
              int buttonCol, int buttonRow) {
  X11_Beep();
  Dialog d;
  if (AddCaption(&d, width, height) != 0) return;
  AddText(&d, "Error Message!", 13, 1);
  for (int i = 0; i < count; ++i) AddText(&d, lines[i], cells[2 * i], cells[2 * i + 1]);
  AddButton(&d, "    OK    ", buttonCol, buttonRow, -1);
  DialogResult r;
  RunDialog(&d, &r);
  CloseDialog(&d);
}

// kLayerRuleOk matches none of the tests, so the result of an operation can be passed on
// unconditionally.
void ShowRule(int rule) {
  if (rule == kLayerRuleNested) ErrorBlockNested();
  if (rule == kLayerRuleCycle) ErrorBlockCycle();
  if (rule == kLayerRuleSelfInstance) ErrorSelfInstance();
  if (rule == kLayerRuleTooDeep) ErrorNestedTooDeep();
  if (rule == kLayerRuleLongChain) ErrorInstancesTooDeep();
}

const char* CsgName(int csg) {
  switch (csg) {
    case CSG_UNION:
      return "UNION";
    case CSG_MERGE:
      return "MERGE";
    case CSG_INTERSECTION:
      return "INTERSECTION";
    default:
      return "DIFFERENCE";
  }
}

const char* CsgLetter(int csg) {
  switch (csg) {
    case CSG_UNION:
      return "U";
    case CSG_MERGE:
      return "M";
    case CSG_INTERSECTION:
      return "I";
    default:
      return "D";
  }
}

void ShowColour(Dialog* d, const Layer* l) {
  char text[16];
  snprintf(text, sizeof text, "%d", l->colour);
  SetInputText(d, kLayersColour, text);
}

// The colour typed: a whole palette index of this screen (an index past the palette would
// read beyond it).
void TypeColour(Dialog* d, Layer* l) {
  double v;
  if (EditInput(d, kLayersColour) && PlainFieldValue(d->editText, &v)) {
    const int top = ScreenInfo.colours > 0 ? ScreenInfo.colours - 1 : 0;
    // Clamped, then cut to a whole number: with 256 colours 300 gives 255, -3 gives 0 and 7.9
    // gives 7.
    l->colour = v < 0 ? 0 : v > top ? top : static_cast<int>(v);
    LayerColorChanged = 1;
  }
  // Runs after a refused entry as well, so the field goes back to the colour the layer really has.
  ShowColour(d, l);
}

// A new name: the first 12 characters of the text typed. An empty name, or one that another
// layer already carries (the layer could not be found by its name), is refused.
void TypeName(Dialog* d, Layer* l) {
  if (EditInput(d, kLayersName)) {
    char name[kLayerNameSize];
    CopyText(name, d->editText);  // cut to 12 characters
    bool taken = false;
    // The cut name is compared, not the typed text, because long names that share their first 12
    // characters would be stored alike. The layer itself is skipped, so its own name can be
    // entered again.
    for (const Layer* o = FirstLayer; o; o = o->next)
      if (o != l && SameString(o->name, name)) taken = true;
    if (!name[0]) {
      X11_Beep();
    } else if (taken) {
      X11_Beep();
      CmdPrintf("\nLayer <%s> already exists", name);
    } else {
      CopyText(l->name, name);
    }
  }
  SetInputText(d, kLayersName, l->name);
}

// Edits copies and writes them back only when RunTransformFields reports success, so a cancelled
// edit leaves the layer alone. The load function must show the same three vectors that t, s and r
// point to.
int EditTransformOf(Layer* l, Vector3* t, Vector3* s, Vector3* r, int (*load)(Dialog*, Layer*)) {
  Dialog d;
  if (!load(&d, l)) return 0;
  Vector3 wt = *t, ws = *s, wr = *r;
  if (!RunTransformFields(&d, &wt, &ws, &wr, FormatLayerFloat)) return 0;
  *t = wt, *s = ws, *r = wr;
  return 1;
}

int LoadTransformFields(Dialog* d, Vector3 t, Vector3 s, Vector3 r) {
  if (!LoadSupportDialog(d, "trans.dlg")) return 0;
  ShowTransformFields(d, &t, &s, &r, FormatLayerFloat);
  return 1;
}

}  // namespace

const char* FormatLayerFloat(double v) {
  return FormatSingle(v);
}

int LoadLayerTransformDialog(Dialog* d, Layer* l) {
  return LoadTransformFields(d, l->translate, l->scale, l->rotate);
}

int LoadTextureTransformDialog(Dialog* d, Layer* l) {
  return LoadTransformFields(d, l->textureTranslate, l->textureScale, l->textureRotate);
}

int EditLayerTransform(Layer* l) {
  return EditTransformOf(l, &l->translate, &l->scale, &l->rotate, LoadLayerTransformDialog);
}

int EditLayerTextureTransform(Layer* l) {
  return EditTransformOf(l, &l->textureTranslate, &l->textureScale, &l->textureRotate,
                         LoadTextureTransformDialog);
}

// The button ids are the option choices themselves, so the dialog's answer needs no translation. A
// box that can't be set up counts as Cancel.
int LayerOptionBox(Layer* l) {
  Dialog d;
  if (AddCaption(&d, 64, 14) != 0) return kLayerOptionCancel;
  AddText(&d, "This: ", 4, 1);
  AddText(&d, l->name, 10, 1);
  AddText(&d, "Choose an Option:", 31, 1);
  AddButton(&d, "   Instance   ", 4, 3, kLayerOptionInstance);
  AddText(&d, "Select this button to make this Layer", 21, 3);
  AddText(&d, "an \"Instance\" of the Current Layer.", 21, 4);
  AddButton(&d, " Del Instance ", 4, 5, kLayerOptionDelInstance);
  AddText(&d, "Delete the \"instance\" of this Layer.", 21, 5);
  AddButton(&d, "  Nest Layer  ", 4, 7, kLayerOptionNest);
  AddText(&d, "Hit this button to Nest the Current", 21, 7);
  AddText(&d, "Layer under this Layer.", 21, 8);
  AddButton(&d, "   Slide to   ", 4, 10, kLayerOptionSlide);
  AddText(&d, "Move the Current Layer Above this Layer.", 21, 10);
  AddButton(&d, "    Cancel    ", 4, 12, kLayerOptionCancel);
  AddText(&d, "I didn't mean to Right-Click the mouse.", 21, 12);
  DialogResult r;
  RunDialog(&d, &r);
  CloseDialog(&d);
  return r.id;
}

int LayerOptions(Layer* l) {
  // Each option relates the clicked layer to the current one, so there is nothing to offer when
  // they are the same.
  if (l == CurrentLayer) return 0;
  const int choice = LayerOptionBox(l);
  if (choice == kLayerOptionCancel) return 0;
  int rule;
  const int changed = ApplyLayerOption(l, choice, &rule);
  // Shown whether or not something changed: a removed self-instance is reported as a change
  // together with a rule.
  ShowRule(rule);
  return changed;
}

void ErrorBlockNested() {
  const char* lines[] = {"The BLOCK Layer must NOT", "be Nested from another Layer."};
  const int cells[] = {7, 3, 5, 4};
  ErrorBox(38, 7, lines, cells, 2, 14, 6);
}

void ErrorBlockCycle() {
  const char* lines[] = {"Two seporate BLOCK Layers must", "NOT call each other. This would",
                         "lead to an endless recusive loop."};
  const int cells[] = {4, 3, 4, 4, 4, 5};
  ErrorBox(39, 8, lines, cells, 3, 14, 7);
}

void ErrorSelfInstance() {
  const char* lines[] = {"The Current_Layer may NOT", "contain an instance of it-self."};
  const int cells[] = {7, 3, 5, 4};
  ErrorBox(39, 7, lines, cells, 2, 14, 6);
}

void ErrorNestedTooDeep() {
  char deep[40];
  snprintf(deep, sizeof deep, "more than %d levels deep.", kMaxLayerDepth);
  const char* lines[] = {"A Layer may NOT be Nested", deep};
  const int cells[] = {7, 3, 7, 4};
  ErrorBox(38, 7, lines, cells, 2, 14, 6);
}

void ErrorInstancesTooDeep() {
  // A link to a layer with kInstanceLevelLimit levels below it would make one level more, which is
  // the case LayerLinksTooDeep refuses; hence "more than".
  char deep[40];
  snprintf(deep, sizeof deep, "more than %d levels deep.", kInstanceLevelLimit);
  const char* lines[] = {"Instances may NOT be chained", deep};
  const int cells[] = {5, 3, 7, 4};
  ErrorBox(38, 7, lines, cells, 2, 14, 6);
}

void DrawLayerList(int offset, int scroll, Dialog* d) {
  GraphText(d, kLayersList, 0, 0, -1, nullptr);
  int rows = 0;
  // The number of visible rows comes from the list's own area. If the dialog has no such area,
  // rows stays 0 and no layer is drawn.
  for (int i = 0; i < d->graphCount; ++i)
    if (d->graphs[i].id == kLayersList) rows = d->graphs[i].y2 - d->graphs[i].y1;
  const int current = ColourScheme.general_color, other = ColourScheme.view_text;
  Layer* l = FirstLayer;
  for (int i = 0; i < scroll && l; ++i) l = l->next;
  for (int row = 1; l && row <= rows; l = l->next, ++row) {
    // Column 0 is kept for the current mark and column 1 for the hidden star of a top-level layer.
    // At depth 2 with offset 0, x is 10: star at 9, brackets from 10 to 12 with the CSG letter at
    // 11, name from 16. A four-letter name puts the opening brace at 23 and the block's name at
    // 24.
    const int x = 4 * l->depth + 2 - offset;
    const int colour = l == CurrentLayer ? current : other;
    if (l == CurrentLayer) GraphText(d, kLayersList, 0, row, current, ">");
    GraphText(d, kLayersList, x, row, colour, "[ ]");
    GraphText(d, kLayersList, x + 1, row, l->colour, CsgLetter(l->csg));
    GraphText(d, kLayersList, x + 3, row, colour, " - ");
    if (!l->visible) GraphText(d, kLayersList, x - 1, row, other, "*");
    GraphText(d, kLayersList, x + 6, row, l->colour, l->name);
    if (const Layer* b = l->instanceOf) {
      const int n = static_cast<int>(strlen(l->name));
      GraphText(d, kLayersList, x + 6 + n, row, colour, " + ");
      GraphText(d, kLayersList, x + 9 + n, row, other, "{");
      GraphText(d, kLayersList, x + 10 + n, row, b->colour, b->name);
      GraphText(d, kLayersList, x + 10 + n + static_cast<int>(strlen(b->name)), row, other, "}");
    }
  }
  if (Layer* c = CurrentLayer) {
    SetCheck(d, kLayersVisible, c->visible ? 1 : 0);
    ShowColour(d, c);
    SetInputText(d, kLayersTexture, c->texture);
    SetInputText(d, kLayersCsg, CsgName(c->csg));
    SetInputText(d, kLayersName, c->name);
  }
}

// Returns 1 after Close and Cancel alike, and 0 only when the dialog can't be loaded. Whether
// anything visible changed is told by LayerColorChanged, not by the result.
int Com_Layers() {
  PendingCommand = 0;
  LayerColorChanged = 0;
  Dialog d;
  if (!LoadSupportDialog(&d, "layers.dlg")) return 0;
  LayersAsOpened opened;
  opened.Save();
  int scroll = 0;
  DrawLayerList(0, scroll, &d);
  ShownLayerColor = -1;
  for (;;) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == kLayersClose) break;
    if (r.id == -1) {
      // Cancel or Ctrl-C. When the program is leaving (a signal, the window closed) the
      // changes stay, for the drawing to be saved with them.
      if (!ExitOrClosePending()) {
        opened.Restore();
        LayerColorChanged = 0;  // the viewports, not redrawn meanwhile, show these layers
      }
      break;
    }
    // Read afresh on each pass, since a click in the list moves CurrentLayer. It can be null.
    Layer* c = CurrentLayer;
    bool redraw = true;
    switch (r.id) {
      case kLayersNew:
        if (!NewLayerAtHead()) X11_Beep(), redraw = false;
        break;
      case kLayersDelete:
        // Links to the deleted layer go with it, so the viewports change.
        if (DeleteLayer(c))
          LayerColorChanged = 1;
        else
          X11_Beep(), redraw = false;
        break;
      case kLayersList: {
        // The sign tells the kind of click: a positive row selects the layer, a negative one opens
        // its options. Rows count from 1 as in DrawLayerList, so with scroll 3 a row of -2 asks
        // for LayerAt(4).
        const int row = r.row < 0 ? -r.row : r.row;
        Layer* l = row > 0 ? LayerAt(scroll + row - 1) : nullptr;
        if (!l) {
          redraw = false;
        } else if (r.row > 0) {
          CurrentLayer = l;
        } else if (LayerOptions(l)) {
          LayerColorChanged = 1;
        } else {
          redraw = false;
        }
        break;
      }
      case kLayersVisible:
        if (!c) break;
        c->visible = !c->visible;
        SetCheck(&d, kLayersVisible, c->visible ? 1 : 0);
        LayerColorChanged = 1;
        break;
      case kLayersColour:
        if (c) TypeColour(&d, c);
        break;
      case kLayersTexture:
        if (c) ChooseTextureInto(&d, kLayersTexture, c->texture, sizeof c->texture);
        redraw = false;
        break;
      case kLayersTransform:
        if (c && EditLayerTransform(c)) LayerColorChanged = 1;
        redraw = false;
        break;
      case kLayersTextureTransform:
        if (c) EditLayerTextureTransform(c);
        redraw = false;
        break;
      case kLayersCsg:
        // Steps from UNION up to DIFFERENCE and then round to UNION. A value outside that range
        // also restarts at UNION.
        if (c) c->csg = c->csg >= CSG_UNION && c->csg < CSG_DIFFERENCE ? c->csg + 1 : CSG_UNION;
        break;
      case kLayersName:
        if (c) TypeName(&d, c);
        break;
      case kLayersScrollUp:
        if (scroll > 0)
          --scroll;
        else
          redraw = false;
        break;
      case kLayersScrollDown:
        ++scroll;
        break;
      default:
        redraw = false;
    }
    if (redraw) DrawLayerList(0, scroll, &d);
  }
  CloseDialog(&d);
  return 1;
}
