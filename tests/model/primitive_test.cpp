/*
 * Checks how primitives are drawn, exploded and edited, mostly by counting output and comparing a
 * few points with values worked by hand. One fixture sets up an empty layer and builds simple
 * records; FaceOutMode then decides whether DrawPrimitive gives recorded lines, shaded quads,
 * export text or new objects in the layer. The second fixture builds on it, adds selected objects
 * and runs them through TransformSelected. The mode, counters, instance stack and selection are
 * globals, so the order of settings and calls matters.
 */
#include <cmath>
#include <cstring>
#include <string>

#include "base/text.h"
#include "model/primitive.h"
#include "model_fixture.h"

namespace {

// The flush and rewind are needed because the stream was just written: C allows reading after
// writing only once the stream is flushed or repositioned.
int CountLines(FILE* f) {
  fflush(f);
  rewind(f);
  int n = 0, c;
  while ((c = fgetc(f)) != EOF)
    if (c == '\n') ++n;
  return n;
}

int CountFaces(FILE* f) {
  fflush(f);
  rewind(f);
  char line[256];
  int n = 0;
  while (fgets(line, sizeof line, f))
    if (strcmp(line, "3DFACE\n") == 0) ++n;
  return n;
}

PrimitiveRecord Make(int kind, int segments = 8) {
  PrimitiveRecord r;
  r.kind = kind;
  r.segments = segments;
  r.scale = Vector3(1, 1, 1);
  r.r1 = 1.0;
  r.r2 = 0.5;
  r.length = 2.0;
  r.size = Vector3(1, 1, 1);
  return r;
}

class PrimitiveTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    layer = AddLayer("P", 0);
  }
  // Explodes r in the current layer and returns the mesh made (null when none).
  PolyObject* ExplodeToMesh(PrimitiveRecord r) {
    FaceOutMode = FACE_EXPLODE;
    ExplodeCreatedCount = ExplodeFailedCount = 0;
    DrawPrimitive(&r);
    FaceOutMode = FACE_SCREEN;
    // New objects go to the head of the layer, so the first one is the mesh just made even when
    // earlier meshes are still there, as in a test that explodes several records.
    ObjectNode* n = layer->firstObject;
    if (!n || n->kind != KIND_POLYLINE) return nullptr;
    return static_cast<PolyObject*>(n->data);
  }
  Layer* layer = nullptr;
};

TEST_F(PrimitiveTest, FaceCountsOfEveryKind) {
  // With 8 segments a sphere or torus is an 8 by 8 grid, 64 faces. A closed cone has three bands
  // of 8, bottom, side and top, so 24; PRIM_OPEN leaves the side alone, 8.
  struct {
    int kind;
    int flags;
    int faces;
  } cases[] = {
      {PRIM_SPHERE, 0, 64}, {PRIM_TORUS, 0, 64},      {PRIM_CONE, 0, 24}, {PRIM_CONE, PRIM_OPEN, 8},
      {PRIM_DISC, 0, 8},    {PRIM_PLANE, 0, 1},       {PRIM_CUBE, 0, 6},  {PRIM_HEIGHTFIELD, 0, 6},
  };
  for (auto& c : cases) {
    PrimitiveRecord r = Make(c.kind);
    r.flags = static_cast<uint8_t>(c.flags);
    ExportFile = tmpfile();
    FaceOutMode = FACE_DXF;
    EXPECT_EQ(DrawPrimitive(&r), 0);
    EXPECT_EQ(CountFaces(ExportFile), c.faces) << "kind " << c.kind << " flags " << c.flags;
    fclose(ExportFile);
    ExportFile = tmpfile();
    FaceOutMode = FACE_RAW;
    DrawPrimitive(&r);
    // RAW writes one triangle per line and two triangles per face, so the sphere gives 128 lines.
    EXPECT_EQ(CountLines(ExportFile), 2 * c.faces) << "kind " << c.kind;
    fclose(ExportFile);
    ExportFile = nullptr;
    FaceOutMode = FACE_POV;  // written natively by the scene export: no faces
    Rec.lines.clear();
    EXPECT_EQ(DrawPrimitive(&r), 0);
    EXPECT_TRUE(Rec.lines.empty());
  }
  FaceOutMode = FACE_SCREEN;
}

TEST_F(PrimitiveTest, SphereDrawsEachGridEdgeOnceOnScreen) {
  PrimitiveRecord r = Make(PRIM_SPHERE);
  DrawPrimitive(&r);
  // 64 quads: per quad one edge along each direction, plus the first row and column.
  EXPECT_EQ(Rec.lines.size(), 8u * 8 * 2 + 8 + 8);
  FaceOutMode = FACE_SHADE;
  DrawPrimitive(&r);
  EXPECT_EQ(Rec.shaded.size(), 64u);
}

// The angles of a grid are kept between drawings; each drawing must still get those of its own
// kind and segment count, whatever was drawn before it.
TEST_F(PrimitiveTest, GridAnglesFollowKindAndCountFromDrawingToDrawing) {
  // The order changes kind and count together, then the kind alone, then both again, and after a
  // cone comes back to the first pair, so angles kept from the wrong drawing would show.
  struct {
    int kind, n;
  } order[] = {{PRIM_SPHERE, 6}, {PRIM_TORUS, 9}, {PRIM_SPHERE, 9},
               {PRIM_TORUS, 6},  {PRIM_CONE, 5},  {PRIM_SPHERE, 6}};
  for (auto& c : order) {
    PrimitiveRecord r = Make(c.kind, c.n);
    Rec.lines.clear();
    DrawPrimitive(&r);
    // Every grid vertex, from the closed form, must be an end of a drawn line, and every end a
    // grid vertex.
    std::vector<Vector3> grid;
    const int rows = c.kind == PRIM_CONE ? 3 : c.n;
    for (int i = 0; i <= rows; ++i)
      for (int j = 0; j <= c.n; ++j) {
        if (c.kind == PRIM_CONE) {
          // The cone's four rows have radii 0, r1, r2, 0 at heights 0, 0, length, length: bottom
          // centre, the two rims and top centre.
          const double rho = i == 1 ? r.r1 : i == 2 ? r.r2 : 0.0, psi = j * 2 * kPi / c.n;
          grid.emplace_back(rho * std::cos(psi), i < 2 ? 0.0 : r.length, rho * std::sin(psi));
          continue;
        }
        const double theta = i * 2 * kPi / c.n;
        // phi starts at -90 degrees and covers 180 for a sphere but 360 for a torus tube. With 6
        // segments the sphere steps by 30 degrees and reaches the equator at j = 3; the torus
        // steps by 60.
        const double phi = -kPi / 2 + j * (c.kind == PRIM_SPHERE ? kPi : 2 * kPi) / c.n;
        const double rho =
            c.kind == PRIM_SPHERE ? r.r1 * std::cos(phi) : r.r2 * std::cos(phi) + r.r1;
        const double y = (c.kind == PRIM_SPHERE ? r.r1 : r.r2) * std::sin(phi);
        grid.emplace_back(rho * std::cos(theta), y, rho * std::sin(theta));
      }
    auto onGrid = [&](const Vector3& p) {
      for (const Vector3& g : grid)
        if (VectorLength(p - g) < 1e-9) return true;
      return false;
    };
    size_t off = 0;
    for (const Segment& s : Rec.lines) off += !onGrid(s.a) + !onGrid(s.b);
    EXPECT_EQ(off, 0u) << "kind " << c.kind << " n " << c.n;
    // The first check alone would pass a drawing that leaves vertices out, since what it does draw
    // lies on the grid; this one goes from the grid to the lines.
    size_t missing = 0;
    for (const Vector3& g : grid) {
      bool drawn = false;
      for (const Segment& s : Rec.lines)
        drawn = drawn || VectorLength(s.a - g) < 1e-9 || VectorLength(s.b - g) < 1e-9;
      missing += !drawn;
    }
    EXPECT_EQ(missing, 0u) << "kind " << c.kind << " n " << c.n;
  }
}

TEST_F(PrimitiveTest, SphereExplodesIntoOneMeshOfNinePointRows) {
  PolyObject* m = ExplodeToMesh(Make(PRIM_SPHERE));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->kind, POLY_MESH);
  EXPECT_EQ(m->flags, 0);
  EXPECT_EQ(m->segsN, 8);
  EXPECT_EQ(m->segsM, 8);
  ASSERT_EQ(m->nPoints, 81);
  // Point i * 9 + j is step j of meridian i, counted from the south pole. Index 72 + i is
  // therefore step i of the ninth meridian, which closes the turn on the first.
  for (int i = 0; i < 9; ++i) {
    // First column: the south pole; the first and last rows on the same meridian.
    EXPECT_NEAR(m->points[i * 9].y, -1.0, 1e-12);
    EXPECT_NEAR(m->points[i * 9 + 8].y, 1.0, 1e-12);
    EXPECT_NEAR(m->points[i].x, m->points[72 + i].x, 1e-12);
    EXPECT_NEAR(m->points[i].z, m->points[72 + i].z, 1e-12);
  }
  EXPECT_NEAR(m->points[4].x, 1.0, 1e-12);  // the equator of the first meridian
  EXPECT_EQ(ExplodeCreatedCount, 1);
}

TEST_F(PrimitiveTest, ConeAndPlaneMeshShapes) {
  PolyObject* closed = ExplodeToMesh(Make(PRIM_CONE));
  ASSERT_NE(closed, nullptr);
  ASSERT_EQ(closed->nPoints, 4 * 9);
  EXPECT_EQ(closed->segsN, 3);
  EXPECT_NEAR(VectorLength(closed->points[0]), 0.0, 1e-12);       // bottom centre
  EXPECT_NEAR(closed->points[9].x, 1.0, 1e-12);                   // bottom rim
  EXPECT_NEAR(closed->points[18].x, 0.5, 1e-12);                  // top rim
  EXPECT_NEAR(closed->points[27].y, 2.0, 1e-12);                  // top centre
  PrimitiveRecord open = Make(PRIM_CONE);
  open.flags = PRIM_OPEN;
  PolyObject* side = ExplodeToMesh(open);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->nPoints, 2 * 9);
  PolyObject* plane = ExplodeToMesh(Make(PRIM_PLANE));
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(plane->nPoints, 4);
  EXPECT_EQ(plane->segsN, 1);
  EXPECT_EQ(plane->points[0].x, -1.0);
  EXPECT_EQ(plane->points[1].z, 1.0);
  EXPECT_EQ(plane->points[2].x, 1.0);
  EXPECT_EQ(plane->points[2].z, -1.0);
  EXPECT_EQ(plane->points[3].z, 1.0);
}

TEST_F(PrimitiveTest, CubeExplodesIntoSixFacesAndNoMesh) {
  PrimitiveRecord r = Make(PRIM_CUBE);
  FaceOutMode = FACE_EXPLODE;
  ExplodeCreatedCount = 0;
  DrawPrimitive(&r);
  FaceOutMode = FACE_SCREEN;
  int faces = 0, others = 0;
  for (ObjectNode* n = layer->firstObject; n; n = n->next) (n->kind == KIND_FACE ? faces : others)++;
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(others, 0);
  EXPECT_EQ(ExplodeAsFaces, 0);
}

TEST_F(PrimitiveTest, BoxEdgesOnceAndHeightFieldRoof) {
  PrimitiveRecord r = Make(PRIM_CUBE);
  r.size = Vector3(2, 3, 4);
  DrawPrimitive(&r);
  auto keys = EdgeKeys();
  EXPECT_EQ(keys.size(), 12u);
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  Rec.lines.clear();
  r.kind = PRIM_HEIGHTFIELD;
  DrawPrimitive(&r);
  // The 12 box edges come first, then 4 roof lines, so index 12 is the first line up to the roof's
  // top.
  EXPECT_EQ(Rec.lines.size(), 16u);
  EXPECT_EQ(Rec.lines[12].b.x, 1.0);  // the roof's top at (X/2, Y, Z/2)
  EXPECT_EQ(Rec.lines[12].b.y, 3.0);
  EXPECT_EQ(Rec.lines[12].b.z, 2.0);
}

TEST_F(PrimitiveTest, PlacementScaleRotateTranslateAndLayer) {
  PrimitiveRecord r = Make(PRIM_PLANE);
  r.position = Vector3(5, 6, 7);
  ExportFile = tmpfile();
  FaceOutMode = FACE_RAW;
  DrawPrimitive(&r);
  fflush(ExportFile);
  rewind(ExportFile);
  char line[256];
  ASSERT_TRUE(fgets(line, sizeof line, ExportFile));
  // The plane reaches 1 either way from (5, 6, 7): x from 4 to 6, z from 6 to 8, y fixed at 6.
  EXPECT_STREQ(line, "4 6 6 4 6 8 6 6 8\n");
  // The layer stack is applied on screen only.
  layer->translate = Vector3(100, 0, 0);
  SetLayerTransform(layer);
  FaceOutMode = FACE_SCREEN;
  DrawPrimitive(&r);
  EXPECT_EQ(Rec.lines[0].a.x, 104.0);
  // ROTATE_XYZ changes the result only when both y and z turn.
  auto corner = [&](Vector3 rot, uint8_t flags) {
    PrimitiveRecord q = Make(PRIM_PLANE);
    q.rotate = rot;
    q.flags = flags;
    Rec.lines.clear();
    // Dropping the instance stack takes away the layer's shift of 100, so the corners show the
    // rotation alone.
    InstanceDepth = 0;
    DrawPrimitive(&q);
    return Rec.lines[0].a;
  };
  Vector3 a = corner(Vector3(20, 30, 0), 0), b = corner(Vector3(20, 30, 0), PRIM_ROTATE_XYZ);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.z, b.z);
  a = corner(Vector3(0, 30, 40), 0);
  b = corner(Vector3(0, 30, 40), PRIM_ROTATE_XYZ);
  EXPECT_GT(VectorLength(a - b), 1e-3);
}

TEST_F(PrimitiveTest, SegmentCountsBelowTwoAndHugeAreBoundedForOutput) {
  PrimitiveRecord r = Make(PRIM_SPHERE, 0);
  ExportFile = tmpfile();
  FaceOutMode = FACE_DXF;
  DrawPrimitive(&r);
  // A count of 0 is drawn as 2, and a 2 by 2 sphere has 4 faces. The bound is applied on output
  // only, so the record keeps its 0.
  EXPECT_EQ(CountFaces(ExportFile), 4);
  EXPECT_EQ(r.segments, 0);
  r.segments = -5;
  EXPECT_EQ(PrimitiveOutputSegments(&r), 2);
  r.segments = 1 << 30;
  EXPECT_EQ(PrimitiveOutputSegments(&r), kMaxPrimitiveSegments);
  EXPECT_EQ(r.kind, PRIM_SPHERE);
  r.kind = 99;
  EXPECT_EQ(DrawPrimitive(&r), 0);
}

TEST_F(PrimitiveTest, PickHitStopsTheWalk) {
  PrimitiveRecord r = Make(PRIM_SPHERE);
  Rec.stopAfter = 3;
  EXPECT_EQ(DrawPrimitive(&r), 1);
  // Three lines pass and the fourth answers the hit; it is recorded too, and nothing is drawn
  // after it.
  EXPECT_EQ(Rec.lines.size(), 4u);
}

TEST_F(PrimitiveTest, RecordValidity) {
  PrimitiveRecord r = Make(PRIM_TORUS);
  EXPECT_EQ(PrimitiveRecordValid(&r), 1);
  r.r2 = NAN;
  EXPECT_EQ(PrimitiveRecordValid(&r), 0);
  r = Make(PRIM_TORUS);
  r.rotate.y = INFINITY;
  EXPECT_EQ(PrimitiveRecordValid(&r), 0);
  r = Make(8);
  EXPECT_EQ(PrimitiveRecordValid(&r), 0);
}

// ---- the edit-operation handler -------------------------------------------------------

class PrimitiveEditTest : public PrimitiveTest {
 protected:
  // CurrentLayer is set first so that the object lands in the fixture's layer. The selected mark
  // and SelectedCount are separate and have to be kept in step by hand.
  ObjectNode* Add(PrimitiveRecord r) {
    CurrentLayer = layer;
    ObjectNode* n = NewPrimitiveObject(&r);
    n->selected = 1;
    ++SelectedCount;
    return n;
  }
  static PrimitiveRecord* Rec4(ObjectNode* n) { return static_cast<PrimitiveRecord*>(n->data); }
  std::vector<PrimitiveRecord*> Records() {
    std::vector<PrimitiveRecord*> v;
    for (ObjectNode* n = layer->firstObject; n; n = n->next) v.push_back(Rec4(n));
    return v;
  }
};

TEST_F(PrimitiveEditTest, MoveScaleAndCopyThroughTheWalk) {
  ObjectNode* n = Add(Make(PRIM_SPHERE));
  CopyText(n->texture, "Gold");
  n->flags = OBJ_SMOOTH;
  Vector3 a(0, 0, 0), b(1, 2, 0);
  TransformSelected(&a, &b, EDIT_COPY);
  EXPECT_NE(Rec.console.find("Please wait..."), std::string::npos);
  auto recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0]->position.y, 2.0);  // the copy, newest first
  EXPECT_EQ(recs[1]->position.y, 0.0);
  EXPECT_STREQ(layer->firstObject->texture, "Gold");
  EXPECT_EQ(layer->firstObject->flags, OBJ_SMOOTH);
  EXPECT_EQ(SelectedCount, 0);
  n->selected = 1;
  SelectedCount = 1;
  Vector3 c(0, 0, 0), d(0, 0, 3);
  TransformSelected(&c, &d, EDIT_SCALE);
  // The drag from c to d is 3 long along z, yet x grows from 1 to 3: its length is the factor.
  EXPECT_EQ(Rec4(n)->scale.x, 3.0);
  EXPECT_EQ(EditOp, EDIT_SCALE);
}

TEST_F(PrimitiveEditTest, MirrorInPlaceAndAsCopy) {
  PrimitiveRecord r = Make(PRIM_CONE);
  r.position = Vector3(1, 3, 0);
  r.rotate = Vector3(0, 0, 25);
  ObjectNode* n = Add(r);
  Vector3 a(0, 0, 0), b(1, 0, 0);  // mirror across the x axis in the FRONT view
  MirrorEraseOriginals = 1;
  TransformSelected(&a, &b, EDIT_MIRROR);
  EXPECT_NEAR(Rec4(n)->position.y, -3.0, 1e-12);
  EXPECT_EQ(Rec4(n)->rotate.z, 25.0);  // only the position is mirrored
  EXPECT_EQ(EditOp, EDIT_MIRROR);
  EXPECT_EQ(Records().size(), 1u);
  n->selected = 1;
  SelectedCount = 1;
  MirrorEraseOriginals = 0;
  TransformSelected(&a, &b, EDIT_MIRROR);
  ASSERT_EQ(Records().size(), 2u);
  // The second mirror takes the position from -3 back to 3, this time in a new object.
  EXPECT_NEAR(Records()[0]->position.y, 3.0, 1e-12);
}

TEST_F(PrimitiveEditTest, RectangularPolarAndPathArrays) {
  Add(Make(PRIM_SPHERE));
  ArrayType = 0;
  ArrayCount = 3;
  Vector3 a(0, 0, 0), b(1, 0, 0);
  TransformSelected(&a, &b, EDIT_ARRAY);
  auto recs = Records();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0]->position.x, 3.0);
  EXPECT_EQ(recs[1]->position.x, 2.0);
  EXPECT_EQ(recs[2]->position.x, 1.0);
  EXPECT_EQ(EditOp, EDIT_ARRAY);

  FreeAllLayers();
  // FreeAllLayers takes the old layer with it, so the pointer is renewed before anything is added.
  layer = AddLayer("P", 0);
  PrimitiveRecord r = Make(PRIM_SPHERE);
  r.position = Vector3(1, 0, 0);
  Add(r);
  ArrayType = 1;
  ArrayAngle = 360;
  Vector3 centre(0, 0, 0), dir(1, 0, 0);
  // ArrayCount is still 3: the full turn is split over the original and three copies, 90 degrees
  // apart, so no copy falls on the original.
  TransformSelected(&centre, &dir, EDIT_ARRAY);
  recs = Records();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_NEAR(recs[2]->position.y, 1.0, 1e-12);   // 90 degrees
  EXPECT_NEAR(recs[1]->position.x, -1.0, 1e-12);  // 180
  EXPECT_NEAR(recs[0]->position.y, -1.0, 1e-12);  // 270

  FreeAllLayers();
  layer = AddLayer("P", 0);
  Add(Make(PRIM_SPHERE));
  Vector3 pts[3] = {Vector3(0, 0, 0), Vector3(4, 0, 0), Vector3(4, 4, 0)};
  PolyObject path;
  path.points = pts;
  path.nPoints = 3;
  ArrayPath = &path;
  ArrayType = 3;
  ArrayCount = 2;
  Vector3 keep(7, 7, 7);
  TransformSelected(&a, &keep, EDIT_ARRAY);
  // The path is 8 long, so two copies spaced from its start fall at 4 and 8, which are its second
  // and third points.
  recs = Records();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_NEAR(recs[1]->position.x, 4.0, 1e-12);
  EXPECT_NEAR(recs[0]->position.y, 4.0, 1e-12);
  EXPECT_EQ(MoveVector.x, 7.0);  // the path walk leaves the edit's vector as it was
  // The path lives on this test's stack, so the global pointer must not outlast it.
  ArrayPath = nullptr;
}

TEST_F(PrimitiveEditTest, AssignTextureAndFlags) {
  static const char* chosen = "Marble";
  Hooks.currentTextureName = [] { return chosen; };
  ObjectNode* n = Add(Make(PRIM_DISC));
  Vector3 a, b;
  TransformSelected(&a, &b, EDIT_ASSIGN_TEXTURE);
  EXPECT_STREQ(n->texture, "Marble");
  n->selected = 1;
  SelectedCount = 1;
  DefaultNoShadow = 1;
  TransformSelected(&a, &b, EDIT_ASSIGN_NO_SHADOW);
  EXPECT_EQ(n->flags & OBJ_NO_SHADOW, OBJ_NO_SHADOW);
  n->selected = 1;
  SelectedCount = 1;
  // With the default at 0 the same edit clears the flag, so it assigns the value and does not just
  // switch it on.
  DefaultNoShadow = 0;
  TransformSelected(&a, &b, EDIT_ASSIGN_NO_SHADOW);
  EXPECT_EQ(n->flags & OBJ_NO_SHADOW, 0);
}

}  // namespace
