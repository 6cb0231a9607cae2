// Swept surfaces, pipes and walls in the files: the work file carries them byte for byte, and
// the DXF, RAW, EXPLODE and scene-file outputs of one scene agree on its faces.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/install.h"
#include "base/text.h"
#include "files/dxf_export.h"
#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "files/raw_export.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/selection.h"
#include "model/walks.h"
#include "ui/command_loop.h"
#include "ui/config.h"

namespace {

class SweepFiles : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    InstallProgram();  // every object kind's output and the exporters' hooks
    CopyText(WorkFileName, "SCENE");
  }
  void TearDown() override {
    PovWritePipe = PovWriteWall = nullptr;
    FilesTest::TearDown();
  }

  static ObjectNode* Add(int kind, std::vector<Vector3> pts, int flags, Vector3 a, Vector3 b,
                         double angle, int segsN, int segsM) {
    PolyObject p;
    p.kind = kind;
    p.flags = static_cast<uint8_t>(flags);
    p.pointA = a;
    p.pointB = b;
    p.angle = angle;
    p.segsN = segsN;
    p.segsM = segsM;
    p.steps = 5;
    return AddPolyNode(p, pts);
  }

  // One of each kind, straight and spline, open and closed.
  static void Scene() {
    const std::vector<Vector3> bend = {{0, 0, 0}, {2, 0, 1}, {3, 2, 0}, {1, 3, -1}, {0.5, 1, 2}};
    Add(POLY_EXTRUDE, bend, 0, {0, 0, 0}, {0, 0, 3}, 0, 0, 0);
    Add(POLY_EXTRUDE, bend, POLY_SPLINE | POLY_CLOSED, {0, 0, 0}, {1, 1, 3}, 0, 12, 0);
    Add(POLY_CONE_SWEEP, bend, POLY_CLOSED, {0, 5, 0}, {}, 0, 0, 0);
    Add(POLY_REVOLUTION, bend, 0, {-2, 0, 0}, {-2, 1, 0}, 360, 0, 16);
    Add(POLY_REVOLUTION, bend, POLY_SPLINE, {-2, 0, 0}, {-2, 0, 1}, 135.5, 9, 7);
    Add(POLY_PIPE, bend, POLY_CLOSED, {0.2, 0.4, 0}, {1, 3, 0}, 0, 0, 8);
    Add(POLY_PIPE, bend, POLY_SPLINE, {0.2, 0.2, 0}, {0, 2, 0}, 0, 10, 6);
    Add(POLY_WALL, bend, 0, {2, 0.25, 0}, {}, 0, 0, 0);
  }
};

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(SweepFiles, SaveLoadSaveKeepsEveryByte) {
  Scene();
  const std::string path = work + "/sweeps.qvb";
  ASSERT_EQ(SaveWorkFile(path.c_str()), 1);
  const std::string first = ReadFile(path);
  FreeAllLayers();
  ASSERT_EQ(LoadWorkFile(path.c_str()), 1);
  int count = 0;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) ++count;
  EXPECT_EQ(count, 8);
  ASSERT_EQ(SaveWorkFile(path.c_str()), 1);
  EXPECT_EQ(ReadFile(path), first);
}

// The faces of one scene: RAW writes as many triangles as the scene file's spooled surfaces
// plus the triangles of the pipes and walls, DXF as many 3DFACEs as EXPLODE makes objects.
TEST_F(SweepFiles, EveryExportCountsTheSameFaces) {
  Scene();
  const std::string scene = scenes + "/sweeps.pov";
  ASSERT_EQ(WritePovScene(scene.c_str()), 1);
  const std::string pov = ReadFile(scene);
  EXPECT_EQ(pov.find("nan"), std::string::npos);
  ASSERT_EQ(Com_ExportRaw(), 1);
  ASSERT_EQ(Com_ExportDxf(), 1);
  const std::string raw = ReadFile(work + "/SCENE.raw"), dxf = ReadFile(work + "/SCENE.dxf");
  // The pipes and walls are cones and boxes in the scene file: count their RAW lines apart.
  size_t bodies = 0;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
    PolyObject* p = static_cast<PolyObject*>(n->data);
    if (p->kind != POLY_PIPE && p->kind != POLY_WALL) continue;
    const std::string lines = CaptureExport([n] {
      FaceOutMode = FACE_RAW;
      DrawEntity(n);
      FaceOutMode = FACE_SCREEN;
    });
    bodies += Occurrences(lines, "\n");
  }
  const size_t rawTriangles = Occurrences(raw, "\n") - 1;  // the layer's name line
  EXPECT_EQ(rawTriangles, Occurrences(pov, "triangle {") + bodies);
  EXPECT_GT(bodies, 0u);
  EXPECT_EQ(Occurrences(pov, "cone {") > 0 && Occurrences(pov, "box {") > 0, true) << pov;

  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
    n->selected = 1;
    ++SelectedCount;
  }
  ExplodeEraseOriginals = 1;
  ExplodeSelected();
  size_t made = 0;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
    EXPECT_NE(n->kind, KIND_POLYLINE);
    ++made;
  }
  EXPECT_EQ(Occurrences(dxf, "3DFACE"), made);
}

// A loaded file's numbers that are not finite never reach an output.
TEST_F(SweepFiles, NonFiniteNumbersNeverReachTheSceneFile) {
  Add(POLY_REVOLUTION, {{1, 0, 0}, {NAN, 1, 0}, {1, 2, INFINITY}}, 0, {0, 0, 0}, {0, NAN, 0}, NAN,
      0, 8);
  Add(POLY_PIPE, {{1, 0, 0}, {2, 1, 0}}, 0, {NAN, 1, 0}, {1, 3, 0}, 0, 0, 8);
  const std::string path = work + "/bad.qvb";
  ASSERT_EQ(SaveWorkFile(path.c_str()), 1);
  FreeAllLayers();
  ASSERT_EQ(LoadWorkFile(path.c_str()), 1);
  const std::string scene = scenes + "/bad.pov";
  ASSERT_EQ(WritePovScene(scene.c_str()), 1);
  const std::string pov = ReadFile(scene);
  EXPECT_NE(pov.find("union { // Surface of Revolution"), std::string::npos) << pov;
  EXPECT_NE(pov.find("union { // Poly_Pipe"), std::string::npos) << pov;
  EXPECT_EQ(pov.find("nan"), std::string::npos) << pov;
  EXPECT_EQ(pov.find("inf"), std::string::npos) << pov;
  ASSERT_EQ(Com_ExportRaw(), 1);
  const std::string raw = ReadFile(work + "/SCENE.raw");
  EXPECT_EQ(raw.find("nan"), std::string::npos) << raw;
}
