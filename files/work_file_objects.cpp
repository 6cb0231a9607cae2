// The objects section of the work file: every object of one layer, oldest first, each with
// its kind, texture name, flags and the sub-tagged fields of its record.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "files/work_file.h"
#include "files/work_file_fields.h"
#include "files/work_file_stream.h"
#include "model/layer.h"
#include "model/mesh.h"
#include "model/records.h"
#include "ui/console.h"

namespace {

// The counts that drive drawing loops are held to what the creators make (model/records.h). A
// primitive's segments are not limited: its creators take any count above 1 and the drawing
// bounds what it draws.

// An object's head as the writer writes it: kind, texture name, flags, then its kind data.
constexpr size_t kObjectHead = 2 + 1 + kTextureNameSize + 2 + 1;

#define FIELD(record, tag, type, name, ...) {tag, type, offsetof(record, name), __VA_ARGS__}

// The kind data of a polyline ahead of its points (sub-tag 10).
const WorkField kPolyFields[] = {
    FIELD(PolyObject, 1, WF_FIELD_INT, kind),
    FIELD(PolyObject, 2, WF_FIELD_VECTOR, pointA),
    FIELD(PolyObject, 3, WF_FIELD_VECTOR, pointB),
    FIELD(PolyObject, 4, WF_FIELD_DOUBLE, angle),
    FIELD(PolyObject, 5, WF_FIELD_BYTE, flags),
    FIELD(PolyObject, 6, WF_FIELD_INT, steps),
    // The counts of one byte come back unsigned: 0..255.
    FIELD(PolyObject, 7, WF_FIELD_SMALL, segsN),
    FIELD(PolyObject, 8, WF_FIELD_SMALL, segsM),
    FIELD(PolyObject, 9, WF_FIELD_INT, nPoints),
};

const WorkField kPrimitiveFields[] = {
    FIELD(PrimitiveRecord, 1, WF_FIELD_TEXT, fileName, kFileNameSize),
    FIELD(PrimitiveRecord, 2, WF_FIELD_INT, hfType),
    FIELD(PrimitiveRecord, 3, WF_FIELD_VECTOR, position),
    FIELD(PrimitiveRecord, 4, WF_FIELD_VECTOR, size),
    FIELD(PrimitiveRecord, 5, WF_FIELD_VECTOR, scale),
    FIELD(PrimitiveRecord, 6, WF_FIELD_VECTOR, rotate),
    FIELD(PrimitiveRecord, 7, WF_FIELD_INT, segments),
    FIELD(PrimitiveRecord, 8, WF_FIELD_INT, kind),
    FIELD(PrimitiveRecord, 9, WF_FIELD_DOUBLE, r1),
    FIELD(PrimitiveRecord, 10, WF_FIELD_DOUBLE, r2),
    FIELD(PrimitiveRecord, 11, WF_FIELD_DOUBLE, length),
    FIELD(PrimitiveRecord, 12, WF_FIELD_BYTE, flags),
};

const WorkField kLightFields[] = {
    FIELD(LightRecord, 1, WF_FIELD_BYTE, flags),
    FIELD(LightRecord, 2, WF_FIELD_VECTOR, position),
    FIELD(LightRecord, 3, WF_FIELD_VECTOR, colour),
    FIELD(LightRecord, 4, WF_FIELD_INT, coneSegments),
    FIELD(LightRecord, 5, WF_FIELD_INT, samples1),
    FIELD(LightRecord, 6, WF_FIELD_INT, samples2),
    FIELD(LightRecord, 7, WF_FIELD_DOUBLE, height),
    FIELD(LightRecord, 8, WF_FIELD_DOUBLE, width),
    FIELD(LightRecord, 9, WF_FIELD_INT, adaptive),
    FIELD(LightRecord, 10, WF_FIELD_VECTOR, pointAt),
    FIELD(LightRecord, 11, WF_FIELD_DOUBLE, radius),
    FIELD(LightRecord, 12, WF_FIELD_DOUBLE, falloff),
    FIELD(LightRecord, 13, WF_FIELD_INT, tightness),
};
#undef FIELD

int WritePolyData(const PolyObject& p) {
  if (!WriteWorkFields(&p, kPolyFields) || !WriteChar(10)) return 0;
  for (int i = 0; i < p.nPoints; ++i)
    if (!WriteVector(p.points[i])) return 0;
  return 1;
}

int WriteCorners(const Vector3* c, int n) {
  for (int i = 0; i < n; ++i)
    if (!WriteChar(i + 1) || !WriteVector(c[i])) return 0;
  return 1;
}

}  // namespace

int WriteObjects(Layer* l) {
  ObjectNode* last = l->firstObject;
  while (last && last->next) last = last->next;
  for (ObjectNode* n = last; n; n = n->prev) {
    // The head in one write, made in place in the write buffer when it has room: kind,
    // texture name (zero-filled after its end), flags and the kind data tag.
    unsigned char own[kObjectHead];
    unsigned char* head = WriteRoom(kObjectHead);
    if (!head) head = own;
    head[0] = 1;
    head[1] = n->kind;
    head[2] = 2;
    size_t nameLength = 0;
    while (nameLength < kTextureNameSize && n->texture[nameLength]) ++nameLength;
    memcpy(head + 3, n->texture, nameLength);
    memset(head + 3 + nameLength, 0, kTextureNameSize - nameLength);
    head[3 + kTextureNameSize] = 6;
    head[4 + kTextureNameSize] = n->flags;
    head[kObjectHead - 1] = WF_KIND_DATA;
    if (head != own)
      WriteHave += kObjectHead;
    else if (!WriteBytes(head, static_cast<int>(kObjectHead)))
      return 0;
    int ok = 1;
    switch (n->kind) {
      case KIND_POLYLINE:
        ok = WritePolyData(*static_cast<PolyObject*>(n->data));
        break;
      case KIND_TRIANGLE: {
        const TriangleRecord* t = static_cast<TriangleRecord*>(n->data);
        const Vector3 c[3] = {t->c0, t->c1, t->c2};
        ok = WriteCorners(c, 3);
        break;
      }
      case KIND_FACE: {
        const FaceRecord* f = static_cast<FaceRecord*>(n->data);
        const Vector3 c[4] = {f->c0, f->c1, f->c2, f->c3};
        ok = WriteCorners(c, 4);
        break;
      }
      case KIND_PRIMITIVE:
        ok = WriteWorkFields(n->data, kPrimitiveFields);
        break;
      case KIND_LIGHT:
        ok = WriteWorkFields(n->data, kLightFields);
        break;
      default:
        break;
    }
    if (!ok || !WriteChar(WF_KIND_END)) return 0;
  }
  return WriteChar(WF_OBJECTS_END);
}

// ---- reading ---------------------------------------------------------------------------

namespace {

// The records an objects section reads into: built once per section, so a field that an
// object leaves out keeps the value of the previous object of its kind.
struct ReadRecords {
  PolyObject poly;
  std::vector<Vector3> points;
  TriangleRecord triangle;
  FaceRecord face;
  PrimitiveRecord primitive;
  LightRecord light;
};

Vector3 FiniteVector(const Vector3& v, const Vector3& fallback) {
  if (IsFiniteVector(v)) return v;
  ++WorkLoad.repairedValues;
  return fallback;
}

int Within(int v, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  ++WorkLoad.repairedValues;
  return v < lo ? lo : hi;
}

// Kind data until 101 (true) or the end of the file (false).
bool ReadPolyData(ReadRecords& r) {
  PolyObject& p = r.poly;
  r.points.clear();
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return false;
    if (tag == WF_KIND_END) return true;
    if (tag != 10) {
      if (!ReadWorkField(&p, kPolyFields, tag)) ++WorkLoad.unknownSubtags;
      continue;
    }
    // The count bounds the loop; it can never ask for more points than the file holds.
    long count = p.nPoints;
    long fit = WorkFileBytesLeft() / 24;
    if (count < 0 || count > fit) {
      ++WorkLoad.repairedValues;
      count = count < 0 ? 0 : fit;
    }
    r.points.reserve(static_cast<size_t>(count));
    for (long i = 0; i < count && !WorkFileEnded; ++i) {
      Vector3 v = ReadVector();
      if (!WorkFileEnded) r.points.push_back(FiniteVector(v, Vector3()));
    }
  }
}

bool ReadCorners(Vector3* c, int n) {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return false;
    if (tag == WF_KIND_END) return true;
    if (tag >= 1 && tag <= n) {
      Vector3 v = ReadVector();
      c[tag - 1] = FiniteVector(v, Vector3());
    } else {
      ++WorkLoad.unknownSubtags;
    }
  }
}

// Whether a polyline of its kind can be drawn from its points (they are in place).
bool PolyUsable(const PolyObject& p) {
  switch (p.kind) {
    case POLY_PCUBE:
      return p.nPoints >= 8;
    case POLY_WEDGE:
      return p.nPoints >= 6;
    case POLY_PYRAMID:
      return p.nPoints >= 5;
    case POLY_MESH:
      return MeshGridValid(&p);
    default:
      return p.kind >= POLY_POLYLINE && p.kind <= POLY_WALL && p.nPoints >= 1;
  }
}

// Pushes a copy of p on CurrentLayer with the head's texture and flags; false after the message
// when memory runs out.
bool PushPoly(const PolyObject& p, const char* texture, int flags) {
  PolyObject* copy = ClonePolyObject(p);
  if (!copy) {
    CmdPrintf("\nNot enough memory for Polylines!");
    return false;
  }
  ObjectNode* node = NewObjectNode(copy, KIND_POLYLINE);
  if (!node) {
    FreeObjectRecord(copy, KIND_POLYLINE);
    CmdPrintf("\nOut of Memory");
    return false;
  }
  if (texture[0]) memcpy(node->texture, texture, kTextureNameSize);
  node->flags = static_cast<uint8_t>(flags);
  return true;
}

// Adds a polyline just read to CurrentLayer, its counts held to what the creators make.
bool AddPoly(PolyObject p, std::vector<Vector3>& points, const char* texture, int flags) {
  p.points = points.data();
  p.nPoints = static_cast<int>(points.size());
  if (!PolyUsable(p)) return false;
  if (p.steps > kMaxPolySteps) p.steps = kMaxPolySteps, ++WorkLoad.repairedValues;
  if (p.kind == POLY_MESH) {
    if (!MeshStorable(&p)) {
      // Wider than a stored mesh holds: tiles that save as they stand.
      ++WorkLoad.repairedValues;
      return ForEachMeshTile(p, [&](const PolyObject& t) { return PushPoly(t, texture, flags); });
    }
  } else {
    p.segsN = Within(p.segsN, 0, kMaxMeshCount);
    p.segsM = Within(p.segsM, 0, kMaxMeshCount);
  }
  return PushPoly(p, texture, flags);
}

// Adds the record just read to CurrentLayer; false when it cannot be used.
bool AddObject(ReadRecords& r, int kind, const char* texture, int flags) {
  void* copy = nullptr;
  switch (kind) {
    case KIND_POLYLINE:
      return AddPoly(r.poly, r.points, texture, flags);
    case KIND_TRIANGLE:
      copy = CloneObjectRecord(&r.triangle, kind);
      break;
    case KIND_FACE:
      copy = CloneObjectRecord(&r.face, kind);
      break;
    case KIND_PRIMITIVE: {
      const PrimitiveRecord& p = r.primitive;
      if (p.kind < PRIM_SPHERE || p.kind > PRIM_HEIGHTFIELD) return false;
      copy = CloneObjectRecord(&p, kind);
      if (copy) {
        PrimitiveRecord* made = static_cast<PrimitiveRecord*>(copy);
        made->segments = Within(made->segments, 1, INT_MAX);
      }
      break;
    }
    case KIND_LIGHT: {
      LightRecord p = r.light;
      p.coneSegments = Within(p.coneSegments, 1, kMaxLightConeSegments);
      p.samples1 = Within(p.samples1, 0, kMaxLightSamples);
      p.samples2 = Within(p.samples2, 0, kMaxLightSamples);
      copy = CloneObjectRecord(&p, kind);
      break;
    }
    default:
      return false;
  }
  if (!copy) {
    CmdPrintf("\nOut of Memory");
    return false;
  }
  ObjectNode* node = NewObjectNode(copy, static_cast<char>(kind));
  if (!node) {
    FreeObjectRecord(copy, kind);
    CmdPrintf("\nOut of Memory");
    return false;
  }
  if (texture[0]) memcpy(node->texture, texture, kTextureNameSize);
  node->flags = static_cast<uint8_t>(flags);
  return true;
}

}  // namespace

int ReadObjects() {
  // Objects before any layer (a damaged file) go to a layer of their own.
  if (!CurrentLayer && !NewLayerAtTail()) {
    CmdPrintf("\nOut of Memory for Layers!");
    return 0;
  }
  ReadRecords records;
  int kind = 0;
  int flags = 0;
  char texture[kTextureNameSize] = {};
  for (;;) {
    int tag;
    if (const unsigned char* h = WorkFilePeek(kObjectHead); h && h[0] == 1 && h[2] == 2 &&
                                                            h[3 + kTextureNameSize] == 6 &&
                                                            h[kObjectHead - 1] == WF_KIND_DATA) {
      kind = h[1];
      memcpy(texture, h + 3, kTextureNameSize);
      texture[kTextureNameSize - 1] = '\0';
      flags = h[4 + kTextureNameSize] & (OBJ_NO_SHADOW | OBJ_SMOOTH);
      WorkFileSkip(kObjectHead);  // the kind data tag with it
      tag = WF_KIND_DATA;
    } else {
      tag = ReadByte();
      if (WorkFileEnded) return 0;
    }
    switch (tag) {
      case WF_OBJECTS_END:
        return 1;
      case 1:
        kind = ReadByte();
        break;
      case 2:
        ReadBytes(texture, kTextureNameSize);
        texture[kTextureNameSize - 1] = '\0';
        break;
      case 6:
        flags = ReadByte() & (OBJ_NO_SHADOW | OBJ_SMOOTH);
        break;
      case 3:
      case 4:
      case 5:
        ReadVector();
        break;
      case WF_KIND_DATA: {
        bool whole = false;
        switch (kind) {
          case KIND_POLYLINE:
            whole = ReadPolyData(records);
            break;
          case KIND_TRIANGLE: {
            Vector3 c[3] = {records.triangle.c0, records.triangle.c1, records.triangle.c2};
            whole = ReadCorners(c, 3);
            records.triangle = {c[0], c[1], c[2]};
            break;
          }
          case KIND_FACE: {
            Vector3 c[4] = {records.face.c0, records.face.c1, records.face.c2, records.face.c3};
            whole = ReadCorners(c, 4);
            records.face = {c[0], c[1], c[2], c[3]};
            break;
          }
          case KIND_PRIMITIVE:
            whole = ReadWorkFields(&records.primitive, kPrimitiveFields, WF_KIND_END);
            break;
          case KIND_LIGHT:
            whole = ReadWorkFields(&records.light, kLightFields, WF_KIND_END);
            break;
          default:
            // Without its kind nothing after this point can be told apart: stop here.
            CmdPrintf("\nWarning: unknown object kind %d, the rest of the file is skipped", kind);
            WorkLoad.stoppedAt = 1;
            return 0;
        }
        if (!whole) return 0;  // cut inside the object: it is left out
        if (!AddObject(records, kind, texture, flags)) ++WorkLoad.droppedObjects;
        break;
      }
      default:
        ++WorkLoad.unknownSubtags;
        break;
    }
  }
}

int AddWorkFileObject(int kind, const void* record, const Vector3* points, int nPoints,
                      const char* texture, int flags) {
  ReadRecords r;
  switch (kind) {
    case KIND_POLYLINE:
      r.poly = *static_cast<const PolyObject*>(record);
      r.points.assign(points, points + nPoints);
      break;
    case KIND_TRIANGLE: r.triangle = *static_cast<const TriangleRecord*>(record); break;
    case KIND_FACE: r.face = *static_cast<const FaceRecord*>(record); break;
    case KIND_PRIMITIVE: r.primitive = *static_cast<const PrimitiveRecord*>(record); break;
    case KIND_LIGHT: r.light = *static_cast<const LightRecord*>(record); break;
    default: return 0;
  }
  return AddObject(r, kind, texture, flags) ? 1 : 0;
}
