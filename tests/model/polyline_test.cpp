// Polyline objects: point edits, storing, the fixed shapes and the mesh grid through the face
// sinks, and the edit operations applied by the selection walk.
#include "model/polyline.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/text.h"
#include "model/mesh.h"
#include "model_fixture.h"

namespace {

class PolylineTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    AddLayer("L");
  }
  // A stored object of kind k with the given points.
  static ObjectNode* Add(int kind, std::vector<Vector3> pts, int flags = 0) {
    PolyObject p;
    p.kind = kind;
    p.flags = static_cast<uint8_t>(flags);
    p.steps = 8;
    p.points = pts.data();
    p.nPoints = static_cast<int>(pts.size());
    return PolyCloneToLayer(&p);
  }
  static PolyObject* Poly(ObjectNode* n) { return static_cast<PolyObject*>(n->data); }
  static std::vector<ObjectNode*> Nodes() {
    std::vector<ObjectNode*> all;
    for (ObjectNode* n = CurrentLayer->firstObject; n; n = n->next) all.insert(all.begin(), n);
    return all;  // oldest first
  }
  static void Select(ObjectNode* n) {
    n->selected = 1;
    ++SelectedCount;
  }
};

std::vector<Vector3> Box() {
  // c = origin, X = 2, Y = 3, Z = 4 in the creator's order.
  return {{0, 0, 0}, {0, 3, 0}, {2, 3, 0}, {2, 0, 0}, {0, 0, 4}, {0, 3, 4}, {2, 3, 4}, {2, 0, 4}};
}
std::vector<Vector3> Wedge() {
  return {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}, {-1, -1, 5}, {0, 1, 5}, {1, -1, 5}};
}
std::vector<Vector3> Pyramid() {
  return {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, 0, 3}};
}

bool Same(const Vector3& a, const Vector3& b) {
  return VectorLength(a - b) < 1e-9;
}

}  // namespace

TEST_F(PolylineTest, InsertAndDeletePoints) {
  PolyObject p;
  p.points = reinterpret_cast<Vector3*>(0x10);  // stale: an empty object ignores it
  Vector3 a(1, 0, 0), b(2, 0, 0), c(3, 0, 0);
  ASSERT_EQ(PolyInsertPoint(&p, &b, 0), 1);
  EXPECT_EQ(PolyInsertPoint(&p, &c, 2), 0);  // past nPoints
  EXPECT_EQ(PolyInsertPoint(&p, &c, -1), 0);
  EXPECT_EQ(PolyInsertPoint(&p, &c, 1), 1);  // at nPoints: appends
  EXPECT_EQ(PolyInsertPoint(&p, &a, 0), 1);  // shifts the rest up
  ASSERT_EQ(p.nPoints, 3);
  EXPECT_TRUE(Same(p.points[0], a) && Same(p.points[1], b) && Same(p.points[2], c));

  EXPECT_EQ(PolyDeletePoint(&p, 3), 0);
  EXPECT_EQ(PolyDeletePoint(&p, 1), 1);
  ASSERT_EQ(p.nPoints, 2);
  EXPECT_TRUE(Same(p.points[0], a) && Same(p.points[1], c));
  EXPECT_EQ(PolyDeletePoint(&p, 0), 1);
  EXPECT_EQ(PolyDeletePoint(&p, 0), 1);
  EXPECT_EQ(p.nPoints, 0);
  EXPECT_EQ(p.points, nullptr);
  EXPECT_EQ(PolyDeletePoint(&p, 0), 0);
}

TEST_F(PolylineTest, StoredCopyOwnsItsPoints) {
  std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 0}};
  PolyObject p;
  p.kind = POLY_POLYLINE;
  p.points = pts.data();
  p.nPoints = 2;
  ObjectNode* n = PolyCloneToLayer(&p);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->kind, KIND_POLYLINE);
  EXPECT_EQ(CurrentLayer->firstObject, n);
  pts[1] = Vector3(9, 9, 9);
  EXPECT_NE(Poly(n)->points, pts.data());
  EXPECT_TRUE(Same(Poly(n)->points[1], Vector3(1, 0, 0)));
}

// On the screen each edge of the solid is drawn once; elsewhere every face goes out whole.
TEST_F(PolylineTest, FixedShapesDrawEachEdgeOnceAndEmitWholeFaces) {
  struct Case {
    int kind;
    std::vector<Vector3> pts;
    size_t edges, quads, triangles;
  } cases[] = {
      {POLY_PCUBE, Box(), 12, 6, 0},
      {POLY_WEDGE, Wedge(), 9, 3, 2},
      {POLY_PYRAMID, Pyramid(), 8, 1, 4},
  };
  for (const Case& c : cases) {
    ObjectNode* n = Add(c.kind, c.pts);
    Rec.lines.clear();
    EXPECT_EQ(DrawEntity(n), 0);
    std::vector<std::pair<std::vector<double>, std::vector<double>>> keys = EdgeKeys();
    EXPECT_EQ(keys.size(), c.edges) << c.kind;
    EXPECT_EQ(std::set(keys.begin(), keys.end()).size(), c.edges) << c.kind;

    Rec.shaded.clear();
    FaceOutMode = FACE_SHADE;
    DrawEntity(n);
    FaceOutMode = FACE_SCREEN;
    size_t quads = 0, triangles = 0;
    for (const auto& f : Rec.shaded) (f.size() == 4 ? quads : triangles)++;
    EXPECT_EQ(quads, c.quads) << c.kind;
    EXPECT_EQ(triangles, c.triangles) << c.kind;

    // One point short: nothing is read past the array, nothing drawn.
    std::vector<Vector3> fewer(c.pts.begin(), c.pts.end() - 1);
    Rec.lines.clear();
    EXPECT_EQ(DrawEntity(Add(c.kind, fewer)), 0);
    EXPECT_TRUE(Rec.lines.empty()) << c.kind;
  }
}

TEST_F(PolylineTest, PickHitOnTheFirstFaceStopsTheBox) {
  ObjectNode* n = Add(POLY_PCUBE, Box());
  Rec.stopAfter = 0;
  EXPECT_EQ(DrawEntity(n), 1);
  EXPECT_EQ(Rec.lines.size(), 1u);
  Rec.stopAfter = -1;
  Rec.lines.clear();
  EXPECT_EQ(DrawEntity(Add(POLY_POLYLINE, {{1, 1, 1}})), 0);  // one point: no output
  EXPECT_TRUE(Rec.lines.empty());
}

TEST_F(PolylineTest, MeshGridQuadsAndWraps) {
  auto grid = [](int n, int m) {
    std::vector<Vector3> pts;
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= m; ++c) pts.push_back(Vector3(c, r, 0));
    return pts;
  };
  ObjectNode* one = Add(POLY_MESH, grid(1, 1));
  Poly(one)->segsN = Poly(one)->segsM = 1;
  DrawEntity(one);
  EXPECT_EQ(Rec.lines.size(), 4u);

  ObjectNode* mesh = Add(POLY_MESH, grid(2, 3));
  PolyObject* p = Poly(mesh);
  p->segsN = 2;
  p->segsM = 3;
  Rec.lines.clear();
  DrawEntity(mesh);
  std::vector<std::pair<std::vector<double>, std::vector<double>>> keys = EdgeKeys();
  EXPECT_EQ(keys.size(), 17u);  // 3 rows x 3 + 4 columns x 2, each once
  EXPECT_EQ(std::set(keys.begin(), keys.end()).size(), 17u);

  Rec.shaded.clear();
  FaceOutMode = FACE_SHADE;
  p->flags = POLY_M_CLOSED | POLY_N_CLOSED;
  DrawEntity(mesh);
  EXPECT_EQ(Rec.shaded.size(), 6u + 2u + 3u);  // cells, N row wraps, M column wraps
  FaceOutMode = FACE_SCREEN;

  p->segsN = 3;  // counts that ask for more points than the record holds: nothing
  Rec.lines.clear();
  EXPECT_EQ(DrawEntity(mesh), 0);
  EXPECT_TRUE(Rec.lines.empty());
}

TEST_F(PolylineTest, MoveKeepsParametersOfPipesButMovesAxisPositions) {
  ObjectNode* pipe = Add(POLY_PIPE, {{0, 0, 0}, {1, 0, 0}});
  Poly(pipe)->pointA = Vector3(0.5, 0.25, 0);
  Poly(pipe)->pointB = Vector3(1, 1, 0);
  ObjectNode* extrude = Add(POLY_EXTRUDE, {{0, 0, 0}, {1, 0, 0}});
  Poly(extrude)->pointB = Vector3(0, 0, 3);
  ObjectNode* bezier = Add(POLY_MESH, {{0, 0, 0}, {1, 0, 0}}, POLY_SPLINE);
  Poly(bezier)->pointA = Vector3(0.01, 0, 0);
  for (ObjectNode* n : {pipe, extrude, bezier}) Select(n);
  Vector3 base, to(10, 0, 0);
  TransformSelected(&base, &to, EDIT_MOVE);
  EXPECT_TRUE(Same(Poly(pipe)->points[1], Vector3(11, 0, 0)));
  EXPECT_TRUE(Same(Poly(pipe)->pointA, Vector3(0.5, 0.25, 0)));
  EXPECT_TRUE(Same(Poly(pipe)->pointB, Vector3(1, 1, 0)));
  EXPECT_TRUE(Same(Poly(extrude)->pointA, Vector3(10, 0, 0)));
  EXPECT_TRUE(Same(Poly(extrude)->pointB, Vector3(10, 0, 3)));
  EXPECT_TRUE(Same(Poly(bezier)->pointA, Vector3(0.01, 0, 0)));
  EXPECT_EQ(Nodes().size(), 3u);
}

TEST_F(PolylineTest, CopyAndMirrorKeepOrReplaceTheSource) {
  ObjectNode* n = Add(POLY_POLYLINE, {{1, 0, 0}, {2, 0, 0}});
  CopyText(n->texture, "GOLD");
  n->flags = OBJ_SMOOTH;
  Select(n);
  Vector3 base, to(0, 5, 0);
  TransformSelected(&base, &to, EDIT_COPY);
  std::vector<ObjectNode*> all = Nodes();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(Same(Poly(all[0])->points[0], Vector3(1, 0, 0)));
  EXPECT_TRUE(Same(Poly(all[1])->points[0], Vector3(1, 5, 0)));
  EXPECT_STREQ(all[1]->texture, "GOLD");
  EXPECT_EQ(all[1]->flags, OBJ_SMOOTH);
  EXPECT_EQ(EditOp, EDIT_COPY);

  // Mirror across the vertical line x = 0: a copy without erasing, the object itself with.
  for (int erase : {0, 1}) {
    MirrorEraseOriginals = erase;
    Select(all[0]);
    Vector3 top(0, 1, 0);
    TransformSelected(&base, &top, EDIT_MIRROR);
    EXPECT_EQ(EditOp, EDIT_MIRROR);
  }
  all = Nodes();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(Same(Poly(all[0])->points[0], Vector3(-1, 0, 0)));  // mirrored in place
  EXPECT_TRUE(Same(Poly(all[1])->points[0], Vector3(1, 5, 0)));
  EXPECT_TRUE(Same(Poly(all[2])->points[0], Vector3(-1, 0, 0)));  // the mirrored copy
}

TEST_F(PolylineTest, AssignsSetOrClearTheNodeFlags) {
  ObjectNode* n = Add(POLY_POLYLINE, {{0, 0, 0}, {1, 0, 0}});
  n->flags = OBJ_NO_SHADOW;
  DefaultSmooth = 0;
  Select(n);
  Vector3 o;
  TransformSelected(&o, &o, EDIT_ASSIGN_SMOOTH);
  EXPECT_EQ(n->flags, OBJ_NO_SHADOW);
  DefaultSmooth = 1;
  DefaultNoShadow = 0;
  Select(n);
  TransformSelected(&o, &o, EDIT_ASSIGN_SMOOTH);
  Select(n);
  TransformSelected(&o, &o, EDIT_ASSIGN_NO_SHADOW);
  EXPECT_EQ(n->flags, OBJ_SMOOTH);
  DefaultSmooth = 0;
}

TEST_F(PolylineTest, ArraysAccumulateFromCopyToCopy) {
  auto run = [&](int type, int count, double angle) {
    FreeAllLayers();
    AddLayer("L");
    ObjectNode* n = Add(POLY_POLYLINE, {{1, 0, 0}, {1, 0, 0}});
    Select(n);
    ArrayType = type;
    ArrayCount = count;
    ArrayAngle = angle;
    Vector3 o, step(2, 0, 0);
    TransformSelected(&o, &step, EDIT_ARRAY);
    EXPECT_EQ(EditOp, EDIT_ARRAY);
    std::vector<Vector3> firsts;
    for (ObjectNode* c : Nodes()) firsts.push_back(Poly(c)->points[0]);
    return firsts;
  };
  std::vector<Vector3> rect = run(0, 3, 0);
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_TRUE(Same(rect[3], Vector3(7, 0, 0)));

  // Polar about the base: 360 degrees and 3 copies are 90-degree steps; 1 copy is 180. A
  // positive step turns screen-right towards screen-up (here x towards y), so (1, 0, 0) goes
  // to (0, 1, 0), (-1, 0, 0) and (0, -1, 0) in turn.
  std::vector<Vector3> polar = run(1, 3, 360);
  ASSERT_EQ(polar.size(), 4u);
  const Vector3 turned[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(Same(polar[k], turned[k])) << k << ": " << polar[k].x << "," << polar[k].y;
  std::vector<Vector3> half = run(1, 1, 360);
  EXPECT_TRUE(Same(half.at(1), Vector3(-1, 0, 0)));

  // Along a straight path of length 8 with 4 copies: 2, 4, 6 and 8 units along it.
  std::vector<Vector3> pathPts = {{0, 0, 0}, {0, 8, 0}};
  PolyObject path;
  path.kind = POLY_POLYLINE;
  path.points = pathPts.data();
  path.nPoints = 2;
  ArrayPath = &path;
  std::vector<Vector3> along = run(3, 4, 0);
  ASSERT_EQ(along.size(), 5u);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(Same(along[k], Vector3(1, 2.0 * k, 0))) << k;
  // Along a spline path the copies follow the curve: the last one lies at its end.
  std::vector<Vector3> curvePts = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}};
  path.points = curvePts.data();
  path.nPoints = 4;
  path.flags = POLY_SPLINE;
  path.steps = 8;
  std::vector<Vector3> curved = run(3, 2, 0);
  ASSERT_EQ(curved.size(), 3u);
  EXPECT_TRUE(Same(curved[2], Vector3(1, 6, 0)));
  // Half way along the symmetric curve: the middle of its middle span, (5.75, 3).
  EXPECT_NEAR(curved[1].x, 6.75, 1e-9);
  EXPECT_NEAR(curved[1].y, 3, 1e-9);
  ArrayPath = nullptr;
}

// An explosion turns each face of a box into a face object; a plain wire makes none, so
// "erase originals" keeps it.
TEST_F(PolylineTest, ExplodeMakesFaceObjects) {
  ObjectNode* box = Add(POLY_PCUBE, Box());
  ObjectNode* wire = Add(POLY_POLYLINE, {{0, 0, 0}, {1, 0, 0}});
  Select(box);
  Select(wire);
  ExplodeEraseOriginals = 1;
  ExplodeSelected();
  int faces = 0, polys = 0;
  for (ObjectNode* n : Nodes()) (n->kind == KIND_FACE ? faces : polys)++;
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(polys, 1);
  EXPECT_EQ(Nodes().size(), 7u);
}

// The pick walk finds a wire through its chords, and a spline through its samples.
TEST_F(PolylineTest, PickFindsWires) {
  ObjectNode* wire = Add(POLY_POLYLINE, {{0, 0, 0}, {100, 0, 0}});
  ObjectNode* spline =
      Add(POLY_POLYLINE, {{0, 50, 0}, {40, 50, 0}, {80, 50, 0}, {120, 90, 0}}, POLY_SPLINE);
  SearchRec r = {};
  EXPECT_EQ(SearchAround(&r, 50, 0), 1);
  EXPECT_EQ(wire->selected, 1);
  EXPECT_EQ(spline->selected, 0);
  r = SearchRec();
  EXPECT_EQ(SearchAround(&r, 40, 50), 1);
  EXPECT_EQ(spline->selected, 1);
}
