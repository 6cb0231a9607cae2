// The screen lines of the grid primitives (sphere, torus, cone, disc), drawn as pen paths over
// the whole grid or row by row, are the lines of the grid's cells taken one cell at a time:
// for cell (i, j) with corners c0 = (i, j), c1 = (i + 1, j), c2 = (i + 1, j + 1), c3 = (i, j + 1),
// c0 -> c1 at the start of a row, then c1 -> c2 and c2 -> c3, and c3 -> c0 on the first row.
// The corners are the ones the DXF output of the same primitive hands over, bit for bit, and a
// line that asks to stop ends the walk there.
#include <cstring>
#include <string>
#include <vector>

#include "model/primitive.h"
#include "model_fixture.h"

namespace {

struct Face {
  Vector3 c[4];
};
std::vector<Face> DxfFaces;
void KeepDxfFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  DxfFaces.push_back({{a, b, c, d}});
}

bool SameBits(const Vector3& a, const Vector3& b) { return memcmp(&a, &b, sizeof a) == 0; }

// The lines cell by cell from the cells' corners, in the order the cells come.
std::vector<Segment> CellLines(const std::vector<Face>& faces, int cols) {
  std::vector<Segment> lines;
  Vector3 pen;
  auto line = [&](const Vector3& to) {
    lines.push_back({pen, to});
    pen = to;
  };
  for (size_t k = 0; k < faces.size(); ++k) {
    const int i = static_cast<int>(k) / cols, j = static_cast<int>(k) % cols;
    const Vector3* c = faces[k].c;
    if (j == 0) {
      pen = c[0];
      line(c[1]);
    } else {
      pen = c[1];
    }
    line(c[2]);
    line(c[3]);
    if (i == 0) line(c[0]);
  }
  return lines;
}

class PrimitiveLinesTest : public ModelTest {};

TEST_F(PrimitiveLinesTest, GridLinesAreTheCellsLinesInCellOrder) {
  struct Case {
    int kind, segments, flags;
    Vector3 rotate, scale;
  };
  // 8 and 31 segments make whole-grid paths; 60 a grid of more points than one path holds.
  const Case cases[] = {
      {PRIM_SPHERE, 8, 0, {0, 0, 0}, {1, 1, 1}},     {PRIM_SPHERE, 31, 0, {10, 20, 30}, {2, 1, 3}},
      {PRIM_SPHERE, 60, 0, {0, 45, 0}, {1, 1, 1}},   {PRIM_TORUS, 2, 0, {0, 0, 0}, {1, 1, 1}},
      {PRIM_TORUS, 60, PRIM_ROTATE_XYZ, {5, 6, 7}, {1, 2, 1}},
      {PRIM_CONE, 8, 0, {0, 0, 0}, {1, 1, 1}},       {PRIM_CONE, 8, PRIM_OPEN, {90, 0, 0}, {1, 1, 1}},
      {PRIM_CONE, 1000, 0, {0, 0, 0}, {1, 1, 1}},    {PRIM_DISC, 3, 0, {0, 0, 1}, {1, 1, 1}},
  };
  for (const Case& t : cases) {
    PrimitiveRecord r;
    r.kind = t.kind;
    r.segments = t.segments;
    r.flags = t.flags;
    r.rotate = t.rotate;
    r.scale = t.scale;
    r.position = Vector3(1.5, -2.25, 0.125);
    r.r1 = 1.0;
    r.r2 = 0.375;
    r.length = 2.0;
    const std::string what = "kind " + std::to_string(t.kind) + ", " +
                             std::to_string(t.segments) + " segments";
    DxfFaces.clear();
    Hooks.dxfFace = KeepDxfFace;
    FaceOutMode = FACE_DXF;
    DrawPrimitive(&r);
    FaceOutMode = FACE_SCREEN;
    ASSERT_FALSE(DxfFaces.empty()) << what;
    const int cols = PrimitiveOutputSegments(&r);
    const std::vector<Segment> expected = CellLines(DxfFaces, cols);

    // Whole, then stopped by the line in the middle.
    for (int stop : {-1, static_cast<int>(expected.size()) / 2}) {
      Rec.lines.clear();
      Rec.lineCalls = 0;
      Rec.stopAfter = stop;
      EXPECT_EQ(DrawPrimitive(&r), stop < 0 ? 0 : 1) << what;
      const size_t n = stop < 0 ? expected.size() : static_cast<size_t>(stop) + 1;
      ASSERT_EQ(Rec.lines.size(), n) << what << ", stop " << stop;
      for (size_t k = 0; k < n; ++k) {
        ASSERT_TRUE(SameBits(Rec.lines[k].a, expected[k].a) && SameBits(Rec.lines[k].b, expected[k].b))
            << what << ", stop " << stop << ", line " << k;
      }
    }
    Rec.stopAfter = -1;
  }
}

// A box's screen lines are its four sides' (the first four faces the DXF output hands over),
// each as a face of row 0, column 1: c1 -> c2 -> c3 -> c0; a height field adds its two ridge
// lines from the bottom corners over the top's centre.
TEST_F(PrimitiveLinesTest, BoxLinesAreItsSidesLinesAndAHeightFieldsRidges) {
  for (int kind : {PRIM_CUBE, PRIM_HEIGHTFIELD}) {
    PrimitiveRecord r;
    r.kind = kind;
    r.size = Vector3(1.25, 2, 3.5);
    r.scale = Vector3(1, 0.5, 2);
    r.rotate = Vector3(10, 0, 30);
    r.position = Vector3(-1, 2, 0.5);
    DxfFaces.clear();
    Hooks.dxfFace = KeepDxfFace;
    FaceOutMode = FACE_DXF;
    DrawPrimitive(&r);
    FaceOutMode = FACE_SCREEN;
    ASSERT_EQ(DxfFaces.size(), 6u);
    std::vector<Segment> expected;
    for (int f = 0; f < 4; ++f) {
      const Vector3* c = DxfFaces[f].c;
      expected.push_back({c[1], c[2]});
      expected.push_back({c[2], c[3]});
      expected.push_back({c[3], c[0]});
    }
    Rec.lines.clear();
    Rec.stopAfter = -1;
    EXPECT_EQ(DrawPrimitive(&r), 0);
    ASSERT_EQ(Rec.lines.size(), kind == PRIM_CUBE ? 12u : 16u) << kind;
    if (kind == PRIM_HEIGHTFIELD) {
      const Vector3* side = DxfFaces[0].c;  // o, z, xz, x
      const Vector3 top = Rec.lines[12].b;
      expected.push_back({side[0], top});
      expected.push_back({top, side[3]});
      expected.push_back({side[1], top});
      expected.push_back({top, side[2]});
    }
    for (size_t k = 0; k < expected.size(); ++k)
      EXPECT_TRUE(SameBits(Rec.lines[k].a, expected[k].a) && SameBits(Rec.lines[k].b, expected[k].b))
          << kind << ", line " << k;
  }
}

}  // namespace
