// The entities of the DXF reader: 3DFACE entities, and polylines with their vertices, which
// come in as polylines, polygon meshes (tiled when wider than a stored mesh) and the faces of
// polyface meshes. ENTITIES and BLOCKS are read alike.
#include <string_view>
#include <vector>

#include "files/dxf_import_internal.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/mesh.h"
#include "model/records.h"

namespace {

void SelectEntityLayer(DxfImport& d) {
  std::string_view name = Trimmed(d.value);
  if (!d.lastName.empty() && name == d.lastName && d.lastLayer) {
    CurrentLayer = d.lastLayer;
    return;
  }
  // Only a name of this file's table or of the drawing selects a layer.
  std::string key = Upper(name);
  auto mine = d.layers.find(key);
  auto theirs = d.drawing.find(key);
  if (mine != d.layers.end())
    CurrentLayer = mine->second;
  else if (theirs != d.drawing.end())
    CurrentLayer = theirs->second;
  else
    return;
  d.lastName = name;
  d.lastLayer = CurrentLayer;
}

ObjectNode* NewFace(const Vector3* c) {
  return Hooks.newFaceObject ? Hooks.newFaceObject(c) : PlainNewFaceObject(c);
}
ObjectNode* NewTriangle(const Vector3* c) {
  return Hooks.newTriangleObject ? Hooks.newTriangleObject(c) : PlainNewTriangleObject(c);
}

// Sets coordinate 10..33 style groups: digit d (0..3) of corner, axis by the tens.
bool SetCorner(DxfImport& d, Vector3* corners, int count, bool* ok) {
  int axis = d.code / 10 - 1, corner = d.code % 10;
  if (d.code < 10 || d.code > 39 || corner >= count) return false;
  double v = d.Real(ok);
  (axis == 0 ? corners[corner].x : axis == 1 ? corners[corner].y : corners[corner].z) = v;
  return true;
}

void ReadDxf3DFace(DxfImport& d) {
  Vector3 c[4];
  bool ok = true, ended = false;
  int coordinates = 0;  // bit per corner group 10..33 read
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      ended = true;
      break;
    }
    if (d.code == 8)
      SelectEntityLayer(d);
    else if (SetCorner(d, c, 4, &ok))
      coordinates |= 1 << ((d.code / 10 - 1) * 4 + d.code % 10);
  }
  // A triangle may leave out its fourth corner: it repeats the third, as the export writes it.
  constexpr int kFourthCorner = 0x888;
  if (!(coordinates & kFourthCorner)) c[3] = c[2];
  if (!ended) {
    // At the end of the file a face counts only with all its coordinates.
    d.cutOff = true;
    if (coordinates != 0xFFF && coordinates != (0xFFF & ~kFourthCorner)) return;
  }
  if (!ok) {
    ++d.skips.badNumbers;
    return;
  }
  if (!NewFace(c)) {
    ++d.skips.outOfMemory;
    return;
  }
  ImportProgress();
}

// The vertices of a polyline are collected here before its object is made.
struct PolylineRead {
  PolyObject poly;
  int flags = 0;
  int rows = 0, columns = 0;  // 71 and 72 of a mesh
  std::vector<Vector3> points;
  bool badNumber = false;
};

void ReadDxfVertex(DxfImport& d, PolylineRead& p, Vector3& at) {
  int flags = 0, index[4] = {0, 0, 0, 0};
  bool has74 = false, ok = true;
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      break;
    }
    bool intOk = true;
    switch (d.code) {
      case 10:
        at.x = d.Real(&ok);
        break;
      case 20:
        at.y = d.Real(&ok);
        break;
      case 30:
        at.z = d.Real(&ok);
        break;
      case 70:
        flags = static_cast<int>(d.Int(&intOk));
        break;
      case 71:
      case 72:
      case 73:
      case 74: {
        long v = d.Int(&intOk);
        if (!intOk) v = 0;
        index[d.code - 71] = static_cast<int>(v < 0 ? -v : v);
        if (d.code == 74) has74 = true;
        break;
      }
      default:
        break;
    }
  }
  if (!ok) {
    p.badNumber = true;
    return;
  }
  bool polyface = p.flags & 64;
  if (!polyface) {
    // A spline-fit polyline holds its control frame (vertex flag 16) and the points its writer
    // fitted to it (flag 8). The program draws its own spline from the frame, so the fitted
    // points are left out: kept, they would pull the curve into a zig-zag between the two.
    // Every vertex of any other polyline is kept.
    if ((p.flags & 4) && (flags & 8)) return;
    p.points.push_back(at);
    return;
  }
  if (flags & 64) {
    p.points.push_back(at);
    return;
  }
  // A face record: indices count from 1; a 0 in the fourth place means a triangle.
  int n = has74 && index[3] != 0 ? 4 : 3;
  Vector3 c[4];
  for (int i = 0; i < n; ++i) {
    if (index[i] < 1 || index[i] > static_cast<int>(p.points.size())) {
      ++d.skips.badFaces;
      return;
    }
    c[i] = p.points[index[i] - 1];
  }
  if (!(n == 4 ? NewFace(c) : NewTriangle(c))) {
    ++d.skips.outOfMemory;
    return;
  }
  ImportProgress();
}

// Adds a copy of poly to the current layer.
void AddDxfPolyline(DxfImport& d, const PolyObject& poly) {
  PolyObject* copy = ClonePolyObject(poly);
  if (!copy || !NewObjectNode(copy, KIND_POLYLINE)) {
    FreeObjectRecord(copy, KIND_POLYLINE);
    ++d.skips.outOfMemory;
    return;
  }
  ImportProgress();
}

// A mesh wider than a stored mesh holds comes in as tiles that share their border lines.
void AddDxfMesh(DxfImport& d, PolylineRead& p) {
  p.poly.segsN = p.rows - 1;
  p.poly.segsM = p.columns - 1;
  p.poly.points = p.points.data();
  p.poly.nPoints = static_cast<int>(p.points.size());
  ForEachMeshTile(p.poly, [&d](const PolyObject& tile) {
    AddDxfPolyline(d, tile);
    return true;
  });
}

void ReadDxfPolyline(DxfImport& d) {
  PolylineRead p;
  p.poly.kind = POLY_POLYLINE;
  p.poly.steps = 8;
  while (d.Next()) {
    if (d.code == 0) {
      d.Unread();
      break;
    }
    bool ok = true;
    long v = 0;
    switch (d.code) {
      case 8:
        SelectEntityLayer(d);
        break;
      case 70:
        v = d.Int(&ok);
        if (!ok) break;
        p.flags = static_cast<int>(v);
        if (v & 1) p.poly.flags |= POLY_CLOSED | POLY_N_CLOSED;
        if (v & 4) p.poly.flags |= POLY_SPLINE;
        if (v & 8) p.poly.kind = POLY_POLYLINE;
        if (v & 16) p.poly.kind = POLY_MESH;
        if (v & 32) p.poly.flags |= POLY_M_CLOSED;
        break;
      case 71:
        v = d.Int(&ok);
        if (ok) p.rows = static_cast<int>(v);
        break;
      case 72:
        v = d.Int(&ok);
        if (ok) p.columns = static_cast<int>(v);
        break;
      default:
        break;
    }
  }
  Vector3 at;
  bool ended = false;
  while (d.Next()) {
    if (d.Is(0, "VERTEX")) {
      ReadDxfVertex(d, p, at);
    } else if (d.Is(0, "SEQEND")) {
      ended = true;
      break;
    } else if (d.code == 0) {
      d.Unread();  // no SEQEND: the next entity ends the polyline
      ended = true;
      break;
    }
  }
  if (!ended) d.cutOff = true;
  if (p.badNumber) ++d.skips.badNumbers;
  if (p.flags & 64 || p.points.size() < 2) return;
  if (p.poly.kind == POLY_MESH) {
    long long need = static_cast<long long>(p.rows) * p.columns;
    if (p.rows < 2 || p.columns < 2 || need != static_cast<long long>(p.points.size())) {
      ++d.skips.badMeshes;
      return;
    }
    AddDxfMesh(d, p);
    return;
  }
  p.poly.points = p.points.data();
  p.poly.nPoints = static_cast<int>(p.points.size());
  AddDxfPolyline(d, p.poly);
}

}  // namespace

void ReadDxfEntities(DxfImport& d) {
  while (d.Next()) {
    if (d.Is(0, "ENDSEC")) return;
    if (d.Is(0, "3DFACE"))
      ReadDxf3DFace(d);
    else if (d.Is(0, "POLYLINE"))
      ReadDxfPolyline(d);
  }
}
