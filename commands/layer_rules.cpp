#include "commands/layer_rules.h"

#include <unordered_map>
#include <vector>

#include "model/layer.h"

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

}  // namespace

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
