#include "camera_render.h"

#include <gtest/gtest.h>

#include "files/pov_export.h"
#include "files_fixture.h"

void UseCameraView(const Viewport& saved, int width, int height) {
  WorkView = saved;
  SetViewportRect(&WorkView, 0, 0, width, height);
  const Vector3 camera = WorkView.camera, target = WorkView.target;
  SetCamera(&WorkView, &camera, &target);
  SetCameraAngle(&WorkView, WorkView.fov);
  SetViewType(&WorkView, kViewCamera);
}

bool ExportAndRender(const std::string& dir, const std::string& name, int width, int height,
                     Image* img, std::string* log) {
  const std::string path = dir + "/" + name + ".pov";
  if (WritePovScene(path.c_str()) != 1) return false;
  const int rc = RunIn(
      dir,
      {"povray", "+I" + name + ".pov", "+O" + name + ".ppm", "+FP", "+W" + std::to_string(width),
       "+H" + std::to_string(height), "-D", "-V", "+MV2.2", "+L/usr/share/povray-3.7/include"},
      name + ".log");
  *log = ReadFile(dir + "/" + name + ".log") + "\n" + ReadFile(path);
  return rc == 0 && log->find("Parse Error") == std::string::npos &&
         ReadPpm(dir + "/" + name + ".ppm", img);
}

bool BlueBackground(const Image& img, int x, int y) {
  const unsigned char* p = img.At(x, y);
  return p[0] < 8 && p[1] < 8 && p[2] > 247;
}

void ExpectProbes(const Image& img, const std::vector<RenderProbe>& probes,
                  const std::string& log) {
  for (const RenderProbe& p : probes) {
    int x = -1, y = -1;
    ASSERT_TRUE(DrawnPixel(p.at, &x, &y));
    ASSERT_TRUE(x > 2 && y > 2 && x < img.width - 3 && y < img.height - 3);
    int background = 0;
    for (int j = y - 2; j <= y + 2; ++j)
      for (int i = x - 2; i <= x + 2; ++i) background += BlueBackground(img, i, j);
    if (p.object)
      EXPECT_EQ(background, 0) << p.at.x << "," << p.at.y << ": background at " << x << "," << y
                               << "\n"
                               << log;
    else
      EXPECT_EQ(background, 25) << "something at " << x << "," << y;
  }
}
