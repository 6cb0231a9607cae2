// The objects section of the work file: every object of one layer, oldest first, each with
// its kind, texture name, flags and the sub-tagged fields of its record.
#include <cmath>
#include <cstring>
#include <vector>

#include "files/work_file.h"
#include "model/layer.h"
#include "model/records.h"
#include "ui/console.h"

namespace {

// Limits of the counts that drive drawing loops, beyond anything the creators make.
constexpr int kMaxSegments = 1000;
constexpr int kMaxSteps = 1000;

int WritePolyData(const PolyObject& p) {
  if (!(WriteChar(1) && WriteInt(p.kind) && WriteChar(2) && WriteVector(p.pointA) && WriteChar(3) &&
        WriteVector(p.pointB) && WriteChar(4) && WriteDouble(p.angle) && WriteChar(5) &&
        WriteChar(p.flags) && WriteChar(6) && WriteInt(p.steps) && WriteChar(7) &&
        WriteChar(p.segsN) && WriteChar(8) && WriteChar(p.segsM) && WriteChar(9) &&
        WriteInt(p.nPoints) && WriteChar(10)))
    return 0;
  for (int i = 0; i < p.nPoints; ++i)
    if (!WriteVector(p.points[i])) return 0;
  return 1;
}

int WritePrimitiveData(const PrimitiveRecord& r) {
  return WriteChar(1) && WriteText(r.fileName, kFileNameSize) && WriteChar(2) &&
         WriteInt(r.hfType) && WriteChar(3) && WriteVector(r.position) && WriteChar(4) &&
         WriteVector(r.size) && WriteChar(5) && WriteVector(r.scale) && WriteChar(6) &&
         WriteVector(r.rotate) && WriteChar(7) && WriteInt(r.segments) && WriteChar(8) &&
         WriteInt(r.kind) && WriteChar(9) && WriteDouble(r.r1) && WriteChar(10) &&
         WriteDouble(r.r2) && WriteChar(11) && WriteDouble(r.length) && WriteChar(12) &&
         WriteChar(r.flags);
}

int WriteLightData(const LightRecord& r) {
  return WriteChar(1) && WriteChar(r.flags) && WriteChar(2) && WriteVector(r.position) &&
         WriteChar(3) && WriteVector(r.colour) && WriteChar(4) && WriteInt(r.coneSegments) &&
         WriteChar(5) && WriteInt(r.samples1) && WriteChar(6) && WriteInt(r.samples2) &&
         WriteChar(7) && WriteDouble(r.height) && WriteChar(8) && WriteDouble(r.width) &&
         WriteChar(9) && WriteInt(r.adaptive) && WriteChar(10) && WriteVector(r.pointAt) &&
         WriteChar(11) && WriteDouble(r.radius) && WriteChar(12) && WriteDouble(r.falloff) &&
         WriteChar(13) && WriteInt(r.tightness);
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
    if (!(WriteChar(1) && WriteChar(n->kind) && WriteChar(2) &&
          WriteText(n->texture, kTextureNameSize) && WriteChar(6) && WriteChar(n->flags) &&
          WriteChar(WF_KIND_DATA)))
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
        ok = WritePrimitiveData(*static_cast<PrimitiveRecord*>(n->data));
        break;
      case KIND_LIGHT:
        ok = WriteLightData(*static_cast<LightRecord*>(n->data));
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

double Finite(double v, double fallback) {
  if (std::isfinite(v)) return v;
  ++WorkLoad.repairedValues;
  return fallback;
}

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
    switch (tag) {
      case WF_KIND_END:
        return true;
      case 1:
        p.kind = ReadInt();
        break;
      case 2:
        p.pointA = FiniteVector(ReadVector(), p.pointA);
        break;
      case 3:
        p.pointB = FiniteVector(ReadVector(), p.pointB);
        break;
      case 4:
        p.angle = Finite(ReadDouble(), p.angle);
        break;
      case 5:
        p.flags = static_cast<uint8_t>(ReadByte());
        break;
      case 6:
        p.steps = ReadInt();
        break;
      // The counts of one byte come back unsigned: 0..255.
      case 7:
        p.segsN = ReadByte();
        break;
      case 8:
        p.segsM = ReadByte();
        break;
      case 9:
        p.nPoints = ReadInt();
        break;
      case 10: {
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
        break;
      }
      default:
        ++WorkLoad.unknownSubtags;
        break;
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

bool ReadPrimitiveData(PrimitiveRecord& p) {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return false;
    switch (tag) {
      case WF_KIND_END:
        return true;
      case 1: {
        char name[kFileNameSize] = {};
        ReadBytes(name, kFileNameSize);
        name[kFileNameSize - 1] = '\0';
        memcpy(p.fileName, name, sizeof name);
        break;
      }
      case 2:
        p.hfType = ReadInt();
        break;
      case 3:
        p.position = FiniteVector(ReadVector(), p.position);
        break;
      case 4:
        p.size = FiniteVector(ReadVector(), p.size);
        break;
      case 5:
        p.scale = FiniteVector(ReadVector(), p.scale);
        break;
      case 6:
        p.rotate = FiniteVector(ReadVector(), p.rotate);
        break;
      case 7:
        p.segments = ReadInt();
        break;
      case 8:
        p.kind = ReadInt();
        break;
      case 9:
        p.r1 = Finite(ReadDouble(), p.r1);
        break;
      case 10:
        p.r2 = Finite(ReadDouble(), p.r2);
        break;
      case 11:
        p.length = Finite(ReadDouble(), p.length);
        break;
      case 12:
        p.flags = static_cast<uint8_t>(ReadByte());
        break;
      default:
        ++WorkLoad.unknownSubtags;
        break;
    }
  }
}

bool ReadLightData(LightRecord& p) {
  for (;;) {
    int tag = ReadByte();
    if (WorkFileEnded) return false;
    switch (tag) {
      case WF_KIND_END:
        return true;
      case 1:
        p.flags = static_cast<uint8_t>(ReadByte());
        break;
      case 2:
        p.position = FiniteVector(ReadVector(), p.position);
        break;
      case 3:
        p.colour = FiniteVector(ReadVector(), p.colour);
        break;
      case 4:
        p.coneSegments = ReadInt();
        break;
      case 5:
        p.samples1 = ReadInt();
        break;
      case 6:
        p.samples2 = ReadInt();
        break;
      case 7:
        p.height = Finite(ReadDouble(), p.height);
        break;
      case 8:
        p.width = Finite(ReadDouble(), p.width);
        break;
      case 9:
        p.adaptive = ReadInt();
        break;
      case 10:
        p.pointAt = FiniteVector(ReadVector(), p.pointAt);
        break;
      case 11:
        p.radius = Finite(ReadDouble(), p.radius);
        break;
      case 12:
        p.falloff = Finite(ReadDouble(), p.falloff);
        break;
      case 13:
        p.tightness = ReadInt();
        break;
      default:
        ++WorkLoad.unknownSubtags;
        break;
    }
  }
}

// The number of points a polyline kind needs; 0 when the kind is unknown.
bool PolyUsable(const PolyObject& p, int nPoints) {
  switch (p.kind) {
    case POLY_PCUBE:
      return nPoints >= 8;
    case POLY_WEDGE:
      return nPoints >= 6;
    case POLY_PYRAMID:
      return nPoints >= 5;
    case POLY_MESH:
      return nPoints >= (p.segsN + 1) * (p.segsM + 1);
    default:
      return p.kind >= POLY_POLYLINE && p.kind <= POLY_WALL && nPoints >= 1;
  }
}

// Adds the record just read to CurrentLayer; false when it cannot be used.
bool AddObject(ReadRecords& r, int kind, const char* texture, int flags) {
  void* copy = nullptr;
  switch (kind) {
    case KIND_POLYLINE: {
      PolyObject p = r.poly;
      int n = static_cast<int>(r.points.size());
      if (!PolyUsable(p, n)) return false;
      if (p.steps > kMaxSteps) p.steps = kMaxSteps, ++WorkLoad.repairedValues;
      p.points = r.points.data();
      p.nPoints = n;
      copy = ClonePolyObject(p);
      break;
    }
    case KIND_TRIANGLE:
      copy = CloneObjectRecord(&r.triangle, kind);
      break;
    case KIND_FACE:
      copy = CloneObjectRecord(&r.face, kind);
      break;
    case KIND_PRIMITIVE: {
      PrimitiveRecord p = r.primitive;
      if (p.kind < PRIM_SPHERE || p.kind > PRIM_HEIGHTFIELD) return false;
      p.segments = Within(p.segments, 1, kMaxSegments);
      copy = CloneObjectRecord(&p, kind);
      break;
    }
    case KIND_LIGHT: {
      LightRecord p = r.light;
      p.coneSegments = Within(p.coneSegments, 1, kMaxSegments);
      p.samples1 = Within(p.samples1, 1, kMaxSegments);
      p.samples2 = Within(p.samples2, 1, kMaxSegments);
      copy = CloneObjectRecord(&p, kind);
      break;
    }
    default:
      return false;
  }
  if (!copy) {
    CmdPrintf(kind == KIND_POLYLINE ? "\nNot enough memory for Polylines!" : "\nOut of Memory");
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
    int tag = ReadByte();
    if (WorkFileEnded) return 0;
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
            whole = ReadPrimitiveData(records.primitive);
            break;
          case KIND_LIGHT:
            whole = ReadLightData(records.light);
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
