// Layouts, zoom stacks and the view commands, on the headless screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/polyline.h"
#include "tests/support/heavy_mesh.h"
#include "ui/command_loop.h"
#include "ui/sysvars.h"
#include "view_fixture.h"

namespace {

class ViewCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen();
    SetViewType(&WorkView, kViewFront);
    DefaultCamera(&WorkView);
    SetViewportLayout(1);
    CmdTranscriptClear();
  }
  void TearDown() override { FreeZoomStacks(); }
};

struct Rect {
  int l, t, r, b;
};

Rect RectOf(const Viewport& v) {
  Viewport c = v;
  return {GetRectLeft(&c), GetRectTop(&c), GetRectRight(&c), GetRectBottom(&c)};
}

bool operator==(const Rect& a, const Rect& b) {
  return a.l == b.l && a.t == b.t && a.r == b.r && a.b == b.b;
}

std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

TEST_F(ViewCommandsTest, SevenLayoutsPlaceTheSlots) {
  ScreenInfo.sidePanelX = 568;  // viewport area (0, 15)-(567, 434)
  const Rect rows[8][4] = {
      {},
      {{0, 15, 567, 434}},
      {{285, 16, 566, 433}, {1, 16, 281, 433}},
      {{1, 226, 566, 433}, {1, 16, 566, 222}},
      {{285, 16, 566, 433}, {1, 16, 281, 222}, {1, 226, 281, 433}},
      {{1, 226, 566, 433}, {1, 16, 281, 222}, {285, 16, 566, 222}},
      {{285, 226, 566, 433}, {1, 16, 281, 222}, {285, 16, 566, 222}, {1, 226, 281, 433}},
      {{1, 16, 160, 152}, {1, 156, 160, 292}, {1, 296, 160, 433}, {164, 16, 566, 433}},
  };
  const int shown[8] = {0, 1, 2, 2, 3, 3, 4, 4};
  for (int layout = 1; layout <= 7; ++layout) {
    SetViewportLayout(layout);
    EXPECT_EQ(ViewportLayout, layout);
    EXPECT_EQ(CurrentViewport, 1);
    for (int s = 0; s < shown[layout]; ++s)
      EXPECT_EQ(RectOf(ViewportSlots[s]), rows[layout][s]) << layout << "/" << s + 1;
    EXPECT_EQ(RectOf(WorkView), rows[layout][0]);
  }
  SetViewportLayout(0);
  EXPECT_EQ(ViewportLayout, 1);
  SetViewportLayout(-3);
  EXPECT_EQ(ViewportLayout, 1);
  SetViewportLayout(8);
  EXPECT_EQ(ViewportLayout, 7);
}

TEST_F(ViewCommandsTest, LayoutChangeCopiesTheCurrentViewEverywhereAndResetsStacks) {
  SetViewportLayout(6);
  // Viewport 3 current, showing TOP.
  ViewportSlots[0] = WorkView;
  WorkView = ViewportSlots[2];
  CurrentViewport = 3;
  SetViewType(&WorkView, kViewTop);
  SetViewSize(&WorkView, 4);
  SaveZoom();
  SetViewportLayout(4);
  EXPECT_EQ(CurrentViewport, 1);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(ViewportSlots[s].viewType, kViewTop);
    EXPECT_EQ(ViewportSlots[s].area, 4);
    EXPECT_EQ(ZoomStackDepth(s + 1), 1);
  }
  CmdTranscriptClear();
  EXPECT_EQ(Com_ZoomPrevious(), 1);
  EXPECT_EQ(CmdTranscript(), "\nNo previouse Zoom settings.");
}

TEST_F(ViewCommandsTest, ZoomOutAndZoomPreviousWalkTheStack) {
  EXPECT_EQ(Com_ZoomOut(), 1);
  EXPECT_EQ(Com_ZoomOut(), 1);
  EXPECT_EQ(WorkView.area, 40);
  CmdTranscriptClear();
  Com_ZoomPrevious();
  EXPECT_EQ(WorkView.area, 20);
  Com_ZoomPrevious();
  EXPECT_EQ(WorkView.area, 10);
  EXPECT_EQ(CmdTranscript(), "\nUnzooming...\nUnzooming...");
  CmdTranscriptClear();
  Com_ZoomPrevious();
  EXPECT_EQ(CmdTranscript(), "\nNo previouse Zoom settings.");
  FreeZoomStacks();
  CmdTranscriptClear();
  Com_ZoomPrevious();
  EXPECT_EQ(CmdTranscript(), "\nNo previouse Zoom settings!");
  // The view-type commands save a record each; ZOOM PREVIOUS brings the view type back.
  ResetZoomStacks();
  Com_ViewTop();
  EXPECT_EQ(WorkView.viewType, kViewTop);
  Com_ToggleWorld();
  EXPECT_EQ(WorkView.world, 1);
  Com_ZoomPrevious();
  EXPECT_EQ(WorkView.world, 0);
  Com_ZoomPrevious();
  EXPECT_EQ(WorkView.viewType, kViewFront);
}

TEST_F(ViewCommandsTest, EachStackStartsWithItsOwnViewportsView) {
  SetViewportLayout(2);
  // Viewport 2 shows TOP at size 3 (as after loading a work file), viewport 1 FRONT.
  SetViewType(&ViewportSlots[1], kViewTop);
  SetViewSize(&ViewportSlots[1], 3);
  ResetZoomStacks();
  ViewportSlots[0] = WorkView;
  WorkView = ViewportSlots[1];
  CurrentViewport = 2;
  Com_ZoomOut();
  Com_ZoomPrevious();
  EXPECT_EQ(WorkView.viewType, kViewTop);
  EXPECT_EQ(WorkView.area, 3);
}

TEST_F(ViewCommandsTest, ZoomWindowFitsBothDirections) {
  SetViewportRect(&WorkView, 0, 0, 639, 479);  // aspect 319 / 239
  const double aspect = 319.0 / 239.0;
  Vector3 a(0, 0, 0), b(4, 0, 0);  // one horizontal line: the width alone
  ZoomToWindow(&a, &b);
  EXPECT_DOUBLE_EQ(WorkView.area, 2 / aspect);
  EXPECT_EQ(WorkView.center.x, 2);
  a = Vector3(-1, -1, 0), b = Vector3(1, 3, 0);  // tall: the height
  ZoomToWindow(&a, &b);
  EXPECT_DOUBLE_EQ(WorkView.area, 2);
  EXPECT_EQ(WorkView.center.y, 1);
  // Two equal corners only recentre.
  a = b = Vector3(5, 5, 0);
  ZoomToWindow(&a, &b);
  EXPECT_DOUBLE_EQ(WorkView.area, 2);
  EXPECT_EQ(WorkView.center.x, 5);
  // The camera view does not zoom.
  SetViewType(&WorkView, kViewCamera);
  const int depth = ZoomStackDepth(1);
  a = Vector3(0, 0, 0), b = Vector3(9, 9, 0);
  ZoomToWindow(&a, &b);
  EXPECT_DOUBLE_EQ(WorkView.area, 2);
  EXPECT_EQ(ZoomStackDepth(1), depth);
}

TEST_F(ViewCommandsTest, ZoomAllFitsTheSceneAndRefusesTheCameraView) {
  TestScene scene;
  CmdTranscriptClear();
  EXPECT_EQ(Com_ZoomAll(), 0);
  EXPECT_EQ(CmdTranscript(), "\nPlease Wait!...\nUnable to ZoomAll");

  // A scene wholly left of and below the window.
  scene.AddTestFace({-30, -20, 0}, {-22, -20, 0}, {-22, -16, 0}, {-30, -16, 0});
  const double aspect = double(WorkView.halfWidth) / WorkView.halfHeight;
  // The extents are taken at whole pixels: the corners are the points under the truncated
  // screen positions of the scene's extremes.
  Viewport before = WorkView;
  before.snapOn = 0;
  Vector3 low(-30, -20, 0), high(-22, -16, 0);
  WorldToScreen(&before, &low);
  const double minX = before.screenX, maxY = before.screenY;
  WorldToScreen(&before, &high);
  const double maxX = before.screenX, minY = before.screenY;
  Vector3 c[2];
  ScreenToWorld(&before, int(minX), int(minY));
  c[0] = before.cursorWorld;
  ScreenToWorld(&before, int(maxX), int(maxY));
  c[1] = before.cursorWorld;
  EXPECT_EQ(Com_ZoomAll(), 1);
  EXPECT_NEAR(WorkView.center.x, (c[0].x + c[1].x) / 2, 1e-9);
  EXPECT_NEAR(WorkView.center.y, (c[0].y + c[1].y) / 2, 1e-9);
  const double fitted = std::fabs(c[1].x - c[0].x) / 2 / aspect;  // the half width decides
  EXPECT_NEAR(WorkView.area, fitted / 0.95, 1e-9);
  // The zoom record keeps the fitted size.
  Com_ZoomOut();
  Com_ZoomPrevious();
  EXPECT_NEAR(WorkView.area, fitted, 1e-9);

  SetViewType(&WorkView, kViewCamera);
  CmdTranscriptClear();
  EXPECT_EQ(Com_ZoomAll(), 0);
  EXPECT_EQ(CmdTranscript(), "\nCan't ZoomAll in 3D view!");
}

TEST_F(ViewCommandsTest, MaximizeAndRestoreGiveEveryViewportItsViewBack) {
  SetViewportLayout(6);
  const Rect slot2 = RectOf(ViewportSlots[1]);
  SetViewType(&ViewportSlots[0], kViewTop);
  ViewportSlots[0] = WorkView;
  WorkView = ViewportSlots[1];
  CurrentViewport = 2;
  SetViewType(&WorkView, kViewRight);
  SetViewSize(&WorkView, 7);
  MaximizeViewport();
  EXPECT_EQ(LayoutSwapped, 1);
  EXPECT_EQ(ViewportLayout, 1);
  EXPECT_EQ(RectOf(WorkView), (Rect{0, 15, 543, 434}));
  Com_ZoomOut();
  RestoreLayout();
  EXPECT_EQ(LayoutSwapped, 0);
  EXPECT_EQ(ViewportLayout, 6);
  EXPECT_EQ(CurrentViewport, 2);
  EXPECT_EQ(RectOf(WorkView), slot2);
  EXPECT_EQ(WorkView.viewType, kViewRight);
  EXPECT_EQ(WorkView.area, 14);
  EXPECT_EQ(ViewportSlots[2].viewType, kViewFront);
}

TEST_F(ViewCommandsTest, CameraViewNeedsACamera) {
  WorkView.cameraSet = 0;
  CmdTranscriptClear();
  EXPECT_EQ(Com_CameraView(), 1);
  EXPECT_EQ(CmdTranscript(), "Camera Not Defined!");
  EXPECT_EQ(WorkView.viewType, kViewFront);
  WorkView.cameraSet = 1;
  CmdTranscriptClear();
  Com_CameraView();
  EXPECT_EQ(CmdTranscript(), "\nSwitching to 3D perspective view");
  EXPECT_EQ(WorkView.viewType, kViewCamera);
  EXPECT_EQ(ZoomStackDepth(1), 2);
}

// With WORLD on the window's size comes from the construction-plane points under the
// corners' truncated screen positions; the centre stays the picked corners' midpoint.
TEST_F(ViewCommandsTest, ZoomWindowWithWorldOnTakesWholePixels) {
  SetViewType(&WorkView, kViewTop);
  SetPitch(&WorkView, 30);
  SetHeading(&WorkView, 20);
  WorkView.world = 1;
  WorkView.snapOn = 0;
  Vector3 a(0.013, 0, 0.017), b(3.31, 0, 1.77);
  Viewport probe = WorkView;
  Vector3 flat[2];
  for (int i = 0; i < 2; ++i) {
    Vector3 p = i ? b : a;
    probe.world = 1;
    WorldToScreen(&probe, &p);
    const double x = probe.screenX, y = probe.screenY;
    EXPECT_NE(x, std::trunc(x));  // the truncation matters here
    probe.world = 0;
    ScreenToWorld(&probe, int(x), int(y));
    flat[i] = probe.cursorWorld;
  }
  const Viewport saved = WorkView;
  WorkView.world = 0;
  ZoomToWindow(&flat[0], &flat[1]);
  const double expected = WorkView.area;
  WorkView = saved;
  const Vector3 mid = a + (b - a) * 0.5;
  ZoomToWindow(&a, &b);
  EXPECT_DOUBLE_EQ(WorkView.area, expected);
  EXPECT_NEAR(WorkView.center.x, mid.x, 1e-12);
  EXPECT_NEAR(WorkView.center.z, mid.z, 1e-12);
  EXPECT_EQ(WorkView.world, 1);
}

// DUPLICATE copies the view into the clicked viewport and saves no zoom record.
TEST_F(ViewCommandsTest, DuplicateSavesNoZoomRecord) {
  SetViewportLayout(2);
  SetViewSize(&WorkView, 7);
  const int from = CurrentViewport;
  auto depths = [] {
    int n = 0;
    for (int k = 1; k <= 4; ++k) n += ZoomStackDepth(k);
    return n;
  };
  const int before = depths();
  Rect other = RectOf(ViewportSlots[from == 1 ? 1 : 0]);
  HeadlessQueueClick((other.l + other.r) / 2, (other.t + other.b) / 2, kButtonLeft);
  RunningCommand = 430;
  EXPECT_EQ(Com_DuplicateViewport(), 1) << CmdTranscript();
  RunningCommand = 0;
  EXPECT_NE(CurrentViewport, from);
  EXPECT_EQ(WorkView.area, 7);
  EXPECT_EQ(depths(), before);
}

TEST_F(ViewCommandsTest, DuplicateInOneViewportOnlyExplains) {
  CmdTranscriptClear();
  EXPECT_EQ(Com_DuplicateViewport(), 1);
  EXPECT_EQ(CmdTranscript(), "\nCan't duplicate, only one viewport on screen.");
  EXPECT_EQ(SelectingViewport, 0);
}

// PAN through the real prompts: typed base and offset points.
TEST_F(ViewCommandsTest, PanMovesTheSceneFromBaseToOffset) {
  HeadlessQueueText("0,0,0\r1,0,0\r");
  RunningCommand = 407;
  EXPECT_EQ(Com_Pan(), 1) << CmdTranscript();
  RunningCommand = 0;
  EXPECT_EQ(WorkView.center.x, -1);
  EXPECT_EQ(WorkView.center.y, 0);
  EXPECT_NE(CmdTranscript().find("\nPAN>> Set offset Point: "), std::string::npos);
  EXPECT_EQ(ZoomStackDepth(1), 2);
}

}  // namespace

// A redraw that would take many seconds (curved meshes of four million small quads each) gives
// way within the first object or two: to a Ctrl-C queued among other keys (taken, the others
// stay for the prompt), and to a pending exit request. Every viewport's redraw ends with it.
namespace {

int drawnObjects;
int (*plainPolyOutput)(ObjectNode*);
int CountingOutput(ObjectNode* n) {
  ++drawnObjects;
  return plainPolyOutput(n);
}
int exitPending;

}  // namespace

TEST_F(ViewCommandsTest, LongRedrawGivesWayToTheBreakKeyAndToAnExitRequest) {
  FreeAllLayers();
  NewLayerAtHead();
  ASSERT_TRUE(AddHeavyMeshes(40));
  plainPolyOutput = KindOps[KIND_POLYLINE].output;
  KindOps[KIND_POLYLINE].output = CountingOutput;
  Hooks.exitPending = [] { return exitPending; };
  Hooks.print = [](const char* text) { CmdPrintf("%s", text); };  // as the program binds it

  struct Case {
    const char* name;
    bool breakKey, exit;
    int layout;
  } cases[] = {{"Ctrl-C", true, false, 1},
               {"exit request", false, true, 1},
               {"Ctrl-C, four viewports", true, false, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadingWorkFile = 1;  // the layout without its own redraw
    SetViewportLayout(c.layout);
    LoadingWorkFile = 0;
    HeadlessQueueKey('a');
    if (c.breakKey) HeadlessQueueKey(3);
    HeadlessQueueKey('b');
    exitPending = c.exit;
    CmdTranscriptClear();
    drawnObjects = 0;
    RedrawAll();
    EXPECT_LE(drawnObjects, 2);
    EXPECT_EQ(CmdTranscript(), " Terminated...");
    EXPECT_EQ(HeadlessQueueLength(), 2);
    EXPECT_EQ(X11_BiosKeyboard(0), 'a');
    EXPECT_EQ(X11_BiosKeyboard(0), 'b');
  }
  exitPending = 0;
  Hooks.exitPending = nullptr;
  Hooks.print = nullptr;
  KindOps[KIND_POLYLINE].output = plainPolyOutput;
  FreeAllLayers();
}
