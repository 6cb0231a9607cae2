// The unions of triangles in the scene file: the spool of a polyline object's surfaces and
// the loose triangle and face objects of a layer.
#include "files/pov_polyline.h"

#include <cstdlib>
#include <vector>

#include "files/pov_export.h"
#include "files/texture.h"
#include "model/hooks.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/console.h"

// Turns polyline objects and loose triangles and faces into unions of triangle statements in the
// scene text. A polyline object either goes to a native writer or is drawn with FaceOutMode set to
// FACE_POV, so that its surfaces collect in the global spool, which is then written out and
// emptied. Loose objects skip the spool: one pass over the layer gathers them, a second writes
// them. Both routes share the same statement writer and vertex normal index, and differ in who
// owns a triangle when normals are averaged.
PovTriangleRecord* TriangleArray = nullptr;
int SpooledTriangleCount = 0;
int SpoolLostCount = 0;
void (*PovWritePipe)(const PolyObject* p) = nullptr;
void (*PovWriteWall)(const PolyObject* p) = nullptr;
void (*PovWriteBicubicMesh)(const PolyObject* p) = nullptr;

namespace {

// Records allocated in TriangleArray, of which the first SpooledTriangleCount are in use. It must
// change together with the array pointer, since SpoolPovTriangle grows the array only when the two
// counts meet.
int spoolCapacity = 0;

// The corners of one statement; normals null writes a flat `triangle`.
void WriteTriangleText(const PovTriangleRecord& t, const Vector3* normals) {
  // Either form leaves its closing brace unwritten, so that the caller can still append texture or
  // no_shadow inside the statement and must then close it.
  auto n = PovNumber;
  if (normals) {
    PovIndent();
    PovPrintf("    smooth_triangle {<%g, %g, %g>, <%g, %g, %g>,", n(t.a.x), n(t.a.y), n(t.a.z),
              n(normals[0].x), n(normals[0].y), n(normals[0].z));
    PovIndent();
    PovPrintf("                     <%g, %g, %g>, <%g, %g, %g>,", n(t.b.x), n(t.b.y), n(t.b.z),
              n(normals[1].x), n(normals[1].y), n(normals[1].z));
    PovIndent();
    PovPrintf("                     <%g, %g, %g>, <%g, %g, %g> ", n(t.c.x), n(t.c.y), n(t.c.z),
              n(normals[2].x), n(normals[2].y), n(normals[2].z));
  } else {
    PovIndent();
    PovPrintf("    triangle {<%g, %g, %g>, <%g, %g, %g>, <%g, %g, %g> ", n(t.a.x), n(t.a.y),
              n(t.a.z), n(t.b.x), n(t.b.y), n(t.b.z), n(t.c.x), n(t.c.y), n(t.c.z));
  }
}

// The three vertex normals of triangle t (owner in ix) into out.
void VertexNormals(const VertexNormalIndex& ix, const PovTriangleRecord& t, int owner,
                   Vector3 out[3]) {
  // The triangle's own face normal goes along with each of the three lookups, next to the owner
  // that tells the index whose triangle is asking.
  const Vector3 own = FaceNormal(t);
  out[0] = AveragedVertexNormal(ix, t.a, owner, own);
  out[1] = AveragedVertexNormal(ix, t.b, owner, own);
  out[2] = AveragedVertexNormal(ix, t.c, owner, own);
}

// The identifier of the node's own texture, or null when it has none the scene declares.
const char* OwnTexture(const ObjectNode* node) {
  return node->texture[0] ? PovTextureReference(node->texture) : nullptr;
}

struct PolyUnion {
  int kind;
  const char* comment;  // after "union {"
  const char* name;     // on the console
};
// A polyline kind without a row here is not written at all: PovWritePolyObject returns before it
// opens a union.
const PolyUnion kPolyUnions[] = {
    {POLY_EXTRUDE, " // Extrusion", "Extrusion"},
    {POLY_REVOLUTION, " // Surface of Revolution", "Revolution"},
    {POLY_CONE_SWEEP, " // Cone Sweep", "Cone_Sweep"},
    {POLY_MESH, " // Poly_Mesh", "Poly_Mesh"},
    {POLY_PCUBE, " // Poly_Cube", "Poly_Cube"},
    {POLY_WEDGE, " // Poly_Wedge", "Poly_Wedge"},
    {POLY_PYRAMID, " // Poly_Pyramid", "Poly_Pyramid"},
    {POLY_PIPE, " // Poly_Pipe", "Poly_Pipe"},
    {POLY_WALL, " // Poly_Wall", "Poly_Wall"},
};

// The loose objects of one kind of a layer as triangles: each object gives one triangle
// (a face two) with its node; smooth objects own their triangles in the means.
struct LooseTriangles {
  // The three vectors run in parallel: entry i of each describes the same triangle, so they must
  // be appended to together.
  std::vector<PovTriangleRecord> triangles;
  std::vector<const ObjectNode*> nodes;
  std::vector<int> owners;
  bool anySmooth = false;
};

LooseTriangles GatherLoose(Layer* layer, int kind) {
  LooseTriangles all;
  // Counts every node of the layer, also those of other kinds, so each object has its own number.
  // A smooth face at the third place gives both its triangles owner 2; a flat object gives -1.
  int ordinal = 0;
  for (ObjectNode* n = layer->firstObject; n; n = n->next, ++ordinal) {
    if (n->kind != kind || !n->data) continue;
    const int owner = (n->flags & OBJ_SMOOTH) ? ordinal : -1;
    all.anySmooth = all.anySmooth || owner >= 0;
    auto add = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
      all.triangles.push_back({a, b, c});
      all.nodes.push_back(n);
      all.owners.push_back(owner);
    };
    if (kind == KIND_TRIANGLE) {
      const TriangleRecord* t = static_cast<const TriangleRecord*>(n->data);
      add(t->c0, t->c1, t->c2);
    } else {
      const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
      add(f->c0, f->c1, f->c2);
      // The quad is split along the diagonal c0 to c2, and starting the second half at c2 keeps
      // the same turning direction as the first.
      add(f->c2, f->c3, f->c0);
    }
  }
  return all;
}

void WriteLoose(Layer* layer, int kind, const char* comment) {
  PovPrintf("union { // %s", comment);
  CmdPrintf("\nWriting: Triangles");
  LooseTriangles all = GatherLoose(layer, kind);
  VertexNormalIndex ix;
  // Without a smooth object the index stays empty, which is fine because the loop below then asks
  // for no normals.
  if (all.anySmooth)
    BuildVertexNormalIndex(&ix, all.triangles.data(), all.owners.data(),
                           static_cast<int>(all.triangles.size()));
  for (size_t i = 0; i < all.triangles.size(); ++i) {
    const PovTriangleRecord& t = all.triangles[i];
    // Degenerate triangles are dropped only from the text; they stay in the arrays, so index i
    // still matches nodes and owners.
    if (IsDegenerateTriangle(&t)) continue;
    const ObjectNode* n = all.nodes[i];
    Vector3 normals[3];
    const bool smooth = n->flags & OBJ_SMOOTH;
    if (smooth) VertexNormals(ix, t, all.owners[i], normals);
    WriteTriangleText(t, smooth ? normals : nullptr);
    // A face's own texture goes with its triangles as a triangle's does.
    if (const char* texture = OwnTexture(n)) PovPrintf(" texture { %s } ", texture);
    if (kind == KIND_TRIANGLE) {
      if (n->flags & OBJ_NO_SHADOW) PovPrintf(" no_shadow ");
      PovPrintf("}");
    } else {
      PovPrintf((n->flags & OBJ_NO_SHADOW) ? " no_shadow }" : "}");
    }
    CmdPrintf(".");
  }
  PovIndent();
  PovPrintf("}");
  CmdPrintf("_");
}

}  // namespace

void WriteLooseTrianglesOnce(ObjectNode*, Layer* layer) {
  // The first object met writes the whole layer's union and clears the flag, so later objects of
  // the layer return here.
  if (!LooseTrianglesPending) return;
  PovIndent();
  PovWriteLooseTriangles(layer);
  LooseTrianglesPending = 0;
}

void WriteLooseFacesOnce(ObjectNode*, Layer* layer) {
  if (!LooseFacesPending) return;
  PovIndent();
  PovWriteLooseFaces(layer);
  LooseFacesPending = 0;
}

void WritePolyObjectIndented(ObjectNode* node, Layer*) {
  PovIndent();
  PovWritePolyObject(node);
}

int SpoolPovTriangle(Vector3 a, Vector3 b, Vector3 c) {
  if (SpooledTriangleCount == spoolCapacity) {
    const int grown = spoolCapacity ? 2 * spoolCapacity : 1024;
    // Capacity goes 1024, 2048 and so on up to 2^29 and then stops, so the doubled value never
    // passes 2^30 and fits an int.
    void* p = spoolCapacity < (1 << 29)
                  ? realloc(TriangleArray, sizeof(PovTriangleRecord) * static_cast<size_t>(grown))
                  : nullptr;
    // A failed realloc leaves the old block intact, so the triangles already spooled are kept and
    // still written; only this one is counted as lost.
    if (!p) {
      ++SpoolLostCount;
      return 0;
    }
    TriangleArray = static_cast<PovTriangleRecord*>(p);
    spoolCapacity = grown;
  }
  TriangleArray[SpooledTriangleCount++] = {a, b, c};
  return 1;
}

void ClearTriangleSpool() {
  // Pointer, capacity and count are reset together: the next triangle then finds count equal to
  // capacity, both 0, and realloc on null allocates afresh.
  free(TriangleArray);
  TriangleArray = nullptr;
  spoolCapacity = 0;
  SpooledTriangleCount = 0;
  SpoolLostCount = 0;
}

void PovWriteSpooledTriangles(ObjectNode* node) {
  const bool smooth = node->flags & OBJ_SMOOTH;
  VertexNormalIndex ix;
  if (smooth) {
    // Every spooled triangle is its own owner, unlike in the loose unions, where a face's two
    // triangles share one.
    std::vector<int> owners(SpooledTriangleCount);
    for (int i = 0; i < SpooledTriangleCount; ++i) owners[i] = i;
    BuildVertexNormalIndex(&ix, TriangleArray, owners.data(), SpooledTriangleCount);
  }
  for (int i = 0; i < SpooledTriangleCount; ++i) {
    const PovTriangleRecord& t = TriangleArray[i];
    if (IsDegenerateTriangle(&t)) continue;
    Vector3 normals[3];
    if (smooth) VertexNormals(ix, t, i, normals);
    WriteTriangleText(t, smooth ? normals : nullptr);
    if (node->flags & OBJ_NO_SHADOW) PovPrintf(" no_shadow ");
    PovPrintf("}");
    CmdPrintf(".");
  }
}

void PovWritePolyObject(ObjectNode* node) {
  if (!node || node->kind != KIND_POLYLINE || !node->data) return;
  const PolyObject* p = static_cast<const PolyObject*>(node->data);
  // All refusals come before the first output, so an object that cannot be written leaves no
  // half-open union behind.
  if (!p->points || p->nPoints < 2 || p->kind == POLY_POLYLINE) return;
  const PolyUnion* u = nullptr;
  for (const PolyUnion& k : kPolyUnions)
    if (k.kind == p->kind) u = &k;
  if (!u) return;
  // Stays null when no native writer is installed for the kind, and the object then takes the
  // spool route below.
  void (*native)(const PolyObject*) = nullptr;
  bool bicubic = false;
  if (p->kind == POLY_PIPE) native = PovWritePipe;
  if (p->kind == POLY_WALL) native = PovWriteWall;
  if (p->kind == POLY_MESH && (p->flags & POLY_SPLINE) && BezierOutput && PovWriteBicubicMesh) {
    native = PovWriteBicubicMesh;
    bicubic = true;
  }
  CmdPrintf("\nWriting: ");
  PovPrintf("union {%s", bicubic ? "" : u->comment);
  CmdPrintf("%s", u->name);
  if (native) {
    native(p);
  } else {
    // Leftovers of an earlier object would otherwise be written into this union, and its lost
    // triangles counted here.
    ClearTriangleSpool();
    const int mode = FaceOutMode;
    FaceOutMode = FACE_POV;
    DrawEntity(node);
    // The mode is global to all drawing, so the previous one is put back as soon as the generator
    // has finished.
    FaceOutMode = mode;
    PovWriteSpooledTriangles(node);
    if (SpoolLostCount)
      CmdPrintf("\nOut of Memory: %d triangles left out of the %s", SpoolLostCount, u->name);
    ClearTriangleSpool();
    CmdPrintf("_");
  }
  // One texture after the members covers the whole union, while loose triangles carry theirs one
  // by one because each may come from a different object.
  if (const char* texture = OwnTexture(node)) {
    PovIndent();
    PovPrintf("    texture { %s }", texture);
  }
  PovIndent();
  PovPrintf("}");
}

void PovWriteLooseTriangles(Layer* layer) {
  WriteLoose(layer, KIND_TRIANGLE, "Stand alone Triangles");
}

void PovWriteLooseFaces(Layer* layer) {
  WriteLoose(layer, KIND_FACE, "Stand alone Faces");
}
