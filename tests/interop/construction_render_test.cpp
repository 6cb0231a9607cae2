// The meshes built from picked polylines, rendered: a Coons surface and a ruled surface made
// through the command loop, with their default and with other resolutions, export to a scene
// the ray tracer parses, and each shows where the program's camera view draws it.
#include <cstring>
#include <string>

#include "camera_render.h"
#include "app/install.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "render_support.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/viewport.h"

std::string RunCommandScript(std::vector<std::string> lines);

namespace {

constexpr int kWidth = 160, kHeight = 120;

class ConstructionRender : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    InstallProgram();
    saved = WorkView;
    SetRenderDefaults();
    OptimizePovOut = 0;
    RenderSettings.backgroundOn = 1;
    RenderSettings.backgroundColor = Vector3(0, 0, 1);
    TextureRecord matte;
    strcpy(matte.name, "matte");
    matte.pigment.colour1 = {1, 1, 1, 0};
    ASSERT_EQ(StoreWorkTexture(&matte), 1);
  }
  void TearDown() override {
    WorkView = saved;
    FilesTest::TearDown();
  }
  static void AddPolyline(const std::vector<Vector3>& pts) {
    PolyObject p;
    p.kind = POLY_POLYLINE;
    p.steps = 8;
    for (const Vector3& v : pts) PolyInsertPoint(&p, &v, p.nPoints);
    PolyCloneToLayer(&p);
    free(p.points);
  }
  // The default camera seen in a 160 x 120 camera view, as the render sees it.
  void CameraView() { UseCameraView(saved, kWidth, kHeight); }
  bool Render(const std::string& name, Image* img, std::string* log) {
    return ExportAndRender(scenes, name, kWidth, kHeight, img, log);
  }

  Viewport saved;
};

// A thin shape (a wire, a sheet seen on edge) shows at least some of itself in the 5 x 5
// pixels around where the camera view draws a point of it.
void ExpectSomeOf(const Image& img, const Vector3& at, const std::string& log) {
  int x = -1, y = -1;
  ASSERT_TRUE(DrawnPixel(at, &x, &y));
  ASSERT_TRUE(x > 2 && y > 2 && x < img.width - 3 && y < img.height - 3);
  int shown = 0;
  for (int j = y - 2; j <= y + 2; ++j)
    for (int i = x - 2; i <= x + 2; ++i) shown += !BlueBackground(img, i, j);
  EXPECT_GT(shown, 0) << at.x << "," << at.y << "," << at.z << ": nothing at " << x << "," << y
                      << "\n"
                      << log;
}

}  // namespace

TEST_F(ConstructionRender, CoonsAndRuledMeshesRender) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const struct {
    const char* name;
    const char *n, *m;
  } resolutions[] = {{"defaults", "", ""}, {"other", "3", "12"}};
  for (const auto& r : resolutions) {
    FreeAllLayers();
    NewLayerAtHead();
    WorkView = saved;
    // The Coons boundary: a square from (-3,-1) to (-1,1) with its first edge bowed out of
    // the plane; the ruled surface between two edges of different lengths.
    AddPolyline({{-3, -1, 0}, {-2, -1, -0.5}, {-1, -1, 0}});
    AddPolyline({{-1, -1, 0}, {-1, 1, 0}});
    AddPolyline({{-3, 1, 0}, {-1, 1, 0}});
    AddPolyline({{-3, -1, 0}, {-3, 1, 0}});
    AddPolyline({{1, -1, 0}, {3, -1, 0}});
    AddPolyline({{1, 1, 0}, {2, 1, 0.25}, {3.5, 1, 0}});
    const std::string coons =
        RunCommandScript({"COONS", "-2.5,-1,-0.25", "-1,0,0", "-2,1,0", "-3,0,0", r.n, r.m});
    const std::string ruled = RunCommandScript({"RULSURF", "2,-1,0", "1.5,1,0.125", r.n, r.m});
    int meshes = 0;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
      PolyObject* p = static_cast<PolyObject*>(n->data);
      if (n->kind != KIND_POLYLINE || p->kind != POLY_MESH) continue;
      ++meshes;
      strcpy(n->texture, "matte");
    }
    ASSERT_EQ(meshes, 2) << coons << ruled;
    CameraView();
    Image img;
    std::string log;
    ASSERT_TRUE(Render(r.name, &img, &log)) << log;
    ExpectProbes(img, {{{-2, 0, 0}, true}, {{2, 0, 0}, true}, {{0, 0.5, 0}, false}},
                 std::string(r.name) + "\n" + log);
  }
}

// A staircase, a screw and a spring typed with their defaults and with other answers, and the
// in-place conversions of five polylines, export to a scene that parses, and each shows where
// the camera view draws it.
TEST_F(ConstructionRender, HelicesAndConversionsParse) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const std::vector<std::vector<std::string>> scripts[] = {
      {{"STAIRCASE", "-2,0,0", "0.1", "0.5", "0.9", "3"},
       {"SCREWTHREAD", "2,0,0", "1", "0.4", "0.2", "0.1", "3", ""},
       {"SPRING", "0,2,0", "0.5", "0.05", "0.2", "0", "2", "20"}},
      {{"STAIRCASE", "-2,0,0", "0.05", "0.45", "1", "24"},
       {"SCREWTHREAD", "2,0,0", "2", "0.5", "0.1", "0.2", "4", "40"},
       {"SPRING", "0,2,0", "0.25,2,0", "0.25,2.1,0", "0.1", "0.05", "3", "10"}},
  };
  int round = 0;
  for (const auto& lines : scripts) {
    const bool first = round == 0;
    FreeAllLayers();
    NewLayerAtHead();
    WorkView = saved;
    AddPolyline({{-3, -3, 0}, {-2.5, -2.5, 0}});
    AddPolyline({{-1.5, -3, 0}, {-1, -2.5, 0}});
    AddPolyline({{0, -3, 0}, {0.5, -2.5, 0}});
    AddPolyline({{1.5, -3, 0}, {2, -2.5, 0}});
    AddPolyline({{3, -3, 0}, {3.5, -2.5, 0}});
    std::string t;
    for (const auto& script : lines) t += RunCommandScript(script);
    t += RunCommandScript({"EXTRUDE", "-2.75,-2.75,0", "0,0,0", "0,0,0.5"});
    t += RunCommandScript({"REVOLUTION", "-1.25,-2.75,0", "-1.5,-3,0", "-1.5,-2,0"});
    t += RunCommandScript({"CONE-SWEEP", "0.25,-2.75,0", "0.25,-2,0"});
    t += RunCommandScript({"THICKEN", "1.75,-2.75,0", "0.1", "", ""});
    t += RunCommandScript({"WALL", "3.25,-2.75,0", "0.5", ""});
    ASSERT_EQ(t.find("*cancel*"), std::string::npos) << t;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) strcpy(n->texture, "matte");
    CameraView();
    Image img;
    std::string log;
    ASSERT_TRUE(Render("helices" + std::to_string(round++), &img, &log)) << log;
    ExpectProbes(img, {{{-2, 0, 0}, true}, {{2, 0, 0}, true}, {{0, 0.7, 0}, false}}, log);
    // The spring's wire around its centre (the first one's hole is empty), and each converted
    // polyline half way along it: the extrusion half way up, the revolution on its axis.
    const double wire = first ? 0.5 : 0.25;
    ExpectSomeOf(img, {wire, 2, 0}, log);
    ExpectSomeOf(img, {-wire, 2, 0}, log);
    if (first) ExpectProbes(img, {{{0, 2, 0}, false}}, log);
    for (const Vector3& at :
         {Vector3(-2.75, -2.75, 0.25), Vector3(-1.5, -2.75, 0), Vector3(0.25, -2.75, 0),
          Vector3(1.75, -2.75, 0), Vector3(3.25, -2.75, 0)})
      ExpectSomeOf(img, at, log);
  }
}
