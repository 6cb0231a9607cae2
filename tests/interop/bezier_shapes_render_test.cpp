// The Bezier mesh shapes, made through their questions with two sets of answers and after an
// edit of the net, exported and rendered by the ray tracer without a parse error, with the
// smoothing on (curved patches) and turned off in the editor (the net as flat faces).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../commands/command_script.h"
#include "commands/bezier_creators.h"
#include "commands/edit_loops.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "render_support.h"
#include "ui/config.h"

namespace {

class BezierShapesRender : public CommandScript {
 protected:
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
};

struct Answers {
  int (*fn)();
  std::vector<std::string> first, second;
};

}  // namespace

TEST_F(BezierShapesRender, EveryShapeRenders) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const Answers shapes[] = {
      {Com_BSphere, {"0,0,0", "2"}, {"1,-1,0.5", "0.75"}},
      {Com_BDish, {"0,0,0", "2"}, {"-1,0,2", "3.5"}},
      {Com_BTorus, {"0,0,0", "2", "0.5"}, {"0,1,0", "1.5", "1.25"}},
      {Com_BCylinder, {"0,0,0", "3", "1", "1"}, {"0,0,1", "-2", "0.5", "4"}},
      {Com_BCylinder2, {"0,0,0", "3", "1", "2"}, {"2,0,0", "1", "2", "3"}},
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
        ASSERT_EQ(Make(s.fn, set ? s.second : s.first), 1);
        // The second set also edits the net: smoothing off and on again, every point moved,
        // a refill.
        if (!curved) ASSERT_EQ(EditNewest({"B", "E"}), 1);
        if (set)
          ASSERT_EQ(EditNewest({"B", "B", "W", "-99,-99,-99", "99,99,99", "M", "0,0,0",
                                "0.25,0.5,0", "C", "E"}),
                    1);
        const std::string name = "bezier" + std::to_string(n++);
        const std::string path = std::string(dir) + "/" + name + ".pov";
        ASSERT_EQ(WritePovScene(path.c_str()), 1);
        const int rc = RunIn(dir,
                             {"povray", "+I" + name + ".pov", "+O" + name + ".ppm", "+FP", "+W80",
                              "+H60", "-D", "-V", "+MV2.2", "+L/usr/share/povray-3.7/include"},
                             name + ".log");
        // Without smoothing the net itself is written, as triangles.
        if (!curved) EXPECT_NE(ReadFile(path).find("triangle"), std::string::npos);
        const std::string log = ReadFile(std::string(dir) + "/" + name + ".log");
        EXPECT_EQ(rc, 0) << log;
        EXPECT_EQ(log.find("Parse Error"), std::string::npos) << log;
        Image img;
        EXPECT_TRUE(ReadPpm(std::string(dir) + "/" + name + ".ppm", &img)) << log;
      }
  std::filesystem::remove_all(dir);
}
