/*
 * Keeps the scene's layer list and the object list inside each layer, along with the current layer
 * that new objects go to. Nodes live in a pool while layers come from the heap, so each must be
 * released by its own route. Removing an object takes two steps: FreeNodeRecord warns the
 * registered modules and frees the record, then UnlinkObjectNode frees the node and joins its
 * neighbours. FreeAllLayers skips the joining because whole lists go at once.
 */
#include "model/layer.h"

#include <cctype>
#include <cstring>
#include <new>

#include "base/text.h"
#include "model/hooks.h"
#include "model/object_pool.h"
#include "model/selection.h"

Layer* FirstLayer = nullptr;
Layer* CurrentLayer = nullptr;
int SelectedCount = 0;
int DefaultNoShadow = 0;
int DefaultSmooth = 0;

namespace {
constexpr int kMaxFreedHooks = 8;
ObjectFreedFn freedHooks[kMaxFreedHooks];
int freedHookCount = 0;
// Nodes come from a pool of their own: a load makes one per object.
ObjectPool nodePool{PoolBlockSize<ObjectNode>()};

// The node was built by placement new in a pool block, so its destructor is called by hand and the
// block goes back to the pool; delete must not be used on it.
void FreeNode(ObjectNode* n) {
  n->~ObjectNode();
  PoolGive(nodePool, n);
}
}  // namespace

int AddObjectFreedHook(ObjectFreedFn fn) {
  // Registering the same function again succeeds without using a slot, even when the table is
  // full.
  for (int i = 0; i < freedHookCount; ++i)
    if (freedHooks[i] == fn) return 1;
  if (freedHookCount >= kMaxFreedHooks) return 0;
  freedHooks[freedHookCount++] = fn;
  return 1;
}

void FreeNodeRecord(ObjectNode* n) {
  if (!n) return;
  // The hooks run while the record still exists, so they can compare or read the pointer they are
  // given.
  for (int i = 0; i < freedHookCount; ++i) freedHooks[i](n, n->data);
  FreeObjectRecord(n->data, n->kind);
  n->data = nullptr;
}

Layer* NewLayerAtHead() {
  Layer* l = new (std::nothrow) Layer;
  if (!l) return nullptr;
  l->next = FirstLayer;
  if (FirstLayer) FirstLayer->prev = l;
  FirstLayer = l;
  CurrentLayer = l;
  return l;
}

Layer* NewLayerAtTail() {
  Layer* l = new (std::nothrow) Layer;
  if (!l) return nullptr;
  if (!FirstLayer) {
    FirstLayer = l;
  } else {
    Layer* last = FirstLayer;
    while (last->next) last = last->next;
    last->next = l;
    l->prev = last;
  }
  CurrentLayer = l;
  return l;
}

int SelectLayerByName(const char* name) {
  if (!name) return 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (SameString(l->name, name)) {
      CurrentLayer = l;
      return 1;
    }
  }
  return 0;
}

int FindOrCreateLayer(char* name) {
  if (!name) return 0;
  if (SelectLayerByName(name)) return 1;
  Layer* l = NewLayerAtHead();
  if (!l) return 0;
  // The caller's string is cut only when it is longer than a layer name can hold; writing the
  // terminator into a shorter buffer would land past its end.
  if (strlen(name) > kLayerNameSize - 1) name[kLayerNameSize - 1] = '\0';
  // Reached only once the layer exists, so the caller's string is left uncut if memory runs out.
  CopyText(l->name, name);
  return 1;
}

namespace {
// Past this many clashes of one name the last text tried is taken (a drawing does not hold a
// thousand layers of one name; a hostile file must not make every name a long search).
constexpr int kMaxDistinctTries = 1000;
}  // namespace

std::string DistinctLayerName(std::string_view name,
                              const std::function<bool(const std::string&)>& taken) {
  constexpr size_t kMax = kLayerNameSize - 1;
  std::string candidate(name.substr(0, kMax));
  for (int k = 1; (candidate.empty() || taken(candidate)) && k < kMaxDistinctTries; ++k) {
    // Each try starts again from the original name, so suffixes do not pile up. With twelve
    // characters allowed, ABCDEFGHIJKL becomes ABCDEFGHIJ~1, and at the tenth try ABCDEFGHI~10.
    std::string suffix = "~" + std::to_string(k);
    candidate = std::string(name.substr(0, kMax - suffix.size())) + suffix;
  }
  return candidate;
}

std::string LayerNameKey(std::string_view name) {
  std::string key(name);
  // The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
  // 127 would give where char is signed.
  for (char& c : key) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return key;
}

int DeleteLayer(Layer* l) {
  if (!l) return 1;
  if (l->firstObject) return 0;
  if (!l->next && !l->prev) return 0;
  // Links to the layer are cleared before it is freed; otherwise they would dangle.
  for (Layer* o = FirstLayer; o; o = o->next)
    if (o->instanceOf == l) o->instanceOf = nullptr;
  // The layers below this one move up a level. In preorder they follow it directly, so the loop
  // ends at the first layer that is no deeper: deleting the first of depths 1, 2, 3, 1 leaves 1,
  // 2, 1.
  for (Layer* o = l->next; o && o->depth > l->depth; o = o->next) o->depth -= 1;
  Layer* p = l->prev;
  Layer* q = l->next;
  if (p) p->next = q;
  if (q) q->prev = p;
  if (l == FirstLayer) FirstLayer = q;
  // The current layer moves to the next one, or to the previous one at the tail, whichever layer
  // was current before.
  CurrentLayer = q ? q : p;
  delete l;
  return 1;
}

void FreeAllLayers() {
  Layer* l = FirstLayer;
  while (l) {
    Layer* nextLayer = l->next;
    ObjectNode* n = l->firstObject;
    while (n) {
      // The link is read before the node is freed.
      ObjectNode* nextNode = n->next;
      FreeNodeRecord(n);
      FreeNode(n);
      n = nextNode;
    }
    delete l;
    l = nextLayer;
  }
  FirstLayer = nullptr;
  CurrentLayer = nullptr;
  SelectedCount = 0;
}

ObjectNode* NewObjectNode(void* data, char kind) {
  // Both failure returns come before data is stored, so the record still belongs to the caller.
  if (!CurrentLayer) return nullptr;
  void* block = PoolTake(nodePool);
  if (!block) return nullptr;
  ObjectNode* n = new (block) ObjectNode;
  n->data = data;
  n->kind = static_cast<uint8_t>(kind);
  n->flags = static_cast<uint8_t>((DefaultSmooth ? OBJ_SMOOTH : 0) | (DefaultNoShadow ? OBJ_NO_SHADOW : 0));
  n->next = CurrentLayer->firstObject;
  if (n->next) n->next->prev = n;
  CurrentLayer->firstObject = n;
  ModelSetColor(MapColor(CurrentLayer->colour));
  return n;
}

void UnlinkObjectNode(ObjectNode* n, Layer* l) {
  if (!n) return;
  // The neighbours and the head test are taken first, since n may not be read after FreeNode. With
  // a null l the neighbours are still joined, but no list head is updated.
  ObjectNode* p = n->prev;
  ObjectNode* q = n->next;
  bool wasHead = l && l->firstObject == n;
  FreeNode(n);
  if (p) p->next = q;
  if (q) q->prev = p;
  if (wasHead) {
    l->firstObject = q;
    if (q) q->prev = nullptr;
  }
}

int LayerCount() {
  int c = 0;
  for (Layer* l = FirstLayer; l; l = l->next) ++c;
  return c;
}

Layer* LayerAt(int index) {
  if (index < 0) return nullptr;
  Layer* l = FirstLayer;
  while (l && index > 0) {
    l = l->next;
    --index;
  }
  return l;
}

int LayerIndex(const Layer* l) {
  int i = 0;
  for (Layer* o = FirstLayer; o; o = o->next, ++i)
    if (o == l) return i;
  return -1;
}

// Registered freed hooks stay in place; they are told of the objects freed here.
void ResetLayerState() {
  FreeAllLayers();
  FirstLayer = CurrentLayer = nullptr;
  SelectedCount = 0;
  DefaultNoShadow = 0;
  DefaultSmooth = 0;
}
