// The scene file's unions of triangles: loose triangles and faces of a layer, the spool of a
// polyline object's surfaces, and the vertex normals of smooth objects.
#include "files/pov_polyline.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commands/face_commands.h"
#include "files/pov_export.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

ObjectNode* Triangle(Vector3 a, Vector3 b, Vector3 c, uint8_t flags = 0, const char* tex = "") {
  const Vector3 corners[3] = {a, b, c};
  ObjectNode* n = NewTriangleObject(corners);
  n->flags = flags;
  strcpy(n->texture, tex);
  return n;
}

ObjectNode* Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d, uint8_t flags = 0) {
  const Vector3 corners[4] = {a, b, c, d};
  ObjectNode* n = NewFaceObject(corners);
  n->flags = flags;
  return n;
}

std::string Loose(void (*write)(Layer*)) {
  PovIndentString = "\n";
  return CaptureExport([write] { write(CurrentLayer); });
}

// The plain quadratic scan the hash must match: the own face normal plus every other
// non-degenerate triangle with a corner at p, each once, in index order, divided by their
// number.
Vector3 ScannedNormal(const std::vector<PovTriangleRecord>& all, const std::vector<int>& owners,
                      size_t self, const Vector3& p) {
  Vector3 sum = FaceNormal(all[self]);
  int count = 1;
  for (size_t j = 0; j < all.size(); ++j) {
    if (owners[j] < 0 || owners[j] == owners[self] || IsDegenerateTriangle(&all[j])) continue;
    if (SameVertex(&all[j].a, &p) || SameVertex(&all[j].b, &p) || SameVertex(&all[j].c, &p)) {
      sum += FaceNormal(all[j]);
      ++count;
    }
  }
  return sum / count;
}

class PovUnions : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    savedPoly = KindOps[KIND_POLYLINE];
    PovWritePipe = PovWriteWall = PovWriteBicubicMesh = nullptr;  // every kind through the spool
  }
  void TearDown() override {
    KindOps[KIND_POLYLINE] = savedPoly;
    PovWritePipe = PovWriteWall = PovWriteBicubicMesh = nullptr;
    FilesTest::TearDown();
  }
  ObjectKindOps savedPoly;
};

}  // namespace

// Newest first; a degenerate triangle is left out; a triangle's texture and no_shadow follow
// its corners.
TEST_F(PovUnions, LooseTrianglesAsWritten) {
  Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  Triangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2});  // collinear
  Triangle({0, 0, 1}, {2, 0, 1}, {0, 3, 1}, OBJ_NO_SHADOW, "Jade");
  EXPECT_EQ(Loose(PovWriteLooseTriangles),
            "union { // Stand alone Triangles"
            "\n    triangle {<0, 0, 1>, <2, 0, 1>, <0, 3, 1>  texture { Jade }  no_shadow }"
            "\n    triangle {<0, 0, 0>, <1, 0, 0>, <0, 1, 0> }"
            "\n}");
  EXPECT_EQ(CmdTranscript(), "\nWriting: Triangles.._");
}

// Two smooth triangles sharing the edge (0,0,0)-(0,1,0) with face normals (0,0,1) and (1,0,0):
// the shared corners take the mean; a flat neighbour at the same corner adds nothing. A corner
// 1e-7 away is the same vertex, one 1e-5 away is not.
TEST_F(PovUnions, SmoothLooseTrianglesAverageTheirNormals) {
  Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, OBJ_SMOOTH);
  Triangle({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, OBJ_SMOOTH);
  Triangle({0, 0, 0}, {0, 0, 2}, {2, 0, 0});  // flat, normal along y
  std::string text = Loose(PovWriteLooseTriangles);
  EXPECT_NE(text.find("\n    smooth_triangle {<0, 0, 0>, <0.5, 0, 0.5>,"
                      "\n                     <0, 1, 0>, <0.5, 0, 0.5>,"
                      "\n                     <0, 0, 1>, <1, 0, 0> }"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n                     <1, 0, 0>, <0, 0, 1>,"), std::string::npos) << text;

  FreeAllLayers();
  NewLayerAtHead();
  Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, OBJ_SMOOTH);
  Triangle({1e-7, 0, 0}, {0, 1, 0}, {0, 0, 1}, OBJ_SMOOTH);
  Triangle({0, 1e-5, 0}, {0, 0, -1}, {-1, 0, 0}, OBJ_SMOOTH);
  text = Loose(PovWriteLooseTriangles);
  EXPECT_NE(text.find("smooth_triangle {<1e-07, 0, 0>, <0.5, 5e-08, 0.5>,"), std::string::npos)
      << text;
  EXPECT_NE(text.find("smooth_triangle {<0, 1e-05, 0>, <-1e-05, 1, -1e-05>,"), std::string::npos)
      << text;
}

// A face is (c0, c1, c2) then (c2, c3, c0). Its own second triangle does not bend the normals
// of the first; the face's texture goes with both.
TEST_F(PovUnions, LooseFacesAsTwoTriangles) {
  ObjectNode* f = Face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, OBJ_SMOOTH | OBJ_NO_SHADOW);
  strcpy(f->texture, "Jade");
  std::string text = Loose(PovWriteLooseFaces);
  EXPECT_EQ(text.find("union { // Stand alone Faces"), 0u) << text;
  EXPECT_NE(text.find("\n    smooth_triangle {<0, 0, 0>, <0, 0, 1>,"
                      "\n                     <1, 0, 0>, <0, 0, 1>,"
                      "\n                     <1, 1, 0>, <0, 0, 1>  texture { Jade }  no_shadow }"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n    smooth_triangle {<1, 1, 0>, <1, -1, 1>,"), std::string::npos) << text;

  FreeAllLayers();
  NewLayerAtHead();
  Face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  EXPECT_EQ(Loose(PovWriteLooseFaces),
            "union { // Stand alone Faces"
            "\n    triangle {<0, 0, 0>, <1, 0, 0>, <1, 1, 0> }"
            "\n    triangle {<1, 1, 0>, <0, 1, 0>, <0, 0, 0> }"
            "\n}");
}

TEST(VertexTests, DegenerateAndSameVertex) {
  struct Case {
    Vector3 a, b, c;
    int degenerate;
  } cases[] = {
      {{1, 0, 0}, {0, 0, 0}, {0, 1e-9, 0}, 0},     // |n| exactly 1e-9
      {{1, 0, 0}, {0, 0, 0}, {0, 0.99e-9, 0}, 1},  // just below
      {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, 1},        // collinear
      {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1},       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
      {{NAN, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1},     {{0, 0, 0}, {1, 0, INFINITY}, {0, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    PovTriangleRecord t{c.a, c.b, c.c};
    EXPECT_EQ(IsDegenerateTriangle(&t), c.degenerate) << c.c.y;
  }
  const Vector3 p(1, 2, 3), near(1 + 1e-6, 2 - 1e-6, 3), far(1, 2, 3 + 1.1e-6);
  EXPECT_EQ(SameVertex(&p, &near), 1);
  EXPECT_EQ(SameVertex(&p, &far), 0);
}

// The hashed means equal, bit for bit, the plain scan over every triangle: a bumpy grid with
// corners copied exactly, moved inside and just outside the tolerance, degenerate triangles and
// triangles left out.
TEST(VertexTests, HashedNormalsEqualThePlainScan) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> bump(-0.3, 0.3), nudge(-1.3e-6, 1.3e-6);
  const int n = 12;
  std::vector<Vector3> grid;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
      grid.push_back(Vector3(i * 0.5e3 + bump(rng), j * 0.5e3 + bump(rng), bump(rng)));
  std::vector<PovTriangleRecord> all;
  std::vector<int> owners;
  int k = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Every third corner moved by up to 1.3 tolerances in each coordinate: some stay the
      // same vertex as their neighbours' copies, some not, across every kind of cell edge.
      auto at = [&](int a, int b) {
        Vector3 v = grid[a * (n + 1) + b];
        if (k++ % 3 == 0) v += Vector3(nudge(rng), nudge(rng), nudge(rng));
        return v;
      };
      all.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      all.push_back({at(i + 1, j + 1), at(i, j + 1), at(i, j)});
      owners.push_back(static_cast<int>(owners.size()));
      owners.push_back((i + j) % 7 == 0 ? -1 : static_cast<int>(owners.size()));
    }
  all.push_back({grid[0], grid[0], grid[1]});  // degenerate, at a shared corner
  owners.push_back(static_cast<int>(owners.size()));
  VertexNormalIndex ix;
  BuildVertexNormalIndex(&ix, all.data(), owners.data(), static_cast<int>(all.size()));
  int shared = 0;
  for (size_t t = 0; t < all.size(); ++t) {
    if (owners[t] < 0 || IsDegenerateTriangle(&all[t])) continue;
    for (const Vector3* p : {&all[t].a, &all[t].b, &all[t].c}) {
      const Vector3 own = FaceNormal(all[t]);
      const Vector3 hashed = AveragedVertexNormal(ix, *p, owners[t], own);
      const Vector3 scanned = ScannedNormal(all, owners, t, *p);
      ASSERT_EQ(memcmp(&hashed, &scanned, sizeof hashed), 0) << t;
      shared += memcmp(&hashed, &own, sizeof own) != 0;
    }
  }
  EXPECT_GT(shared, 300);  // the means really combine neighbours
}

// Normals that cancel would drop the triangle from the render: its own normal stands instead.
TEST(VertexTests, CancellingNormalsFallBackToTheFace) {
  std::vector<PovTriangleRecord> all = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
  std::vector<int> owners = {0, 1};
  VertexNormalIndex ix;
  BuildVertexNormalIndex(&ix, all.data(), owners.data(), 2);
  const Vector3 n = AveragedVertexNormal(ix, all[0].a, 0, FaceNormal(all[0]));
  EXPECT_EQ(n.z, 1);
}

namespace {

// A stand-in surface generator: two quads through the face sinks, as every generator does.
int TwoQuads(ObjectNode*) {
  Vector3 q1[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Vector3 q2[4] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  OutputQuad(q1, 0xF);
  OutputQuad(q2, 0xF);
  return 0;
}

ObjectNode* Poly(int kind, int points, uint8_t flags = 0) {
  PolyObject p;
  std::vector<Vector3> pts(points > 0 ? points : 1);
  p.points = pts.data();
  p.nPoints = points;
  p.kind = kind;
  p.flags = flags;
  return NewObjectNode(ClonePolyObject(p), KIND_POLYLINE);
}

std::string PolyText(ObjectNode* n) {
  PovIndentString = "\n";
  return CaptureExport([n] { PovWritePolyObject(n); });
}

void Native(const PolyObject*) {
  PovIndent();
  PovPrintf("    native");
}

}  // namespace

// Every surface kind opens its union with its own comment and holds the spooled triangles; a
// plain polyline or a one-point object writes nothing; pipes, walls and curved meshes use their
// native writer once one is bound, and the spool until then.
TEST_F(PovUnions, PolylineObjectsAsUnions) {
  KindOps[KIND_POLYLINE].output = TwoQuads;
  const std::string body =
      "\n    triangle {<0, 0, 0>, <1, 0, 0>, <1, 1, 0> }"
      "\n    triangle {<1, 1, 0>, <0, 1, 0>, <0, 0, 0> }"
      "\n    triangle {<1, 0, 0>, <2, 0, 0>, <2, 1, 0> }"
      "\n    triangle {<2, 1, 0>, <1, 1, 0>, <1, 0, 0> }"
      "\n}";
  struct Case {
    int kind;
    const char* opening;
    const char* console;
  } cases[] = {
      {POLY_EXTRUDE, "union { // Extrusion", "Extrusion"},
      {POLY_REVOLUTION, "union { // Surface of Revolution", "Revolution"},
      {POLY_CONE_SWEEP, "union { // Cone Sweep", "Cone_Sweep"},
      {POLY_MESH, "union { // Poly_Mesh", "Poly_Mesh"},
      {POLY_PCUBE, "union { // Poly_Cube", "Poly_Cube"},
      {POLY_WEDGE, "union { // Poly_Wedge", "Poly_Wedge"},
      {POLY_PYRAMID, "union { // Poly_Pyramid", "Poly_Pyramid"},
      {POLY_PIPE, "union { // Poly_Pipe", "Poly_Pipe"},
      {POLY_WALL, "union { // Poly_Wall", "Poly_Wall"},
  };
  for (const Case& c : cases) {
    CmdTranscriptClear();
    EXPECT_EQ(PolyText(Poly(c.kind, 4)), c.opening + body) << c.kind;
    EXPECT_EQ(CmdTranscript(), std::string("\nWriting: ") + c.console + "...._");
  }
  EXPECT_EQ(PolyText(Poly(POLY_POLYLINE, 4)), "");
  EXPECT_EQ(PolyText(Poly(POLY_EXTRUDE, 1)), "");

  ObjectNode* tex = Poly(POLY_PCUBE, 4);
  tex->flags = OBJ_NO_SHADOW;
  strcpy(tex->texture, "Jade");
  std::string text = PolyText(tex);
  EXPECT_NE(text.find("<1, 1, 0>  no_shadow }"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    texture { Jade }\n}"), std::string::npos) << text;

  PovWritePipe = Native;
  PovWriteBicubicMesh = Native;
  EXPECT_EQ(PolyText(Poly(POLY_PIPE, 4)), "union { // Poly_Pipe\n    native\n}");
  EXPECT_EQ(PolyText(Poly(POLY_WALL, 4)), "union { // Poly_Wall" + body);
  BezierOutput = 1;
  EXPECT_EQ(PolyText(Poly(POLY_MESH, 4, POLY_SPLINE)), "union {\n    native\n}");
  EXPECT_EQ(PolyText(Poly(POLY_MESH, 4)), "union { // Poly_Mesh" + body);
  BezierOutput = 0;
  EXPECT_EQ(PolyText(Poly(POLY_MESH, 4, POLY_SPLINE)), "union { // Poly_Mesh" + body);
  EXPECT_EQ(FaceOutMode, FACE_SCREEN);
}

// A smooth surface: the spooled triangles that meet at a vertex share its normal.
TEST_F(PovUnions, SmoothSpoolAveragesAcrossTheSurface) {
  KindOps[KIND_POLYLINE].output = [](ObjectNode*) {
    Vector3 q1[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Vector3 q2[4] = {{1, 0, 0}, {1, 0, -1}, {1, 1, -1}, {1, 1, 0}};  // bent by 90 degrees
    OutputQuad(q1, 0xF);
    OutputQuad(q2, 0xF);
    return 0;
  };
  ObjectNode* n = Poly(POLY_EXTRUDE, 4);
  n->flags = OBJ_SMOOTH;
  std::string text = PolyText(n);
  // Corner (1,0,0) is in three triangles: normals (0,0,1), (1,0,0) and (1,0,0).
  EXPECT_NE(text.find("smooth_triangle {<0, 0, 0>, <0, 0, 1>,"
                      "\n                     <1, 0, 0>, <0.666667, 0, 0.333333>,"),
            std::string::npos)
      << text;
}
