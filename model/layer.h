// The scene: a doubly linked list of layers in preorder (with depths), each holding a doubly
// linked list of object nodes, newest first. Every walk goes through these lists directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/records.h"
#include "model/vector3.h"

enum ObjectKind : int {
  KIND_POLYLINE = 1,   // PolyObject
  KIND_TRIANGLE = 2,   // TriangleRecord
  KIND_FACE = 3,       // FaceRecord
  KIND_PRIMITIVE = 4,  // PrimitiveRecord
  KIND_LIGHT = 5,      // LightRecord
};
constexpr int kObjectKindCount = 5;

// ObjectFlags bits of a node.
enum : uint8_t { OBJ_NO_SHADOW = 0x01, OBJ_SMOOTH = 0x02 };

enum CsgKind : int { CSG_UNION = 1, CSG_MERGE = 2, CSG_INTERSECTION = 3, CSG_DIFFERENCE = 4 };

// The deepest a layer may nest (its depth); the work-file reader clamps deeper ones.
constexpr int kMaxLayerDepth = 49;
// An instance link is kept only while fewer instance levels than this lie below the layer it
// points to (through that layer's own links and those of its sub-layers); the work-file
// reader drops the others.
constexpr int kInstanceLevelLimit = 49;

struct ObjectNode {
  char texture[kTextureNameSize] = {};  // empty: the layer's texture
  ObjectNode* prev = nullptr;           // towards the head (newer)
  ObjectNode* next = nullptr;           // towards the tail (older)
  void* data = nullptr;                 // owned record of the kind below
  uint8_t selected = 0;
  uint8_t kind = 0;   // ObjectKind
  uint8_t flags = 0;  // ObjectFlags
};

struct Layer {
  char name[kLayerNameSize] = "Untitled";
  char texture[kTextureNameSize] = {};
  Vector3 translate;
  Vector3 scale = Vector3(1, 1, 1);
  Vector3 rotate;  // degrees
  Vector3 textureTranslate;
  Vector3 textureScale = Vector3(1, 1, 1);
  Vector3 textureRotate;
  Layer* next = nullptr;
  Layer* instanceOf = nullptr;  // a block layer drawn inside this one
  Layer* prev = nullptr;
  ObjectNode* firstObject = nullptr;
  int32_t csg = CSG_UNION;
  int32_t colour = 15;
  int32_t visible = 1;  // any non-zero value is visible (older files store 128)
  int32_t depth = 0;
  int32_t rotateXYZ = 0;  // 1: x, y, z; 0: x, z, y
};

extern Layer* FirstLayer;
extern Layer* CurrentLayer;
extern int SelectedCount;
extern int DefaultNoShadow;
extern int DefaultSmooth;
// Frees every layer and puts the layer globals back to their start values.
void ResetLayerState();

// A new layer with the defaults, linked before the old head; it becomes FirstLayer and
// CurrentLayer. Null when memory runs out (nothing changes).
Layer* NewLayerAtHead();
// The same layer appended after the last one and made current (and first in an empty list).
Layer* NewLayerAtTail();
// Makes the first layer named name (ignoring case) current: 1, or 0 when none matches.
int SelectLayerByName(const char* name);
// SelectLayerByName, else a new head layer named with the first 12 characters of name; a
// longer caller string is cut to 12 characters as well. 1 done, 0 when memory runs out.
int FindOrCreateLayer(char* name);
// name cut to what a layer name holds. When taken says that text is in use (or it is empty),
// the first of "~1", "~2", ... "~999" put in place of its last characters that is not in use
// (the last tried when all are). The readers, MERGE and the DXF export name their layers
// through this, so no two layers share a name.
std::string DistinctLayerName(std::string_view name,
                              const std::function<bool(const std::string&)>& taken);
// name upper-cased: the key of a set or map of layer names, which compare ignoring case.
std::string LayerNameKey(std::string_view name);
// 1 deleted (also for null), 0 refused: the layer holds objects or is the only layer.
int DeleteLayer(Layer* l);
// Frees every layer, node, record and point array; the list ends empty, SelectedCount 0.
void FreeAllLayers();
// Pushes a node for data at the head of CurrentLayer and sets the drawing colour to the
// layer's. Null when memory runs out or there is no current layer (the caller keeps data).
ObjectNode* NewObjectNode(void* data, char kind);
// Frees the node (not its record) and unlinks it from l's list.
void UnlinkObjectNode(ObjectNode* n, Layer* l);

// Number of layers in the list; the layer at 0-based index i (null past the end); the index
// of l (-1 when l is not in the list).
int LayerCount();
Layer* LayerAt(int index);
int LayerIndex(const Layer* l);

// Modules that keep a pointer to an object (the object being edited, a picked path) register
// a function here; it is called whenever a node's record is about to be freed (erase, explode,
// freeing all layers) so they can forget it. Up to 8; returns 0 when full.
typedef void (*ObjectFreedFn)(ObjectNode* n, void* data);
int AddObjectFreedHook(ObjectFreedFn fn);
// Tells the registered modules, then frees n's record (not the node).
void FreeNodeRecord(ObjectNode* n);
