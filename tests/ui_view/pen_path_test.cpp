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
#include "model/primitive.h"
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

namespace {

int HullAsksSeen = 0, HullAnswersOut = 0;
int CountedHullOutOfSight(const Vector3* points, int nPoints, double slack) {
  ++HullAsksSeen;
  const int out = HookHullOutOfSight(points, nPoints, slack);
  HullAnswersOut += out;
  return out;
}

// A small random source of its own: the same figures on every run.
struct Figures {
  unsigned long long state = 88172645463325252ull;
  double Next(double lo, double hi) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return lo + (hi - lo) * static_cast<double>(state % 1000003) / 1000002.0;
  }
};

// Grid primitives a view sees none of are passed over without being built: the screen shows
// exactly what building and drawing them shows. The primitives lie about the edges of the
// view, some wholly beyond, some a pixel away, some across, in views straight and turned and
// under layers that move, scale and turn them.
TEST_F(PenPathTest, GridsOutOfSightDrawWhatDrawingThemDraws) {
  const View views[] = {{"front", Front}, {"left", Left}, {"turned", Turned}};
  const int kinds[] = {PRIM_SPHERE, PRIM_TORUS, PRIM_CONE, PRIM_DISC};
  for (const View& view : views)
    for (int layered = 0; layered < 2; ++layered) {
      const std::string what = std::string(view.name) + (layered ? ", under layers" : "");
      Figures f;
      std::vector<PrimitiveRecord> prims;
      view.set();
      for (int i = 0; i < 400; ++i) {
        PrimitiveRecord r;
        r.kind = kinds[i % 4];
        r.flags = i % 8 == 2 ? PRIM_OPEN : 0;
        r.segments = 4 + i % 9;
        // Near an edge of the view, in pixels, then in the view's own world units.
        const ClipRect& c = WorkView.clipRect;
        const double along = f.Next(0, 1), off = f.Next(-60, 60);
        double x, y;
        switch (i % 4) {
          case 0: x = c.xmin + off, y = c.ymin + along * (c.ymax - c.ymin); break;
          case 1: x = c.xmax + off, y = c.ymin + along * (c.ymax - c.ymin); break;
          case 2: y = c.ymin + off, x = c.xmin + along * (c.xmax - c.xmin); break;
          default: y = c.ymax + off, x = c.xmin + along * (c.xmax - c.xmin); break;
        }
        ScreenToWorldAt(&WorkView, x, y);
        r.position = WorkView.cursorWorld;
        const double unit = 1 / WorkView.scale;
        r.r1 = f.Next(-30, 30) * unit;
        r.r2 = f.Next(-20, 20) * unit;
        r.length = f.Next(-40, 40) * unit;
        r.scale = Vector3(f.Next(0.3, 1.5), f.Next(-1.5, 1.5), f.Next(0.3, 1.5));
        r.rotate = Vector3(f.Next(0, 360), f.Next(0, 360), f.Next(0, 360));
        r.flags |= i % 3 == 0 ? PRIM_ROTATE_XYZ : 0;
        prims.push_back(r);
      }
      auto draw = [&](bool cull) {
        Start(view, {"draw", kDrawNormal, 0, 0});
        InstanceDepth = 0;
        if (layered) {
          Layer outer, inner;
          outer.translate = Vector3(3 / WorkView.scale, -2 / WorkView.scale, 0.5);
          outer.rotate = Vector3(0, 0, 1.5);
          inner.depth = 1;
          inner.scale = Vector3(1.02, 0.97, 1.01);
          SetLayerTransform(&outer);
          SetLayerTransform(&inner);
        }
        auto saved = Hooks.hullOutOfSight;
        Hooks.hullOutOfSight = cull ? CountedHullOutOfSight : nullptr;
        FaceOutMode = FACE_SCREEN;
        int r = 0;
        for (PrimitiveRecord& p : prims) r += DrawPrimitive(&p);
        Hooks.hullOutOfSight = saved;
        InstanceDepth = 0;
        return std::make_pair(r, HeadlessFrame());
      };
      HullAsksSeen = HullAnswersOut = 0;
      const auto culled = draw(true), built = draw(false);
      EXPECT_EQ(culled.first, built.first) << what;
      EXPECT_TRUE(culled.second == built.second) << what;
      // The figures reach both answers: some grids passed over, many drawn.
      EXPECT_GT(HullAnswersOut, 20) << what;
      EXPECT_LT(HullAnswersOut, HullAsksSeen - 100) << what;
    }
}

}  // namespace

namespace {

std::vector<unsigned char> FrameAtLook;
int BreakKeyNow() {
  FrameAtLook = HeadlessFrame();
  return 1;
}

// A break asked for in the middle of a long path stops it at the same line as step by step,
// and every line before that line is on the screen when the break key is looked at.
TEST_F(PenPathTest, ABreakInTheMiddleOfAPathFindsTheLinesBeforeItDrawn) {
  const Mode draw = {"draw", kDrawNormal, 0, 0};
  for (int mixed = 0; mixed < 2; ++mixed) {
    std::vector<Vector3> points;
    for (int i = 0; i < 600; ++i) {
      const double x = 40 + (i * 37) % 420, y = 50 + (i * 53) % 330;
      // Mixed: every seventh point beyond the right edge, its lines cut there.
      points.push_back(Vector3(mixed && i % 7 == 3 ? 700 : x, y, 0));
    }
    auto saved = Hooks.takeBreakKey;
    Hooks.takeBreakKey = BreakKeyNow;
    auto run = [&](bool atOnce) {
      FrameAtLook.clear();
      const View screen = {"screen", ScreenView};
      Start(screen, draw);
      BeginBreakableWork();
      // Some polls already taken: the look comes at a line that is not a round number.
      for (int k = 0; k < 11; ++k) PollUserBreak();
      int r = 0;
      const std::vector<PenStep> steps = Chain(static_cast<int>(points.size()));
      if (atOnce) {
        r = PenPath3D(&WorkView, points.data(), static_cast<int>(points.size()), steps.data(),
                      static_cast<int>(steps.size()));
      } else {
        MoveTo3D(&WorkView, &points[0]);
        for (size_t k = 1; k < points.size() && !r; ++k) r = LineTo3D(&WorkView, &points[k]);
      }
      EndBreakableWork();
      UserBreak = 0;
      return std::make_pair(r, std::make_pair(FrameAtLook, HeadlessFrame()));
    };
    const auto a = run(true), b = run(false);
    Hooks.takeBreakKey = saved;
    EXPECT_EQ(a.first, 1) << mixed;
    EXPECT_EQ(b.first, 1) << mixed;
    EXPECT_FALSE(b.second.first.empty()) << mixed;
    EXPECT_TRUE(a.second.first == b.second.first) << "the screen at the look, mixed " << mixed;
    EXPECT_TRUE(a.second.second == b.second.second) << "the screen after, mixed " << mixed;
  }
}

}  // namespace
