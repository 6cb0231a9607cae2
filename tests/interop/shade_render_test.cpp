// SHADE against POV-Ray 3.7: a small scene (interpenetrating boxes and a sphere, a wall behind,
// a box through the camera plane) is shaded by SHADE in layer colours, and the same objects,
// as POV-Ray's own box and sphere, are rendered flat from the same camera, in the camera view
// and in parallel views. Away from the boundaries between objects, at least 99% of the pixels
// show the same object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/pov_camera.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "render_support.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/shade.h"
#include "ui/viewport.h"

namespace {

struct ViewCase {
  const char* name;
  int viewType;
  int world;
  double pitch, heading;
  double size;  // view size of a parallel view
};

void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.name;
}

// Layer colours of the four objects and the pure colours POV-Ray paints them in.
const int kColours[4] = {9, 10, 12, 14};
const char* kPovColours[4] = {"<1,0,0>", "<0,1,0>", "<0,0,1>", "<1,1,0>"};

PrimitiveRecord Box(Vector3 at, Vector3 size) {
  PrimitiveRecord r;
  r.kind = PRIM_CUBE, r.position = at, r.size = size, r.scale = Vector3(1, 1, 1);
  return r;
}

std::vector<PrimitiveRecord> SceneObjects() {
  PrimitiveRecord sphere;
  sphere.kind = PRIM_SPHERE, sphere.r1 = 1.3, sphere.position = Vector3(-0.4, 1.1, 0);
  sphere.scale = Vector3(1, 1, 1), sphere.segments = 16;
  return {Box(Vector3(-2, -1, -1), Vector3(2, 2, 2)), sphere,
          Box(Vector3(-6, -4, 3), Vector3(12, 8, 0.5)),
          Box(Vector3(1, -2, -13), Vector3(2.5, 3, 8))};  // through the camera plane
}

void BuildScene() {
  FreeAllLayers();
  const std::vector<PrimitiveRecord> objects = SceneObjects();
  for (int i = 0; i < 4; ++i) {
    Layer* l = NewLayerAtTail();
    l->colour = kColours[i];
    NewPrimitiveObject(&objects[i]);
  }
}

// The objects as the ray tracer's own primitives, from what the records mean (a cube from its
// corner along +X, +Y and +Z by its size; a sphere about its centre), not from the program's
// triangles: a fault shared by tessellation and shading cannot agree with these.
std::string NativeObject(const PrimitiveRecord& r) {
  char text[256];
  const Vector3& p = r.position;
  if (r.kind == PRIM_SPHERE) {
    snprintf(text, sizeof text, "sphere { <%.9g,%.9g,%.9g>, %.9g", p.x, p.y, p.z, r.r1);
  } else {
    const Vector3 q = p + r.size;
    snprintf(text, sizeof text, "box { <%.9g,%.9g,%.9g>, <%.9g,%.9g,%.9g>", p.x, p.y, p.z, q.x, q.y,
             q.z);
  }
  return text;
}

// The camera of a parallel view: orthographic along the view's out-of-screen axis, spanning
// the viewport's area exactly.
void WriteParallelCamera(FILE* f, const Viewport& v) {
  Vector3 right = v.axisRow1, up = v.axisRow2, out = v.axisRow3;
  if (v.world) {
    right = v.axisRow1 * v.cosHeading - v.axisRow2 * v.sinHeading;
    up = (v.axisRow1 * v.sinHeading + v.axisRow2 * v.cosHeading) * v.cosPitch +
         v.axisRow3 * v.sinPitch;
    out = v.axisRow1 * (-v.sinHeading * v.sinPitch) + v.axisRow2 * (-v.cosHeading * v.sinPitch) +
          v.axisRow3 * v.cosPitch;
  }
  const Vector3 c = v.center, at = c + out * 100.0;
  const double h = 2 * v.halfHeight / v.scale, w = 2 * v.halfWidth / v.scale;
  fprintf(f,
          "camera { orthographic location <%.9g,%.9g,%.9g> sky <%.9g,%.9g,%.9g>\n"
          "  up <%.9g,%.9g,%.9g> right <%.9g,%.9g,%.9g> look_at <%.9g,%.9g,%.9g> }\n",
          at.x, at.y, at.z, up.x, up.y, up.z, up.x * h, up.y * h, up.z * h, right.x * w,
          right.y * w, right.z * w, c.x, c.y, c.z);
}

class ShadeRenderTest : public FilesTest, public ::testing::WithParamInterface<ViewCase> {
 protected:
  void TearDown() override {
    StopAnswering();
    FilesTest::TearDown();
  }
};

TEST_P(ShadeRenderTest, AgreesWithPovRayAwayFromEdges) {
  if (!OnPath("povray") || !OnPath("convert")) GTEST_SKIP() << "povray or convert not installed";
  const ViewCase& c = GetParam();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);
  WorkView = Viewport();
  SetViewportRect(&WorkView, 0, 0, 560, 420);
  WorkView.showGrid = WorkView.showAxis = WorkView.showCenter = WorkView.showLabel = 0;
  const Vector3 cam(0, 4, -10), target(0, 0, 0);
  WorkView.up = Vector3(0, 1, 0);
  SetCamera(&WorkView, &cam, &target);
  SetCameraAngle(&WorkView, 45);
  SetViewType(&WorkView, c.viewType);
  if (c.viewType != kViewCamera) {
    SetViewSize(&WorkView, c.size);
    WorkView.world = c.world;
    SetPitch(&WorkView, c.pitch);
    SetHeading(&WorkView, c.heading);
  }
  BuildScene();

  // The program's side: SHADE with faces in the layer colours and edges in colour 0.
  ShadeType = 3;
  Edge_Color = 0;
  ScriptAnswers({"Y"});
  RunningCommand = 810;
  ASSERT_EQ(Com_Shade(), 1);
  RunningCommand = 0;
  StopAnswering();
  const int left = GetRectLeft(&WorkView), top = GetRectTop(&WorkView);
  const int width = 2 * WorkView.halfWidth, height = 2 * WorkView.halfHeight;

  // POV-Ray's side: the same objects, each flat in its colour, on black.
  FILE* f = fopen((work + "/shade.pov").c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\nbackground { color rgb 0 }\n", f);
  if (c.viewType == kViewCamera)
    ASSERT_EQ(WritePovCamera(f, &WorkView), 1);
  else
    WriteParallelCamera(f, WorkView);
  const std::vector<PrimitiveRecord> objects = SceneObjects();
  for (int i = 0; i < 4; ++i)
    fprintf(f, "\n%s\n  texture { pigment { color rgb %s } finish { ambient 1 diffuse 0 } } }\n",
            NativeObject(objects[i]).c_str(), kPovColours[i]);
  ASSERT_EQ(fclose(f), 0);
  const int povWidth =
      c.viewType == kViewCamera ? height * ScreenInfo.maxX / ScreenInfo.maxY : width;
  ASSERT_EQ(
      RunIn(work, {"povray", "+Ishade.pov", "+Oshade.png", "+FN", "+W" + std::to_string(povWidth),
                   "+H" + std::to_string(height), "-A", "-D", "-V"}),
      0)
      << ReadFile(work + "/render.log");
  ASSERT_EQ(RunIn(work, {"convert", "shade.png", "-depth", "8", "shade.ppm"}), 0);
  Image img;
  ASSERT_TRUE(ReadPpm(work + "/shade.ppm", &img));
  ASSERT_EQ(img.height, height);
  const int offsetX = (img.width - width) / 2;  // the viewport centre is the image centre

  // Object ids: 1..4, 0 background, -1 anything else (edges, frame).
  auto programId = [&](int x, int y) {
    int index = HeadlessPixel(left + x, top + y);
    for (int i = 0; i < 4; ++i)
      if (index == kColours[i]) return i + 1;
    return index == ColourScheme.view_bkcolor ? 0 : -1;
  };
  auto povId = [&](int x, int y) {
    const unsigned char* p = img.At(x + offsetX, y);
    const int rgb[5][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < 5; ++i) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d += (p[k] - rgb[i][k]) * (p[k] - rgb[i][k]);
      if (d < bestD) bestD = d, best = i;
    }
    return best;
  };
  std::vector<int> prog(size_t(width) * height), pov(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      prog[size_t(y) * width + x] = programId(x, y), pov[size_t(y) * width + x] = povId(x, y);
  // Pixels within 2 of a change of object in either picture are edges.
  auto nearEdge = [&](const std::vector<int>& ids, int x, int y) {
    const int id = ids[size_t(y) * width + x];
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        int u = x + dx, v = y + dy;
        if (u < 0 || v < 0 || u >= width || v >= height) continue;
        if (ids[size_t(v) * width + u] != id) return true;
      }
    return false;
  };
  long compared = 0, agreed = 0;
  std::map<int, long> shown;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int a = prog[size_t(y) * width + x];
      if (a < 0 || nearEdge(prog, x, y) || nearEdge(pov, x, y)) continue;
      ++compared;
      ++shown[a];
      if (a == pov[size_t(y) * width + x]) ++agreed;
    }
  ASSERT_GT(compared, width * height / 2) << c.name;
  for (int id = 0; id <= 4; ++id) EXPECT_GT(shown[id], 200) << c.name << " object " << id;
  EXPECT_GE(double(agreed) / compared, 0.99) << c.name << ": " << agreed << " of " << compared;
}

INSTANTIATE_TEST_SUITE_P(Views, ShadeRenderTest,
                         ::testing::Values(ViewCase{"camera", kViewCamera, 0, 0, 0, 0},
                                           ViewCase{"front", kViewFront, 0, 0, 0, 7},
                                           ViewCase{"world_30_30", kViewFront, 1, 30, 30, 4}),
                         [](const ::testing::TestParamInfo<ViewCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
