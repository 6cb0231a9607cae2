// Faces, triangles and lights in rendered scenes: every kind parses, a face and a triangle
// show where the program's camera view draws them, and a spot light aimed by SPOTLIGHT at a
// sphere lights the side it faces.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/face_commands.h"
#include "commands/light_commands.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "render_fixture.h"
#include "tests/support/script_feed.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

using LightFaceRender = CameraRenderTest;

int Brightness(const Image& img, int x, int y) {
  int sum = 0;
  for (int j = y - 1; j <= y + 1; ++j)
    for (int i = x - 1; i <= x + 1; ++i) {
      const unsigned char* p = img.At(i, j);
      sum += p[0] + p[1] + p[2];
    }
  return sum / 9;
}


}  // namespace

// Every light kind, flat and smooth triangles, a face and a polyline object in one scene: it
// parses and renders, and the face and the triangle show where the camera view draws them,
// with the background between them.
TEST_F(LightFaceRender, FacesTrianglesAndEveryLight) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const Vector3 face[4] = {{-3, -1, 0}, {-1, -1, 0}, {-1, 1, 0}, {-3, 1, 0}};
  strcpy(NewFaceObject(face)->texture, "matte");
  const Vector3 tri[3] = {{1, -1, 0}, {3, -1, 0}, {2, 1, 0}};
  strcpy(NewTriangleObject(tri)->texture, "matte");
  const Vector3 smooth[3] = {{1, -1, 0}, {2, 1, 0}, {1, 1, 0.5}};
  NewTriangleObject(smooth)->flags = OBJ_SMOOTH | OBJ_NO_SHADOW;
  LightRecord point;
  point.position = Vector3(0, 3, -8);
  AddLightObject(&point);
  LightRecord area;
  area.flags = LIGHT_AREA | LIGHT_JITTER;
  area.position = Vector3(5, 5, -5);
  area.width = area.height = 1;
  area.samples1 = 0;  // written as one sample: the ray tracer refuses none
  AddLightObject(&area);
  LightRecord spot;
  spot.flags = LIGHT_SPOT | LIGHT_AREA;
  spot.position = Vector3(-5, 5, -5);
  spot.width = 0.5;
  spot.height = 2;
  spot.radius = 170;
  spot.falloff = 180;
  AddLightObject(&spot);
  Vector3 box[2] = {{-1, -3, -1}, {1, -2, 1}};
  PolyObject cube;
  cube.points = box;
  cube.nPoints = 2;
  cube.kind = POLY_PCUBE;
  NewObjectNode(ClonePolyObject(cube), KIND_POLYLINE);

  Image img;
  std::string log;
  ASSERT_TRUE(Render("kinds", &img, &log)) << log;
  struct Probe {
    Vector3 at;
    bool object;
  } probes[] = {{{-2, 0, 0}, true}, {{2, -0.4, 0}, true}, {{0, 0.5, 0}, false}};
  for (const Probe& p : probes) {
    int x = -1, y = -1;
    ASSERT_TRUE(DrawnPixel(p.at, &x, &y));
    ASSERT_TRUE(x > 2 && y > 2 && x < kWidth - 3 && y < kHeight - 3);
    int background = 0;
    for (int j = y - 2; j <= y + 2; ++j)
      for (int i = x - 2; i <= x + 2; ++i) background += BlueBackground(img, i, j);
    if (p.object)
      EXPECT_EQ(background, 0) << p.at.x << ": only background at " << x << "," << y << "\n" << log;
    else
      EXPECT_EQ(background, 25) << "something at " << x << "," << y;
  }
}

// SPOTLIGHT typed as the user types it, aimed at a sphere from its left: the left side of the
// sphere is far brighter than with the same light turned away, and brighter than its right.
TEST_F(LightFaceRender, SpotLightLightsWhatItIsAimedAt) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  PrimitiveRecord s;
  s.kind = PRIM_SPHERE;
  s.r1 = 1.5;
  s.scale = Vector3(1, 1, 1);
  strcpy(NewPrimitiveObject(&s)->texture, "matte");
  // Typed in the parallel view the program starts in (points are refused in a camera view).
  WorkView = saved;
  std::vector<feed::Step> typed;
  for (const char* line : {"SPOTLIGHT", "-8,1,-2", "0,0,0", "15", "20", "EXIT", "N"})
    typed.push_back(feed::Line(line));
  feed::Start(std::move(typed));
  CommandLoop();
  feed::Stop();
  CameraView();
  ObjectNode* light = CurrentLayer->firstObject;
  ASSERT_EQ(light->kind, KIND_LIGHT) << CmdTranscript();
  EXPECT_EQ(static_cast<LightRecord*>(light->data)->falloff, 20);
  Image aimed, away;
  std::string log;
  ASSERT_TRUE(Render("aimed", &aimed, &log)) << log;
  static_cast<LightRecord*>(light->data)->pointAt = Vector3(-16, 0, 0);
  ASSERT_TRUE(Render("away", &away, &log)) << log;
  int lx, ly, rx, ry;
  ASSERT_TRUE(DrawnPixel(Vector3(-1.1, 0.2, -1), &lx, &ly));
  ASSERT_TRUE(DrawnPixel(Vector3(1.1, 0.2, -1), &rx, &ry));
  const int lit = Brightness(aimed, lx, ly), dark = Brightness(away, lx, ly);
  EXPECT_GT(lit, dark + 150) << lit << " vs " << dark;
  EXPECT_GT(lit, Brightness(aimed, rx, ry) + 150);
  EXPECT_FALSE(BlueBackground(away, lx, ly));  // the sphere is there, only unlit
}
