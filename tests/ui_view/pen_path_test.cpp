// A pen path drawn at once (each point projected once, the line state written at the end)
// leaves exactly what the same steps taken one MoveTo3D / LineTo3D at a time leave: the same
// pixels, the same result, the same pen, line state and extents, bit for bit, in every view
// kind and draw mode, for points inside, outside, across the edges and not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/face_sink.h"
#include "model/user_break.h"
#include "view_fixture.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a path leaves behind.
struct Outcome {
  int result = 0;
  std::vector<unsigned char> frame;
  Vector3 lastStart, lastEnd, camPoint;
  LineScreenRecord lastScreen;
  double penX, penY, screenX, screenY;
  ViewExtents extents;
  int extentsTouched;
};

bool SameBits(const void* a, const void* b, size_t n) { return memcmp(a, b, n) == 0; }

void ExpectSame(const Outcome& a, const Outcome& b, const std::string& what) {
  EXPECT_EQ(a.result, b.result) << what;
  EXPECT_TRUE(a.frame == b.frame) << what;
  EXPECT_TRUE(SameBits(&a.lastStart, &b.lastStart, sizeof a.lastStart)) << what;
  EXPECT_TRUE(SameBits(&a.lastEnd, &b.lastEnd, sizeof a.lastEnd)) << what;
  EXPECT_TRUE(SameBits(&a.camPoint, &b.camPoint, sizeof a.camPoint)) << what;
  EXPECT_TRUE(SameBits(&a.lastScreen, &b.lastScreen, sizeof a.lastScreen)) << what;
  const double pa[4] = {a.penX, a.penY, a.screenX, a.screenY};
  const double pb[4] = {b.penX, b.penY, b.screenX, b.screenY};
  EXPECT_TRUE(SameBits(pa, pb, sizeof pa)) << what;
  EXPECT_TRUE(SameBits(&a.extents, &b.extents, sizeof a.extents)) << what;
  EXPECT_EQ(a.extentsTouched, b.extentsTouched) << what;
}

struct View {
  const char* name;
  void (*set)();
};

void Front() { SetViewType(&WorkView, kViewFront); }
void Left() { SetViewType(&WorkView, kViewLeft); }
void Bottom() { SetViewType(&WorkView, kViewBottom); }
void Turned() {
  SetViewType(&WorkView, kViewTop);
  WorkView.world = 1;
  SetHeading(&WorkView, 30);
  SetPitch(&WorkView, 20);
}
void Camera() {
  DefaultCamera(&WorkView);
  SetViewType(&WorkView, kViewCamera);
}
void ScreenView() { WorkView.viewType = kViewScreen; }

struct Mode {
  const char* name;
  int drawMode;
  int extents;
  int userBreak;  // the break already asked for: the first line drawn stops the path
};

class PenPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen();
    SetViewportRect(&WorkView, 20, 30, 500, 400);
  }
  void TearDown() override {
    UserBreak = 0;
    EndBreakableWork();
  }

  // The state every run starts from: a cleared screen, the line state and extents reset.
  void Start(const View& view, const Mode& mode) {
    ClearScreen();
    X11_SetColor(12);
    view.set();
    WorkView.drawMode = mode.drawMode;
    HookSetPickBox(200, 150, 260, 210);
    ResetExtents(&WorkView);
    WorkView.extentsMode = mode.extents;
    LastLineStart = LastLineEnd = Vector3(7, 8, 9);
    LastLineScreen = {1, 2, 3, 4};
    const Vector3 origin(0.5, 0.25, 0);
    MoveTo3D(&WorkView, &origin);
    UserBreak = 0;
    if (mode.userBreak) {
      BeginBreakableWork();
      UserBreak = 1;
    }
  }
  Outcome Finish(int result, const Mode& mode) {
    if (mode.userBreak) {
      UserBreak = 0;
      EndBreakableWork();
    }
    WorkView.extentsMode = 0;
    Outcome o;
    o.result = result;
    o.frame = HeadlessFrame();
    o.lastStart = LastLineStart;
    o.lastEnd = LastLineEnd;
    o.camPoint = WorkView.camPoint;
    o.lastScreen = LastLineScreen;
    o.penX = WorkView.penX;
    o.penY = WorkView.penY;
    o.screenX = WorkView.screenX;
    o.screenY = WorkView.screenY;
    o.extents = WorkView.extents;
    o.extentsTouched = WorkView.extentsTouched;
    return o;
  }
  Outcome AtOnce(const View& view, const Mode& mode, const std::vector<Vector3>& points,
                 const std::vector<PenStep>& steps) {
    Start(view, mode);
    const int r = PenPath3D(&WorkView, points.data(), static_cast<int>(points.size()),
                            steps.data(), static_cast<int>(steps.size()));
    return Finish(r, mode);
  }
  Outcome StepByStep(const View& view, const Mode& mode, const std::vector<Vector3>& points,
                     const std::vector<PenStep>& steps) {
    Start(view, mode);
    int r = 0;
    for (const PenStep& s : steps) {
      if (!s.line) {
        MoveTo3D(&WorkView, &points[s.index]);
      } else if (LineTo3D(&WorkView, &points[s.index])) {
        r = 1;
        break;
      }
    }
    return Finish(r, mode);
  }
};

// Edges of a polygon as the face sinks take them: a move to each edge's start, a line to its end.
std::vector<PenStep> Edges(int n, int mask) {
  std::vector<PenStep> s;
  for (int i = 0; i < n; ++i)
    if (mask & (1 << i)) {
      s.push_back({static_cast<unsigned short>(i), 0});
      s.push_back({static_cast<unsigned short>((i + 1) % n), 1});
    }
  return s;
}

// One chain through the points in order, as the grid and mesh rows take them.
std::vector<PenStep> Chain(int n) {
  std::vector<PenStep> s;
  for (int i = 0; i < n; ++i) s.push_back({static_cast<unsigned short>(i), static_cast<unsigned short>(i ? 1 : 0)});
  return s;
}

TEST_F(PenPathTest, AtOnceLeavesWhatStepByStepLeaves) {
  const View views[] = {{"front", Front},   {"left", Left},     {"bottom", Bottom},
                        {"turned", Turned}, {"camera", Camera}, {"screen", ScreenView}};
  const Mode modes[] = {{"draw", kDrawNormal, 0, 0},    {"preview", kDrawPreview, 0, 0},
                        {"pick", kDrawPick, 0, 0},      {"extents", kDrawNormal, 1, 0},
                        {"break", kDrawNormal, 0, 1}};
  struct Shape {
    const char* name;
    std::vector<Vector3> points;
  };
  // Small world coordinates for the world views; the screen view takes them as pixels, so
  // the same shapes scaled up land across its edges there.
  const Shape shapes[] = {
      {"inside", {{0, 0, 0}, {1, 0, 0.5}, {1, 1, 1}, {0, 1, 0.2}}},
      {"across the edges", {{-30, 0, 0}, {40, 3, 1}, {2, 25, -3}, {0, -22, 0.5}}},
      {"wholly beyond one edge", {{60, 0, 0}, {61, 1, 0}, {62, 0, 1}, {60, 2, 0}}},
      {"behind the camera", {{0, 0, -10}, {1, 0, -12}, {0, 1, -30}, {2, 2, 5}}},
      {"not finite", {{0, 0, 0}, {kInf, 0, 0}, {1, kNaN, 0}, {0, 1, 0}}},
      {"overflowing", {{1e300, 1e300, 0}, {-1e300, 0, 0}, {0, 0, 0}, {1, 1, 1}}},
      {"pixels", {{30, 40, 0}, {480, 60, 0}, {250, 390, 0}, {-50, 200, 0}, {700, 180, 0}}},
  };
  for (const View& view : views)
    for (const Mode& mode : modes)
      for (const Shape& shape : shapes) {
        const int n = static_cast<int>(shape.points.size());
        const std::vector<PenStep> paths[] = {Edges(n, 0xF), Edges(n, 0x5), Edges(n, 0xE),
                                              Chain(n), {{1, 1}, {2, 1}, {0, 0}, {3, 1}},
                                              {{0, 0}, {2, 1}, {3, 0}}};
        for (size_t k = 0; k < sizeof paths / sizeof paths[0]; ++k) {
          const std::string what = std::string(view.name) + ", " + mode.name + ", " +
                                   shape.name + ", path " + std::to_string(k);
          ExpectSame(AtOnce(view, mode, shape.points, paths[k]),
                     StepByStep(view, mode, shape.points, paths[k]), what);
        }
      }
}

// The face sinks reach the viewport through the path hook; without it the model takes the same
// steps through MoveTo3D and LineTo3D. Both draw a face, a triangle and a masked quad alike.
TEST_F(PenPathTest, FaceSinksDrawTheSameWithAndWithoutThePathHook) {
  SetViewType(&WorkView, kViewFront);
  auto draw = [](bool hook) {
    ClearScreen();
    X11_SetColor(9);
    auto saved = Hooks.penPath3D;
    if (!hook) Hooks.penPath3D = nullptr;
    Vector3 q[4] = {{-3, -2, 0}, {30, -1, 0}, {2, 3, 0}, {-1, 2, 0}};
    Vector3 t[3] = {{0, 0, 0}, {-40, 5, 0}, {3, -3, 0}};
    Vector3 m[4] = {{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}};
    int r = OutputQuad(q, 0xF) + OutputTriangle(t, 0x7) + OutputQuad(m, 0x6);
    Hooks.penPath3D = saved;
    return std::make_pair(r, HeadlessFrame());
  };
  const auto with = draw(true), without = draw(false);
  EXPECT_EQ(with.first, without.first);
  EXPECT_TRUE(with.second == without.second);
  EXPECT_GT(CountColour(9, 0, 0, 639, 479), 100);
}

}  // namespace
