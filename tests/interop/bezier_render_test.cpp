// Curved meshes rendered by the ray tracer: written as bicubic patches and as the triangles of
// the program's own evaluation, both parse, show the surface where the program's camera view
// draws it, and cover the same pixels.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/install.h"
#include "commands/light_commands.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/mesh.h"
#include "render_support.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/viewport.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

std::vector<Vector3> shaded;  // first corners of the evaluated quads

class BezierRender : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    InstallProgram();  // binds the kinds and the scene writers, bicubic patches too
    saved = WorkView;
    SetRenderDefaults();
    RenderSettings.backgroundOn = 1;
    RenderSettings.backgroundColor = Vector3(0, 0, 1);
    UseCameraView(kWidth, kHeight);
    TextureRecord matte;
    strcpy(matte.name, "matte");
    matte.pigment.colour1 = {1, 1, 1, 0};
    ASSERT_EQ(StoreWorkTexture(&matte), 1);
  }
  void TearDown() override {
    WorkView = saved;
    BezierOutput = 1;
    FilesTest::TearDown();
  }
  bool Render(const std::string& name, Image* img, std::string* scene, std::string* log) {
    return ExportAndRender(scenes, name, kWidth, kHeight, img, scene, log);
  }
  Viewport saved;
};

ObjectNode* AddMesh(int n, int m, int flags, Vector3 (*at)(int r, int c)) {
  std::vector<Vector3> pts;
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= m; ++c) pts.push_back(at(r, c));
  PolyObject p;
  p.kind = POLY_MESH;
  p.flags = static_cast<uint8_t>(POLY_SPLINE | flags);
  p.segsN = n, p.segsM = m, p.steps = 4, p.angle = 8, p.pointA = Vector3(0.01, 0, 0);
  p.points = pts.data();
  p.nPoints = static_cast<int>(pts.size());
  ObjectNode* node = NewObjectNode(ClonePolyObject(p), KIND_POLYLINE);
  strcpy(node->texture, "matte");
  return node;
}

}  // namespace

// A domed sheet of 2 x 2 patches and a tube closed by its seam patches, in both outputs.
TEST_F(BezierRender, PatchesAndTrianglesShowTheSameSurface) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  ObjectNode* dome = AddMesh(5, 5, 0, [](int r, int c) {
    const double x = -3 + 0.5 * c, y = -1.25 + 0.5 * r;
    return Vector3(x, y, (r % 5 && c % 5) ? -0.6 : 0);
  });
  AddMesh(3, 7, POLY_M_CLOSED, [](int r, int c) {
    const double a = (c + 0.5) * 3.141592653589793 / 4;
    return Vector3(1.75 + std::cos(a), -1 + 2.0 * r / 3, std::sin(a));
  });
  LightRecord light;
  light.position = Vector3(0, 4, -10);
  AddLightObject(&light);

  // Where the program's evaluation puts the dome: the first corner of every fourth quad.
  shaded.clear();
  Hooks.shadeQuad = [](Vector3 a, Vector3, Vector3, Vector3) {
    shaded.push_back(a);
    return 1;
  };
  FaceOutMode = FACE_SHADE;
  OutputMesh(static_cast<PolyObject*>(dome->data));
  FaceOutMode = FACE_SCREEN;
  Hooks.shadeQuad = nullptr;
  ASSERT_EQ(shaded.size(), 4u * 32);

  Image patches, triangles;
  std::string scene, log;
  BezierOutput = 1;
  ASSERT_TRUE(Render("patches", &patches, &scene, &log)) << log << scene;
  EXPECT_EQ(scene.find("triangle"), std::string::npos);
  BezierOutput = 0;
  ASSERT_TRUE(Render("triangles", &triangles, &scene, &log)) << log << scene;
  EXPECT_EQ(scene.find("bicubic_patch"), std::string::npos);
  EXPECT_EQ(scene.find("nan"), std::string::npos);

  const Vector3 tubeFront(1.75, 0, -1), above(-1.75, 1.9, 0);
  for (const Image* img : {&patches, &triangles}) {
    int inside = 0, probes = 0;
    for (size_t i = 0; i < shaded.size(); i += 4) {
      int x, y;
      ASSERT_TRUE(DrawnPixel(shaded[i], &x, &y));
      // Corners on the sheet's rim may land on its silhouette; inner ones must be covered.
      const Vector3& p = shaded[i];
      if (p.x < -2.9 || p.x > -0.6 || p.y < -1.2 || p.y > 1.2) continue;
      ++probes;
      inside += !BlueBackground(*img, x, y);
    }
    EXPECT_EQ(inside, probes) << (img == &patches ? "patches" : "triangles");
    int x, y;
    ASSERT_TRUE(DrawnPixel(tubeFront, &x, &y));
    EXPECT_FALSE(BlueBackground(*img, x, y)) << "tube at " << x << "," << y;
    ASSERT_TRUE(DrawnPixel(above, &x, &y));
    EXPECT_TRUE(BlueBackground(*img, x, y)) << "above the sheet at " << x << "," << y;
  }
  // The two outputs cover the same pixels, up to the silhouettes' edges.
  int differ = 0, covered = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      differ += BlueBackground(patches, x, y) != BlueBackground(triangles, x, y);
      covered += !BlueBackground(patches, x, y);
    }
  EXPECT_GT(covered, kWidth * kHeight / 20);
  EXPECT_LT(differ, covered / 50) << differ << " of " << covered;
}
