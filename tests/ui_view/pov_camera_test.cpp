// The scene file's camera statement, as text.
#include "files/pov_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "view_fixture.h"

namespace {

std::string CameraText(const Viewport& v) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  EXPECT_EQ(WritePovCamera(f, &v), 1);
  fclose(f);
  std::string s(buffer, size);
  free(buffer);
  return s;
}

TEST(PovCamera, WritesTheDefaultCamera) {
  OpenScreen();
  DefaultCamera(&WorkView);
  EXPECT_EQ(CameraText(WorkView),
            "\n\n/******************* CAMERA ***********************/\n"
            "\ncamera {"
            "\n    location <0, 4, -10>"
            "\n   direction <0, 0, 1.20711>"
            "\n         sky <0, 1, 0>"
            "\n          up <0, 1, 0>"
            "\n       right <1.33333, 0, 0>"
            "\n     look_at <0, 0, 0>"
            "\n}");
}

TEST(PovCamera, NeverWritesAnUnusableCamera) {
  OpenScreen();
  Viewport v;
  v.camera = v.target = Vector3(1, 2, 3);
  v.up = Vector3(0, 0, 0);
  v.fov = 0;
  AspectRatio = std::nan("");
  const std::string s = CameraText(v);
  EXPECT_NE(s.find("location <1, 2, 2>"), std::string::npos) << s;
  EXPECT_NE(s.find("look_at <1, 2, 3>"), std::string::npos) << s;
  EXPECT_NE(s.find("sky <0, 1, 0>"), std::string::npos) << s;
  EXPECT_NE(s.find("right <1.33333, 0, 0>"), std::string::npos) << s;
  EXPECT_EQ(s.find("inf"), std::string::npos) << s;
  EXPECT_EQ(s.find("nan"), std::string::npos) << s;
  v.fov = 179.9;
  v.camera.x = HUGE_VAL;
  const std::string t = CameraText(v);
  EXPECT_EQ(t.find("inf"), std::string::npos) << t;
}

}  // namespace
