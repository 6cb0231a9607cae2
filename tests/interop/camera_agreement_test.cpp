// The camera view agrees with the ray tracer: small spheres at known world points, rendered
// by POV-Ray 3.7 (+MV2.2) through the camera statement the scene export writes, land on the
// pixels where the program's camera view draws those points (within one pixel).
//
// Render size: height = 2 x halfHeight of the viewport, width / height = the screen's aspect.
// The cameras are set directly and, a second time, typed into the camera dialog.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "dialog_script.h"
#include "files/pov_camera.h"
#include "model/hooks.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "render_support.h"
#include "ui/config.h"
#include "ui/drawing_aids.h"
#include "ui/screen.h"
#include "ui/viewport.h"

namespace {

struct Blob {
  double x, y;
  int pixels;
};

// Bright 4-connected blobs and their centroids in pixel indices.
std::vector<Blob> FindBlobs(int w, int h, const std::vector<unsigned char>& rgb) {
  std::vector<int> seen(size_t(w) * size_t(h), 0);
  auto bright = [&](int x, int y) {
    const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return p[0] + p[1] + p[2] > 200;
  };
  std::vector<Blob> blobs;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[size_t(y) * w + x] || !bright(x, y)) continue;
      std::vector<std::pair<int, int>> stack = {{x, y}};
      seen[size_t(y) * w + x] = 1;
      double sx = 0, sy = 0;
      int n = 0;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        sx += cx;
        sy += cy;
        ++n;
        const int nb[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (auto& q : nb) {
          if (q[0] < 0 || q[1] < 0 || q[0] >= w || q[1] >= h) continue;
          int& s = seen[size_t(q[1]) * w + q[0]];
          if (s || !bright(q[0], q[1])) continue;
          s = 1;
          stack.push_back({q[0], q[1]});
        }
      }
      blobs.push_back({sx / n, sy / n, n});
    }
  return blobs;
}

struct CameraCase {
  const char* name;
  Vector3 location, lookAt, up;
  double fov, aspect;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraAgreementTest : public ::testing::TestWithParam<CameraCase> {};

// A 640 x 480 headless screen and a camera viewport of 560 x 420 (halfHeight 210).
void OpenCameraViewport() {
  HeadlessReset();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);
  WorkView = Viewport();
  SetViewportRect(&WorkView, 0, 0, 560, 420);
  for (Viewport& v : ViewportSlots) v = WorkView;
}

// Renders spheres around the case's look-at point through the exported camera of WorkView
// and finds each on the pixel where the camera view draws its centre.
void ExpectRenderAgreesWithView(const CameraCase& c) {
  const int height = 2 * WorkView.halfHeight;
  const int width = height * ScreenInfo.maxX / ScreenInfo.maxY;
  ASSERT_EQ(width, 560);

  // Points spread around the target, kept where the program draws them well inside.
  std::vector<Vector3> points;
  std::vector<std::pair<int, int>> drawn;
  for (int i = -2; i <= 2; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int k = -1; k <= 1; k += 2) {
        const Vector3 p =
            c.lookAt + Vector3(1.1 * i + 0.13 * j, 0.9 * j + 0.07 * k, 0.8 * k + 0.05 * i);
        int x, y;
        if (!DrawnPixel(p, &x, &y)) continue;
        if (x < 12 || y < 12 || x > width - 12 || y > height - 12) continue;
        bool apart = true;  // the blobs must not touch
        for (auto& d : drawn) apart &= std::abs(d.first - x) + std::abs(d.second - y) > 16;
        if (!apart) continue;
        points.push_back(p);
        drawn.push_back({x, y});
      }
  ASSERT_GE(points.size(), 6u) << c.name;

  char tmpl[] = "/tmp/qvb-camera-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  FILE* f = fopen((dir + "/scene.pov").c_str(), "w");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(WritePovCamera(f, &WorkView), 1);
  for (const Vector3& p : points)
    fprintf(f,
            "\nsphere { <%g, %g, %g>, 0.04 texture { pigment { color rgb <1, 1, 1> } finish { "
            "ambient 1 diffuse 0 } } }",
            p.x, p.y, p.z);
  fputs("\n", f);
  ASSERT_EQ(fclose(f), 0);

  ASSERT_EQ(RunIn(dir, {"povray", "+Iscene.pov", "+Oscene.png", "+FN", "+W" + std::to_string(width),
                        "+H" + std::to_string(height), "-D", "-V", "+MV2.2"}),
            0)
      << "see " << dir << "/render.log";
  ASSERT_EQ(RunIn(dir, {"convert", "scene.png", "-depth", "8", "scene.ppm"}), 0);
  Image img;
  ASSERT_TRUE(ReadPpm(dir + "/scene.ppm", &img));
  ASSERT_EQ(img.width, width);
  ASSERT_EQ(img.height, height);
  const std::vector<Blob> blobs = FindBlobs(img.width, img.height, img.rgb);
  ASSERT_EQ(blobs.size(), points.size()) << c.name;

  // The program draws the truncated position; the ray tracer's centroid in pixel indices
  // lies half a pixel before the true position. Both within one pixel of each other.
  for (size_t i = 0; i < points.size(); ++i) {
    const Blob* best = nullptr;
    double bestD = 1e9;
    for (const Blob& b : blobs) {
      const double d = std::hypot(b.x - drawn[i].first, b.y - drawn[i].second);
      if (d < bestD) bestD = d, best = &b;
    }
    ASSERT_NE(best, nullptr);
    EXPECT_LE(std::fabs(best->x - drawn[i].first), 1.0) << c.name << " point " << i;
    EXPECT_LE(std::fabs(best->y - drawn[i].second), 1.0) << c.name << " point " << i;
  }
  for (const char* name : {"scene.pov", "scene.png", "scene.ppm", "render.log"})
    unlink((dir + "/" + name).c_str());
  rmdir(dir.c_str());
}

TEST_P(CameraAgreementTest, SpheresLandOnTheProgramsPixels) {
  if (!OnPath("povray") || !OnPath("convert")) GTEST_SKIP() << "povray or convert not installed";
  const CameraCase& c = GetParam();
  OpenCameraViewport();
  AspectRatio = c.aspect;
  WorkView.up = c.up;
  SetCamera(&WorkView, &c.location, &c.lookAt);
  SetCameraAngle(&WorkView, c.fov);
  SetViewType(&WorkView, kViewCamera);
  ExpectRenderAgreesWithView(c);
}

// The cases' numbers are short enough for the dialog's fields (8 characters).
std::string Exact(double v) {
  char text[40];
  snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// The same cameras typed into the camera dialog, element by element, and stored with OK.
TEST_P(CameraAgreementTest, CamerasSetInTheDialogRenderAsTheyShow) {
  if (!OnPath("povray") || !OnPath("convert")) GTEST_SKIP() << "povray or convert not installed";
  const CameraCase& c = GetParam();
  OpenCameraViewport();
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  AspectRatio = 1.3333333;
  const Vector3* points[3] = {&c.location, &c.lookAt, &c.up};
  std::vector<DialogAction> actions;
  for (int i = 0; i < 3; ++i) {
    actions.push_back({2 + 3 * i, Exact(points[i]->x)});
    actions.push_back({3 + 3 * i, Exact(points[i]->y)});
    actions.push_back({4 + 3 * i, Exact(points[i]->z)});
  }
  actions.push_back({12, Exact(c.fov)});
  // The aspect field holds 8 characters: 1.3333333 is typed as 0, which stands for 1.333333.
  const bool usual = c.aspect == 1.3333333;
  actions.push_back({13, usual ? "0" : Exact(c.aspect)});
  actions.push_back({1, ""});
  ScriptDialog("camera.dlg", actions, nullptr);
  const int stored = CameraDialog();
  StopDialogScript();
  ASSERT_EQ(stored, 1);
  ASSERT_EQ(AspectRatio, usual ? 1.333333 : c.aspect);
  ASSERT_EQ(WorkView.fov, c.fov);
  SetViewType(&WorkView, kViewCamera);
  ExpectRenderAgreesWithView(c);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraAgreementTest,
    ::testing::Values(CameraCase{"default", {0, 4, -10}, {0, 0, 0}, {0, 1, 0}, 45, 1.3333333},
                      CameraCase{
                          "skewed_sky", {5, 3, -7}, {1, 0.5, 0}, {0.2, 1, 0.1}, 60, 1.3333333},
                      CameraCase{"aspect_2", {-3, 2, -8}, {0, 0, 0}, {0, 1, 0}, 50, 2.0},
                      CameraCase{"narrow", {0, 1, -40}, {0, 0, 0}, {0, 1, 0}, 12, 1.3333333},
                      CameraCase{"straight_down", {0, 10, 0}, {0, 0, 0}, {0, 1, 0}, 45, 1.3333333}),
    [](const ::testing::TestParamInfo<CameraCase>& i) { return std::string(i.param.name); });

}  // namespace
