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

// The first layer after l that is not nested in it.
Layer* SubtreeEnd(const Layer* l) {
  Layer* o = l->next;
  while (o && o->depth > l->depth) o = o->next;
  return o;
}

bool InSubtree(const Layer* root, const Layer* x) {
  for (const Layer* o = root; o && o != SubtreeEnd(root); o = o->next)
    if (o == x) return true;
  return false;
}

bool IsBlock(const Layer* l) {
  for (const Layer* o = FirstLayer; o; o = o->next)
    if (o->instanceOf == l) return true;
  return false;
}

// Removes every link that points to the layer itself or to one of its ancestors; 1 when one
// was removed.
int SweepSelfInstances() {
  int removed = 0;
  for (Layer* x = FirstLayer; x; x = x->next) {
    if (!x->instanceOf) continue;
    bool self = x->instanceOf == x;
    int least = x->depth;
    for (Layer* p = x->prev; p && !self; p = p->prev) {
      if (p->depth >= least) continue;
      least = p->depth;
      self = p == x->instanceOf;
    }
    if (self) {
      x->instanceOf = nullptr;
      removed = 1;
    }
  }
  return removed;
}

// The list as it stood, so a move that would close a cycle can be taken back whole.
struct LayerListState {
  struct Entry {
    Layer* layer;
    int depth;
    Layer* instanceOf;
  };
  std::vector<Entry> entries;
  void Save() {
    entries.clear();
    for (Layer* l = FirstLayer; l; l = l->next) entries.push_back({l, l->depth, l->instanceOf});
  }
  void Restore() {
    for (size_t i = 0; i < entries.size(); ++i) {
      Layer* l = entries[i].layer;
      l->prev = i ? entries[i - 1].layer : nullptr;
      l->next = i + 1 < entries.size() ? entries[i + 1].layer : nullptr;
      l->depth = entries[i].depth;
      l->instanceOf = entries[i].instanceOf;
    }
    FirstLayer = entries.empty() ? nullptr : entries[0].layer;
  }
};

// Every layer as the dialog found it, for Cancel. The dialog adds and deletes only layers
// without objects, so a layer deleted meanwhile comes back as a new one with its old fields,
// and one made meanwhile goes again.
struct LayersAsOpened {
  std::vector<Layer*> order;
  std::vector<Layer> fields;
  Layer* current = nullptr;
  void Save() {
    for (Layer* l = FirstLayer; l; l = l->next) {
      order.push_back(l);
      fields.push_back(*l);
    }
    current = CurrentLayer;
  }
  void Restore() {
    std::unordered_map<const Layer*, Layer*> now;  // the layers in the list now
    for (Layer* l = FirstLayer; l; l = l->next) now[l] = l;
    std::unordered_map<const Layer*, Layer*> kept;
    std::vector<Layer*> remade;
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
    for (Layer* l : order) now.erase(l);
    for (auto& [l, made] : now) delete made;
    Layer* prev = nullptr;
    for (size_t i = 0; i < order.size(); ++i) {
      Layer* k = kept[order[i]];
      ObjectNode* objects = k->firstObject;
      *k = fields[i];
      k->firstObject = objects;
      auto target = kept.find(fields[i].instanceOf);
      k->instanceOf = target != kept.end() ? target->second : nullptr;
      k->prev = prev;
      k->next = nullptr;
      if (prev) prev->next = k;
      prev = k;
    }
    FirstLayer = order.empty() ? nullptr : kept[order[0]];
    auto c = kept.find(current);
    CurrentLayer = c != kept.end() ? c->second : nullptr;
  }
};

void Unlink(Layer* c) {
  if (c->prev) c->prev->next = c->next;
  if (c->next) c->next->prev = c->prev;
  if (c == FirstLayer) FirstLayer = c->next;
  c->prev = c->next = nullptr;
}

void InsertAfter(Layer* c, Layer* l) {
  c->prev = l;
  c->next = l->next;
  if (l->next) l->next->prev = c;
  l->next = c;
}

void InsertBefore(Layer* c, Layer* l) {
  c->next = l;
  c->prev = l->prev;
  if (l->prev) l->prev->next = c;
  l->prev = c;
  if (l == FirstLayer) FirstLayer = c;
}

// Nest Layer (under l) and Slide to (above l) for the current layer c: it moves alone, its
// sub-layers stay where they are one level higher.
void MoveCurrentLayer(Layer* c, Layer* l, bool nest) {
  for (Layer* o = c->next; o && o->depth > c->depth; o = o->next) o->depth -= 1;
  Unlink(c);
  if (nest) {
    c->depth = l->depth + 1;
    InsertAfter(c, l);
  } else {
    c->depth = l->depth;
    InsertBefore(c, l);
  }
}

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
    l->colour = v < 0 ? 0 : v > top ? top : static_cast<int>(v);
    LayerColorChanged = 1;
  }
  ShowColour(d, l);
}

// A new name: the first 12 characters of the text typed. An empty name, or one that another
// layer already carries (the layer could not be found by its name), is refused.
void TypeName(Dialog* d, Layer* l) {
  if (EditInput(d, kLayersName)) {
    char name[kLayerNameSize];
    CopyText(name, d->editText);  // cut to 12 characters
    bool taken = false;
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

int LayerLinksCycle() {
  // A layer's expansion enters the tree of every layer its sub-tree instances; a cycle in
  // that graph is an expansion without end. Depth-first search with three colours.
  std::vector<Layer*> layers;
  for (Layer* l = FirstLayer; l; l = l->next) layers.push_back(l);
  const size_t n = layers.size();
  auto index = [&](const Layer* l) {
    for (size_t i = 0; i < n; ++i)
      if (layers[i] == l) return static_cast<int>(i);
    return -1;
  };
  std::vector<int> colour(n, 0);  // 0 unseen, 1 on the path, 2 done
  struct Frame {
    int node;
    int next;  // the next layer of its sub-tree to look at
  };
  for (size_t start = 0; start < n; ++start) {
    if (colour[start]) continue;
    std::vector<Frame> stack{{static_cast<int>(start), static_cast<int>(start)}};
    colour[start] = 1;
    while (!stack.empty()) {
      Frame& f = stack.back();
      const Layer* root = layers[f.node];
      const Layer* end = SubtreeEnd(root);
      int target = -1;
      while (target < 0 && f.next < static_cast<int>(n) && layers[f.next] != end) {
        const Layer* y = layers[f.next++];
        if (y->instanceOf) target = index(y->instanceOf);
      }
      if (target < 0) {
        colour[f.node] = 2;
        stack.pop_back();
      } else if (colour[target] == 1) {
        return 1;
      } else if (colour[target] == 0) {
        colour[target] = 1;
        stack.push_back({target, target});
      }
    }
  }
  return 0;
}

int LayerLinksTooDeep() {
  // below[i]: the instance levels under layer i, the most that its own link (one more than
  // its target's) or any of its sub-layers gives. Sub-layers follow their layer, so a pass
  // from the end settles the nesting; a link to a layer not yet settled takes another pass.
  std::vector<Layer*> layers;
  for (Layer* l = FirstLayer; l; l = l->next) layers.push_back(l);
  const int n = static_cast<int>(layers.size());
  std::unordered_map<const Layer*, int> index;
  for (int i = 0; i < n; ++i) index[layers[i]] = i;
  std::vector<int> below(n, 0);
  for (int pass = 0; pass <= n; ++pass) {
    bool changed = false;
    for (int i = n - 1; i >= 0; --i) {
      int most = 0;
      if (const Layer* t = layers[i]->instanceOf) {
        auto at = index.find(t);
        if (at != index.end()) most = below[at->second] + 1;
      }
      for (int k = i + 1; k < n && layers[k]->depth > layers[i]->depth; ++k)
        if (below[k] > most) most = below[k];
      if (most != below[i]) below[i] = most, changed = true;
    }
    if (!changed) break;
  }
  for (int i = 0; i < n; ++i)
    if (const Layer* t = layers[i]->instanceOf) {
      auto at = index.find(t);
      if (at != index.end() && below[at->second] >= kInstanceLevelLimit) return 1;
    }
  return 0;
}

int ApplyLayerOption(Layer* l, int choice, int* rule) {
  *rule = kLayerRuleOk;
  Layer* c = CurrentLayer;
  if (!l || !c || l == c) return 0;
  switch (choice) {
    case kLayerOptionInstance: {
      if (c->depth != 0) {
        *rule = kLayerRuleNested;
        return 0;
      }
      Layer* old = l->instanceOf;
      l->instanceOf = c;
      // A layer inside c's own tree is left to the sweep below, which says so.
      if (!InSubtree(c, l)) {
        *rule = LayerLinksCycle() ? kLayerRuleCycle : LayerLinksTooDeep() ? kLayerRuleLongChain : 0;
        if (*rule) {
          l->instanceOf = old;
          return 0;
        }
      }
      break;
    }
    case kLayerOptionDelInstance:
      l->instanceOf = nullptr;
      return 1;
    case kLayerOptionNest:
    case kLayerOptionSlide: {
      const bool nest = choice == kLayerOptionNest;
      // Nesting always gives c a depth, and a block must stay at the top level.
      if (IsBlock(c) && (nest || l->depth != 0)) {
        *rule = kLayerRuleNested;
        return 0;
      }
      LayerListState before;
      before.Save();
      MoveCurrentLayer(c, l, nest);
      // A move can carry links into a tree that they lead out of.
      const int swept = SweepSelfInstances();
      *rule = c->depth > kMaxLayerDepth ? kLayerRuleTooDeep
              : LayerLinksCycle()       ? kLayerRuleCycle
              : LayerLinksTooDeep()     ? kLayerRuleLongChain
                                        : kLayerRuleOk;
      if (*rule) {
        before.Restore();
        return 0;
      }
      if (swept) *rule = kLayerRuleSelfInstance;
      return 1;
    }
    default:
      return 0;
  }
  if (SweepSelfInstances()) *rule = kLayerRuleSelfInstance;
  return 1;
}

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
  if (l == CurrentLayer) return 0;
  const int choice = LayerOptionBox(l);
  if (choice == kLayerOptionCancel) return 0;
  int rule;
  const int changed = ApplyLayerOption(l, choice, &rule);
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
  char deep[40];
  snprintf(deep, sizeof deep, "more than %d levels deep.", kInstanceLevelLimit);
  const char* lines[] = {"Instances may NOT be chained", deep};
  const int cells[] = {5, 3, 7, 4};
  ErrorBox(38, 7, lines, cells, 2, 14, 6);
}

void DrawLayerList(int offset, int scroll, Dialog* d) {
  GraphText(d, kLayersList, 0, 0, -1, nullptr);
  int rows = 0;
  for (int i = 0; i < d->graphCount; ++i)
    if (d->graphs[i].id == kLayersList) rows = d->graphs[i].y2 - d->graphs[i].y1;
  const int current = ColourScheme.general_color, other = ColourScheme.view_text;
  Layer* l = FirstLayer;
  for (int i = 0; i < scroll && l; ++i) l = l->next;
  for (int row = 1; l && row <= rows; l = l->next, ++row) {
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
