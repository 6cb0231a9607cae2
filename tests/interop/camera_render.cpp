/*
 * Wraps the shared camera-view and export helpers for tests, then checks a render by counting
 * background pixels around the spots where the camera view draws given points.
 */
#include "camera_render.h"

#include <gtest/gtest.h>

#include "files/pov_export.h"
#include "files_fixture.h"

void UseCameraView(const Viewport& saved, int width, int height) {
  WorkView = saved;
  UseCameraView(width, height);
}

bool ExportAndRender(const std::string& dir, const std::string& name, int width, int height,
                     Image* img, std::string* log) {
  std::string scene;
  // The result is held back so the scene text reaches the log even when rendering fails.
  const bool ok = ExportAndRender(dir, name, width, height, img, &scene, log);
  *log += "\n" + scene;
  return ok;
}

void ExpectProbes(const Image& img, const std::vector<RenderProbe>& probes,
                  const std::string& log) {
  for (const RenderProbe& p : probes) {
    int x = -1, y = -1;
    ASSERT_TRUE(DrawnPixel(p.at, &x, &y));
    // Keeps the 5 x 5 box inside the image: x = 3 reads columns 1 to 5.
    ASSERT_TRUE(x > 2 && y > 2 && x < img.width - 3 && y < img.height - 3);
    int background = 0;
    for (int j = y - 2; j <= y + 2; ++j)
      for (int i = x - 2; i <= x + 2; ++i) background += BlueBackground(img, i, j);
    // One background pixel fails an object probe, while an empty probe needs all 25.
    if (p.object)
      EXPECT_EQ(background, 0) << p.at.x << "," << p.at.y << ": background at " << x << "," << y
                               << "\n"
                               << log;
    else
      EXPECT_EQ(background, 25) << "something at " << x << "," << y;
  }
}
