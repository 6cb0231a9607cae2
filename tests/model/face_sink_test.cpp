/*
 * Sends quads and triangles through the output functions and checks what each value of FaceOutMode
 * makes of them: segments recorded in Rec, text in ExportFile, corners for the shader, new objects
 * in the layer, or triangles passed to a hook. The mode, the file, the recorder and the hooks are
 * globals, so a test sets them before its output call and clears Rec between counts. Screen output
 * can move the caller's corners in place, which is why the quad is filled again before it is
 * reused.
 */
#include <cstring>
#include <string>

#include "model_fixture.h"

namespace {

// Reads the whole stream from its start. The flush and rewind are needed because the stream was
// just written, and C requires one of them between writing and reading.
std::string ReadAll(FILE* f) {
  fflush(f);
  rewind(f);
  std::string s;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// A unit square at z = 0, corners in order round the edge, so edge i runs from corner i to corner
// i + 1.
void Quad(Vector3 q[4]) {
  q[0] = Vector3(0, 0, 0);
  q[1] = Vector3(1, 0, 0);
  q[2] = Vector3(1, 1, 0);
  q[3] = Vector3(0, 1, 0);
}

using FaceSinkTest = ModelTest;

// Mask 0 draws nothing on the screen, yet the DXF face still carries all four corners.
TEST_F(FaceSinkTest, MaskSelectsScreenEdgesButNotExportedCorners) {
  Vector3 q[4];
  Quad(q);
  EXPECT_EQ(OutputQuad(q, 0x0F), 0);
  EXPECT_EQ(Rec.lines.size(), 4u);
  Rec.lines.clear();
  Quad(q);
  OutputQuad(q, 0);
  EXPECT_TRUE(Rec.lines.empty());
  ExportFile = tmpfile();
  FaceOutMode = FACE_DXF;
  Quad(q);
  OutputQuad(q, 0);
  EXPECT_EQ(ReadAll(ExportFile),
            "  0\n3DFACE\n  8\nL\n  10\n0\n  20\n0\n  30\n0\n  11\n1\n  21\n0\n  31\n0\n"
            "  12\n1\n  22\n1\n  32\n0\n  13\n0\n  23\n1\n  33\n0\n");
}

// Every mask draws exactly its edges, in corner order, each from corner i to corner i + 1,
// whether or not a move stands between two edges that meet.
TEST_F(FaceSinkTest, EveryMaskDrawsItsEdgesInOrder) {
  for (int n : {3, 4})
    for (int mask = 0; mask < (1 << n); ++mask) {
      SCOPED_TRACE("corners " + std::to_string(n) + ", mask " + std::to_string(mask));
      Rec.lines.clear();
      Vector3 c[4];
      // Every corner differs in both x and y, so a swapped or reversed edge cannot pass as the
      // right one.
      for (int i = 0; i < 4; ++i) c[i] = Vector3(i + 1, 10 * (i + 1), 0);
      // Output works on a copy, which leaves c untouched for building the expected segments.
      Vector3 p[4] = {c[0], c[1], c[2], c[3]};
      ASSERT_EQ(n == 3 ? OutputTriangle(p, mask) : OutputQuad(p, mask), 0);
      std::vector<Segment> want;
      // Bit i stands for the edge leaving corner i: mask 5 on a quad wants 0-1 and 2-3, and mask 4
      // on a triangle wants 2-0 by the wrap.
      for (int i = 0; i < n; ++i)
        if (mask & (1 << i)) want.push_back({c[i], c[(i + 1) % n]});
      ASSERT_EQ(Rec.lines.size(), want.size());
      for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(Rec.lines[k].a.x, want[k].a.x) << k;
        EXPECT_EQ(Rec.lines[k].a.y, want[k].a.y) << k;
        EXPECT_EQ(Rec.lines[k].b.x, want[k].b.x) << k;
        EXPECT_EQ(Rec.lines[k].b.y, want[k].b.y) << k;
      }
    }
}

TEST_F(FaceSinkTest, DxfTriangleRepeatsThirdCornerAndRawSplitsQuads) {
  ExportFile = tmpfile();
  FaceOutMode = FACE_DXF;
  Vector3 t[3] = {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)};
  OutputTriangle(t, 0);
  std::string dxf = ReadAll(ExportFile);
  EXPECT_NE(dxf.find("  12\n7\n  22\n8\n  32\n9\n  13\n7\n  23\n8\n  33\n9\n"), std::string::npos);
  fclose(ExportFile);
  ExportFile = tmpfile();
  FaceOutMode = FACE_RAW;
  Vector3 q[4];
  Quad(q);
  OutputQuad(q, 0);
  // The quad is split along the diagonal c0-c2 into c0 c1 c2 and c2 c3 c0, one triangle per line.
  EXPECT_EQ(ReadAll(ExportFile), "0 0 0 1 0 0 1 1 0\n1 1 0 0 1 0 0 0 0\n");
}

TEST_F(FaceSinkTest, MeshQuadsDrawEveryGridEdgeOnce) {
  Vector3 grid[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) grid[r][c] = Vector3(c, r, 0);
  for (int r = 1; r < 3; ++r)
    for (int c = 0; c < 2; ++c) {
      // Corners run along row r and come back along row r - 1.
      Vector3 q[4] = {grid[r][c], grid[r][c + 1], grid[r - 1][c + 1], grid[r - 1][c]};
      ASSERT_EQ(OutputMeshQuad(q, r, c, 0), 0);
    }
  auto keys = EdgeKeys();
  // Four quads have 16 sides, but the 3 x 3 grid has only 3 x 2 + 3 x 2 = 12 edges; the four inner
  // ones must not be drawn twice.
  EXPECT_EQ(keys.size(), 12u);
  // adjacent_find notices only equal neighbours, so this relies on EdgeKeys putting equal keys
  // side by side.
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  for (const Segment& s : Rec.lines) EXPECT_NEAR(VectorLength(s.b - s.a), 1.0, 1e-12);
}

TEST_F(FaceSinkTest, ScreenTransformsCallerCornersOtherModesDoNot) {
  Layer* l = AddLayer("T", 0);
  l->translate = Vector3(0, 0, 5);
  SetLayerTransform(l);
  Vector3 q[4];
  Quad(q);
  OutputQuad(q, 15);
  EXPECT_EQ(q[2].z, 5.0);
  Quad(q);
  // With this set the corners count as already moved, so the layer's shift of 5 is not applied
  // again.
  PointsPreTransformed = 1;
  OutputQuad(q, 15);
  PointsPreTransformed = 0;
  EXPECT_EQ(q[2].z, 0.0);
  ExportFile = tmpfile();
  FaceOutMode = FACE_RAW;
  Quad(q);
  OutputQuad(q, 15);
  EXPECT_EQ(q[2].z, 0.0);
  // The shader sees the corners where the screen shows them.
  FaceOutMode = FACE_SHADE;
  Vector3 t[3] = {Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  OutputTriangle(t, 0);
  ASSERT_EQ(Rec.shaded.size(), 1u);
  EXPECT_EQ(Rec.shaded[0][1].z, 5.0);
}

TEST_F(FaceSinkTest, PickHitStopsAtOnce) {
  // The hit comes on the line with this index from 0, and that line is still recorded: 1 gives two
  // lines.
  Rec.stopAfter = 1;
  Vector3 q[4];
  Quad(q);
  EXPECT_EQ(OutputQuad(q, 15), 1);
  EXPECT_EQ(Rec.lines.size(), 2u);
  Rec = Recorder();
  Rec.stopAfter = 0;
  Vector3 g[4];
  Quad(g);
  EXPECT_EQ(OutputMeshQuad(g, 1, 0, 1), 1);
}

TEST_F(FaceSinkTest, ExplodeMakesObjectsAndRestoresMode) {
  Layer* l = AddLayer("L", 0);
  FaceOutMode = FACE_EXPLODE;
  // Both counters are globals that add up over calls, so they start from zero here.
  ExplodeCreatedCount = ExplodeFailedCount = 0;
  Vector3 q[4];
  Quad(q);
  OutputQuad(q, 15);
  Vector3 t[3] = {Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  OutputTriangle(t, 7);
  EXPECT_EQ(FaceOutMode, FACE_EXPLODE);
  EXPECT_EQ(ExplodeCreatedCount, 2);
  ASSERT_NE(l->firstObject, nullptr);
  // New objects go to the head of the list, so the triangle made last comes first.
  EXPECT_EQ(l->firstObject->kind, KIND_TRIANGLE);
  EXPECT_EQ(l->firstObject->next->kind, KIND_FACE);
  // Each new object was drawn on the screen at once: 4 quad edges and 3 triangle edges.
  EXPECT_EQ(Rec.lines.size(), 7u);
  FaceRecord* f = static_cast<FaceRecord*>(l->firstObject->next->data);
  EXPECT_EQ(f->c2.x, 1.0);
}

TEST_F(FaceSinkTest, PovSpoolGetsTwoTrianglesPerQuad) {
  // Static because the lambda captures nothing; the clear lets a repeated run start empty.
  static std::vector<Vector3> spooled;
  spooled.clear();
  Hooks.spoolPovTriangle = [](Vector3 a, Vector3 b, Vector3 c) {
    spooled.push_back(a);
    spooled.push_back(b);
    spooled.push_back(c);
    return 1;
  };
  FaceOutMode = FACE_POV;
  Vector3 q[4];
  Quad(q);
  OutputQuad(q, 0);
  ASSERT_EQ(spooled.size(), 6u);
  EXPECT_EQ(spooled[3].x, 1.0);  // c2 starts the second triangle
  EXPECT_EQ(spooled[3].y, 1.0);
  EXPECT_EQ(spooled[5].x, 0.0);  // and c0 ends it
  EXPECT_EQ(spooled[5].y, 0.0);
}

}  // namespace
