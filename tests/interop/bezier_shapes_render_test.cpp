// The Bezier mesh shapes, made through their questions with two sets of answers and after an
// edit of the net, exported and rendered by the ray tracer without a parse error, with the
// smoothing on (curved patches) and turned off in the editor (the net as flat faces); each
// shows where the program's camera view draws it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../commands/command_script.h"
#include "camera_render.h"
#include "commands/bezier_creators.h"
#include "commands/edit_loops.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "render_support.h"
#include "ui/config.h"
#include "ui/viewport.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

class BezierShapesRender : public CommandScript {
 protected:
  void SetUp() override {
    CommandScript::SetUp();
    saved = WorkView;
  }
  void TearDown() override {
    WorkView = saved;
    CommandScript::TearDown();
  }
  int Make(int (*fn)(), std::vector<std::string> lines) {
    std::string t;
    return Call(
        std::move(lines), [](void* f) { return reinterpret_cast<int (*)()>(f)(); },
        reinterpret_cast<void*>(fn), &t, 208);
  }
  int EditNewest(std::vector<std::string> lines) {
    std::string t;
    return Call(
        std::move(lines), [](void* n) { return EditPolyObject(static_cast<ObjectNode*>(n)); },
        FirstLayer->firstObject, &t);
  }
  Viewport saved;
};

struct Answers {
  int (*fn)();
  std::vector<std::string> first, second;
  bool centreShows;  // the centre of the first set shows the shape (no hole there)
};

// The shape lies inside its net (a curved surface within the net's hull, a flat one on it), so
// what the render shows must fill a good part of the box around where the camera view draws
// the net's points, and stay inside it.
void ExpectShapeInNetBox(const Image& img, const PolyObject* p, const std::string& log) {
  int left = img.width, right = -1, top = img.height, bottom = -1;
  for (int k = 0; k < p->nPoints; ++k) {
    int x = -1, y = -1;
    ASSERT_TRUE(DrawnPixel(p->points[k], &x, &y)) << k;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  int sl = img.width, sr = -1, st = img.height, sb = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!BlueBackground(img, x, y))
        sl = std::min(sl, x), sr = std::max(sr, x), st = std::min(st, y), sb = std::max(sb, y);
  const std::string boxes = "net " + std::to_string(left) + ".." + std::to_string(right) + " x " +
                            std::to_string(top) + ".." + std::to_string(bottom) + ", shape " +
                            std::to_string(sl) + ".." + std::to_string(sr) + " x " +
                            std::to_string(st) + ".." + std::to_string(sb);
  ASSERT_GE(sr, 0) << "nothing rendered\n" << log;
  EXPECT_TRUE(sl >= left - 2 && sr <= right + 2 && st >= top - 2 && sb <= bottom + 2)
      << boxes << "\n"
      << log;
  EXPECT_GE(2 * (sr - sl + 1), right - left + 1) << boxes;
  EXPECT_GE(2 * (sb - st + 1), bottom - top + 1) << boxes;
}

}  // namespace

TEST_F(BezierShapesRender, EveryShapeRenders) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const Answers shapes[] = {
      {Com_BSphere, {"0,0,0", "2"}, {"1,-1,0.5", "0.75"}, true},
      {Com_BDish, {"0,0,0", "2"}, {"-1,0,2", "3.5"}, true},
      {Com_BTorus, {"0,0,0", "2", "0.5"}, {"0,1,0", "1.5", "1.25"}, false},
      {Com_BCylinder, {"0,0,0", "3", "1", "1"}, {"0,0,1", "-2", "0.5", "4"}, false},
      {Com_BCylinder2, {"0,0,0", "3", "1", "2"}, {"2,0,0", "1", "2", "3"}, false},
  };
  char dir[] = "/tmp/qvb_bezier_renderXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  int n = 0;
  for (const Answers& s : shapes)
    for (int set = 0; set < 2; ++set)
      for (int curved = 0; curved < 2; ++curved) {
        SCOPED_TRACE(std::to_string(n));
        FreeAllLayers();
        NewLayerAtHead();
        SetRenderDefaults();
        RenderSettings.backgroundOn = 1;
        RenderSettings.backgroundColor = Vector3(0, 0, 1);
        WorkView = saved;
        ASSERT_EQ(Make(s.fn, set ? s.second : s.first), 1);
        // The second set also edits the net: smoothing off and on again, every point moved,
        // a refill.
        if (!curved) {
          ASSERT_EQ(EditNewest({"B", "E"}), 1);
        }
        if (set) {
          ASSERT_EQ(EditNewest({"B", "B", "W", "-99,-99,-99", "99,99,99", "M", "0,0,0",
                                "0.25,0.5,0", "C", "E"}),
                    1);
        }
        const std::string name = "bezier" + std::to_string(n++);
        UseCameraView(saved, kWidth, kHeight);
        Image img;
        std::string log;
        ASSERT_TRUE(ExportAndRender(dir, name, kWidth, kHeight, &img, &log)) << log;
        // Without smoothing the net itself is written, as triangles.
        if (!curved) {
          EXPECT_NE(log.find("triangle"), std::string::npos);
        }
        ExpectShapeInNetBox(img, static_cast<PolyObject*>(FirstLayer->firstObject->data), log);
        // The sphere and the dish also cover the whole box around their centre.
        if (!set && s.centreShows) {
          ExpectProbes(img, {{Vector3(0, 0, 0), true}}, log);
        }
      }
  if (!getenv("QVB_KEEP_TEST_FILES")) std::filesystem::remove_all(dir);
}
