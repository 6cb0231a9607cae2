// Curved meshes in the scene file: bicubic patches written from the patch walk while
// BezierOutput is on, their text, step counts and types, and the triangles otherwise.
#include "files/pov_bicubic.h"

#include <string>
#include <vector>

#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

// A stored SPLINE mesh with P[r][c] = (c, 0, r), or heights that bend it.
ObjectNode* BezierNode(int n, int m, int flags = 0, double angle = 8.0, bool bent = false) {
  std::vector<Vector3> pts;
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= m; ++c) pts.push_back(Vector3(c, bent ? (r * 7 + c * 3) % 5 : 0, r));
  PolyObject p;
  p.kind = POLY_MESH;
  p.flags = static_cast<uint8_t>(POLY_SPLINE | flags);
  p.segsN = n;
  p.segsM = m;
  p.steps = 4;
  p.angle = angle;
  p.pointA = Vector3(0.01, 0, 0);
  p.points = pts.data();
  p.nPoints = static_cast<int>(pts.size());
  return NewObjectNode(ClonePolyObject(p), KIND_POLYLINE);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class PovBicubic : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    PovWritePipe = PovWriteWall = nullptr;  // the curved meshes' writer alone
    BezierOutput = 1;
    OptimizePovOut = 1;
    PovIndentString = "\n";
    Hooks.print = [](const char* text) { CmdPrintf("%s", text); };  // as the program binds it
  }
  void TearDown() override {
    PovWriteBicubicMesh = nullptr;
    Hooks.print = nullptr;
    FilesTest::TearDown();
  }
  static std::string Text(ObjectNode* n) {
    return CaptureExport([n] { PovWritePolyObject(n); });
  }
};

}  // namespace

// One patch whose corners are the grid's corners, in the six lines of the patch text.
TEST_F(PovBicubic, OnePatchTextAsWorkedByHand) {
  const std::string expected =
      "union {\n"
      "    bicubic_patch { type 0  flatness 0.01  u_steps 4  v_steps 8\n"
      "        <0.00000000, 0.00000000, 0.00000000>, <1.00000000, 0.00000000, 0.00000000>, "
      "<2.00000000, 0.00000000, 0.00000000>, <3.00000000, 0.00000000, 0.00000000>,\n"
      "        <0.00000000, 0.00000000, 1.00000000>, <1.00000000, 0.00000000, 1.00000000>, "
      "<2.00000000, 0.00000000, 1.00000000>, <3.00000000, 0.00000000, 1.00000000>,\n"
      "        <0.00000000, 0.00000000, 2.00000000>, <1.00000000, 0.00000000, 2.00000000>, "
      "<2.00000000, 0.00000000, 2.00000000>, <3.00000000, 0.00000000, 2.00000000>,\n"
      "        <0.00000000, 0.00000000, 3.00000000>, <1.00000000, 0.00000000, 3.00000000>, "
      "<2.00000000, 0.00000000, 3.00000000>, <3.00000000, 0.00000000, 3.00000000>\n"
      "    }\n"
      "}";
  ObjectNode* n = BezierNode(3, 3);
  EXPECT_EQ(Text(n), expected);
  OptimizePovOut = 0;
  const std::string plain = Text(n);
  EXPECT_EQ(Count(plain, "bicubic_patch { type 1  flatness"), 1u) << plain;
}

// Ordinary patches carry (steps, trunc(angle)), the row-wrap seams the two swapped; the
// smoothed shared edge appears in both neighbouring patches.
TEST_F(PovBicubic, PatchCountsAndStepsPerWalk) {
  std::string text = Text(BezierNode(5, 7, POLY_M_CLOSED, 8.9));
  EXPECT_EQ(Count(text, "bicubic_patch"), 8u) << text;  // 2 x 3, one seam per row window
  EXPECT_EQ(Count(text, "u_steps 4  v_steps 8\n"), 8u);
  EXPECT_EQ(Count(text, ">,\n"), 3u * 8);  // three rows end with a comma, the fourth not
  EXPECT_EQ(Count(text, ">\n    }"), 8u);

  text = Text(BezierNode(5, 3, POLY_N_CLOSED, 8.9, true));
  EXPECT_EQ(Count(text, "u_steps 4  v_steps 8\n"), 2u) << text;
  EXPECT_EQ(Count(text, "u_steps 8  v_steps 4\n"), 1u);
  // Rows 2 and 3 of column 0 are (0, 4, 2) and (0, 1, 3): the shared corner is their midpoint,
  // closing the first patch and opening the second.
  EXPECT_EQ(Count(text, "<0.00000000, 2.50000000, 2.50000000>"), 2u) << text;
}

// Counts that make no patches write none, with a note; BezierOutput off spools the patches'
// small quads as triangles instead.
TEST_F(PovBicubic, UnfitMeshesAndTriangleFallback) {
  CmdTranscriptClear();
  EXPECT_EQ(Count(Text(BezierNode(4, 3)), "bicubic_patch"), 0u);
  EXPECT_NE(CmdTranscript().find("Bezier mesh of 4 x 3 cells skipped"), std::string::npos)
      << CmdTranscript();

  ObjectNode* n = BezierNode(5, 3, POLY_FRAME, 8, true);
  BezierOutput = 0;
  const std::string text = Text(n);
  EXPECT_EQ(Count(text, "bicubic_patch"), 0u);
  // 2 patches x 32 quads plus the 5 x 3 control grid, two triangles each (the flat ones of the
  // grid included: this mesh's cells are all bent).
  EXPECT_EQ(Count(text, "triangle {"), 2u * (64 + 15)) << text.substr(0, 400);
  EXPECT_EQ(text.find("nan"), std::string::npos);
}

// Points so large that their midpoints overflow, or too far out to be written as numbers the
// ray tracer reads: those patches are left out, never nan, inf or hundreds of digits.
TEST_F(PovBicubic, OverflowingPatchesAreSkipped) {
  for (double y : {1.7e308, 1e250, 1.1e15}) {
    SCOPED_TRACE(y);
    ObjectNode* n = BezierNode(5, 3);
    PolyObject* p = static_cast<PolyObject*>(n->data);
    for (int i = 0; i < p->nPoints; ++i) p->points[i].y = (i / 4) % 2 ? y : -y;
    CmdTranscriptClear();
    const std::string text = Text(n);
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("bicubic_patch"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(CmdTranscript().find("2 Bezier patches skipped"), std::string::npos);
  }
}

// A scene export that would take long gives way to a queued Ctrl-C: " Terminated...", the old
// scene stays, and no half of the new one is left beside it.
TEST_F(PovBicubic, BrokenExportLeavesTheOldScene) {
  BezierOutput = 0;
  for (int i = 0; i < 3; ++i)
    static_cast<PolyObject*>(BezierNode(7, 7, 0, 1000)->data)->steps = 1000;
  const std::string path = scenes + "/scene.pov";
  WriteFile(path, "old");
  HeadlessQueueKey(3);
  CmdTranscriptClear();
  EXPECT_EQ(WritePovScene(path.c_str()), 0);
  EXPECT_NE(CmdTranscript().find(" Terminated..."), std::string::npos) << CmdTranscript();
  EXPECT_EQ(ListDir(scenes), "scene.pov ");
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(HeadlessQueueLength(), 0);
}

// Every output of a curved mesh gets the same small quads: two triangles each in the scene
// file and in RAW, one 3DFACE each in DXF, one new object each by EXPLODE.
TEST_F(PovBicubic, EveryOutputGetsTheSameQuads) {
  ObjectNode* n = BezierNode(5, 7, POLY_M_CLOSED, 8, true);
  const size_t quads = 8 * 32;
  BezierOutput = 0;
  EXPECT_EQ(Count(Text(n), "triangle {"), 2 * quads);
  auto run = [n](int mode) {
    return CaptureExport([n, mode] {
      FaceOutMode = mode;
      DrawEntity(n);
      FaceOutMode = FACE_SCREEN;
    });
  };
  EXPECT_EQ(Count(run(FACE_DXF), "3DFACE"), quads);
  EXPECT_EQ(Count(run(FACE_RAW), "\n"), 2 * quads);
  ExplodeCreatedCount = ExplodeFailedCount = 0;
  run(FACE_EXPLODE);
  EXPECT_EQ(ExplodeCreatedCount, static_cast<int>(quads));
  EXPECT_EQ(ExplodeFailedCount, 0);
}

// Saved, loaded and saved again, a curved mesh keeps every byte, and the loaded one writes the
// same patches.
TEST_F(PovBicubic, WorkFileKeepsTheMeshExactly) {
  ObjectNode* n = BezierNode(5, 3, POLY_FRAME | POLY_N_CLOSED, 8.5, true);
  static_cast<PolyObject*>(n->data)->pointA.x = 0.025;
  const std::string patches = Text(n);
  const std::string first = work + "/bezier.qvb", second = work + "/again.qvb";
  ASSERT_EQ(SaveWorkFile(first.c_str()), 1);
  ASSERT_EQ(LoadWorkFile(first.c_str()), 1);
  ASSERT_EQ(SaveWorkFile(second.c_str()), 1);
  EXPECT_EQ(ReadFile(first), ReadFile(second));
  ObjectNode* loaded = nullptr;
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* o = l->firstObject; o; o = o->next)
      if (o->kind == KIND_POLYLINE) loaded = o;
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Text(loaded), patches);
  EXPECT_NE(patches.find("flatness 0.025  u_steps 8  v_steps 4"), std::string::npos) << patches;
}
