// Viewport choice by click and the navigation drags, through the real input loop of a
// headless session: a press with modifier keys held, pointer moves fed one at a time while
// the program waits, the release.
#include "ui/mouse_navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/config.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"
#include "view_fixture.h"

namespace {

// The program's turn about an axis is left-handed: Rodrigues' formula with the angle negated.
Vector3 Rodrigues(Vector3 p, Vector3 centre, Vector3 axis, double angle) {
  axis = axis / VectorLength(axis);
  const Vector3 v = p - centre;
  const double c = std::cos(-angle), s = std::sin(-angle);
  Vector3 k;
  VectorCross(&k, axis, v);
  return centre + v * c + k * s + axis * (VectorDot(axis, v) * (1 - c));
}

void ExpectNear(Vector3 a, Vector3 b, double eps, const char* what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(RotatePointAboutLine, TurnsLikeRodriguesWithTheProgramsHandedness) {
  Vector3 p(1, 0, 0), origin, y(0, 1, 0);
  RotatePointAboutLine(&origin, &p, kPi / 2, &y);
  ExpectNear(p, Vector3(0, 0, 1), 1e-9, "(1,0,0) a quarter turn about y");

  struct Case {
    Vector3 centre, axis, p;
    double angle;
  } cases[] = {
      {{0, 0, 0}, {0, 1, 0}, {3, -2, 5}, 1.1},      {{1, 2, 3}, {1, 0, 0}, {4, 4, 4}, -0.7},
      {{-2, 0, 5}, {0, 0, -1}, {1, 1, 1}, 2.9},     {{0.5, -1, 2}, {1, 2, -3}, {7, -3, 1}, 0.4},
      {{0, 0, 0}, {-0.3, -1, 0.2}, {0, 5, 5}, 4.0},
  };
  for (const Case& c : cases) {
    Vector3 q = c.p;
    RotatePointAboutLine(&c.centre, &q, c.angle, &c.axis);
    ExpectNear(q, Rodrigues(c.p, c.centre, c.axis, c.angle), 1e-9, "skewed axis");
    Vector3 on = c.centre + c.axis * 2.5;  // a point of the line stays
    RotatePointAboutLine(&c.centre, &on, c.angle, &c.axis);
    ExpectNear(on, c.centre + c.axis * 2.5, 1e-9, "point on the axis");
  }
}

TEST(NavigationAction, ModifierTable) {
  const int R = kShiftRight, L = kShiftLeft, C = kShiftCtrl, A = kShiftAlt;
  struct Case {
    int shift, camera, parallel;
  } cases[] = {
      {0, kNavPoint, kNavPoint},
      {R, kNavOrbitCamera, kNavTurn},
      {L, kNavTurnTarget, kNavTurn},
      {R | L, kNavPoint, kNavTurn},
      {C, kNavDolly, kNavZoom},
      {C | R, kNavFieldOfView, kNavZoom},
      {C | L | R, kNavFieldOfView, kNavZoom},
      {A, kNavMoveUp, kNavPan},
      {A | L, kNavMoveForward, kNavPan},
      {A | R, kNavMoveForward, kNavPan},
      {A | C, kNavPoint, kNavPoint},
      {A | C | L, kNavPoint, kNavTurn},
      {A | C | R | L, kNavPoint, kNavTurn},
      {kShiftCaps, kNavPoint, kNavPoint},
      {kShiftCaps | A, kNavMoveUp, kNavPan},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NavigationAction(1, c.shift), c.camera) << "camera view, shift " << c.shift;
    EXPECT_EQ(NavigationAction(0, c.shift), c.parallel) << "parallel view, shift " << c.shift;
  }
}

// ---- drags in a session -------------------------------------------------------------------

// The session's screen: 640 x 480, centre (320, 240); layout 1 fills 0..543 x 15..434.
const int kCx = 320, kCy = 240;
int PressX = 400, PressY = 200;
std::vector<int> Modifiers;  // keysyms held during the press
std::vector<std::pair<int, int>> Moves;
size_t NextMove = 0;

// The keys go down while the program waits at its prompt, which takes one key change per
// look at the keyboard, as the X adapter does.
void HoldModifiers() {
  for (int m : Modifiers) HeadlessQueueModifier(m, 1);
}
void Press() {
  HeadlessQueueMotion(PressX, PressY);
  HeadlessQueueButton(kButtonLeft, 1);
}
// One pointer move per wait while the button is held, then the release.
void MoveOrRelease() {
  if (NextMove < Moves.size()) {
    HeadlessQueueMotion(Moves[NextMove].first, Moves[NextMove].second);
    ++NextMove;
    return;
  }
  HeadlessQueueButton(kButtonLeft, 0);
  for (int m : Modifiers) HeadlessQueueModifier(m, 0);
}
void Exit() {
  HeadlessQueueText("EXIT\r");
}

std::string Drag(std::vector<int> modifiers, std::vector<std::pair<int, int>> moves) {
  Modifiers = std::move(modifiers);
  Moves = std::move(moves);
  NextMove = 0;
  std::vector<void (*)()> steps = {HoldModifiers, Press};
  for (size_t i = 0; i <= Moves.size(); ++i) steps.push_back(MoveOrRelease);
  steps.push_back(Exit);
  return RunSteps(steps);
}

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }
};

TEST_F(NavigationTest, AltDragPansTheSceneWithThePointer) {
  ScreenToWorld(&WorkView, kCx, kCy);
  const Vector3 underCentre = WorkView.cursorWorld;
  const Vector3 depthBefore(VectorDot(WorkView.center, WorkView.axisRow3), 0, 0);
  const int depth = ZoomStackDepth(1);
  WorkView.snapOn = 1;
  Drag({kKeysymAltL}, {{kCx + 30, kCy}, {kCx, kCy - 20}});
  // The world point that was under the centre is now 30 pixels right and 20 up of it.
  WorldToScreen(&WorkView, &underCentre);
  EXPECT_NEAR(WorkView.screenX, kCx + 30, 1e-6);
  EXPECT_NEAR(WorkView.screenY, kCy - 20, 1e-6);
  EXPECT_NEAR(VectorDot(WorkView.center, WorkView.axisRow3), depthBefore.x, 1e-9);
  EXPECT_EQ(ZoomStackDepth(1), depth + 1) << "a drag saves the view it ends with";
  EXPECT_EQ(WorkView.snapOn, 1) << "SNAP comes back after the drag";
  EXPECT_EQ(NavAlt, 0);
}

TEST_F(NavigationTest, CtrlDragZoomsByTheVerticalOffsetOnly) {
  const double a = WorkView.area;
  Drag({kKeysymControlL}, {{kCx + 50, kCy}, {kCx, kCy + 10}});
  EXPECT_DOUBLE_EQ(WorkView.area, a * (1 + (10.0 / 240) / 1.5)) << "x alone does nothing";
  const double b = WorkView.area;
  Drag({kKeysymControlL}, {{kCx, kCy - 24}});
  EXPECT_DOUBLE_EQ(WorkView.area, b - (24.0 / 240) * (b / 1.5)) << "up zooms in";
}

TEST_F(NavigationTest, ShiftDragTurnsHeadingAndPitchByThePointersPlace) {
  WorkView.world = 0;
  Drag({kKeysymShiftL}, {{kCx + 80, kCy + 60}, {kCx + 160, kCy + 120}});
  EXPECT_NEAR(WorkView.heading, 90, 1e-9);
  EXPECT_NEAR(WorkView.pitch, 0.5 * 89.9999998, 1e-9);
  Drag({kKeysymShiftR}, {{kCx - 160, kCy}});
  EXPECT_NEAR(WorkView.heading, 270, 1e-9) << "left of the centre is negative";
  EXPECT_NEAR(WorkView.pitch, 0, 1e-9);
  EXPECT_EQ(WorkView.world, 0) << "the angles show only once WORLD is on";
}

// SPHERE asks a centre: a press without a usable key combination picks the point.
void TypeSphere() {
  HeadlessQueueText("SPHERE\r");
}
void Click() {
  HeadlessQueueClick(PressX, PressY, kButtonLeft);
}
void ReleaseAndCancel() {
  for (int m : Modifiers) HeadlessQueueModifier(m, 0);
  HeadlessQueueKey(3);  // Ctrl-C
}

TEST_F(NavigationTest, PlainAndAltCtrlClicksAnswerThePrompt) {
  for (std::vector<int> modifiers : {std::vector<int>{}, {kKeysymAltL, kKeysymControlL}}) {
    StartSession();
    Modifiers = modifiers;
    RunSteps({TypeSphere, HoldModifiers, Click, ReleaseAndCancel, Exit});
    ASSERT_FALSE(Answers.empty());
    EXPECT_EQ(Answers[0].result, kAnswerPoint) << modifiers.size() << " modifiers";
  }
  StartSession();
  SetViewType(&WorkView, kViewCamera);
  Modifiers = {kKeysymAltL, kKeysymControlL};
  RunSteps({TypeSphere, HoldModifiers, Click, ReleaseAndCancel, Exit});
  ASSERT_FALSE(Answers.empty());
  EXPECT_EQ(Answers[0].result, kAnswerPoint) << "camera view";
}

// The camera view: from (0, 4, -10) at the origin, 45 degrees.
void CameraView() {
  SetViewType(&WorkView, kViewCamera);
}

TEST_F(NavigationTest, CtrlDragMovesTheCameraAlongItsLine) {
  CameraView();
  const Vector3 target = WorkView.target, offset = WorkView.camera - WorkView.target;
  // Released where it was put (a quarter of the width): nothing moves, all views get it.
  Drag({kKeysymControlL}, {});
  ExpectNear(WorkView.camera, target + offset, 1e-9, "no move");
  // The distance grows with x: four times the start at the right edge, which the pointer
  // limits keep one pixel short of.
  Drag({kKeysymControlL}, {{ScreenInfo.maxX, 0}});
  const Vector3 edge = target + offset * (4.0 * (ScreenInfo.maxX - 1) / ScreenInfo.maxX);
  ExpectNear(WorkView.camera, edge, 1e-9, "right edge");
  for (Viewport& v : ViewportSlots) ExpectNear(v.camera, edge, 1e-9, "slot");
  EXPECT_EQ(MouseX, PressX) << "the pointer goes back where the press was";
  EXPECT_EQ(MouseY, PressY);
}

TEST_F(NavigationTest, CtrlShiftDragSetsTheFieldOfViewFromX) {
  CameraView();
  Drag({kKeysymControlL, kKeysymShiftR}, {});
  EXPECT_NEAR(WorkView.fov, 45, 1e-9) << "the start position keeps the field of view";
  Drag({kKeysymControlL, kKeysymShiftR}, {{ScreenInfo.maxX / 3, 5}});
  EXPECT_NEAR(WorkView.fov, 180.0 * (ScreenInfo.maxX / 3) / ScreenInfo.maxX, 1e-9);
  EXPECT_NEAR(ViewportSlots[2].fov, WorkView.fov, 1e-12);
}

TEST_F(NavigationTest, RightShiftOrbitsTheCameraAboutTheTarget) {
  CameraView();
  // Three quarters of the width: a quarter turn; the height's middle: no tilt.
  Drag({kKeysymShiftR}, {{kCx + 160, kCy}});
  ExpectNear(WorkView.camera, Vector3(-10, 4, 0), 1e-9, "orbit");
  ExpectNear(WorkView.target, Vector3(0, 0, 0), 1e-12, "target stays");
}

TEST_F(NavigationTest, LeftShiftTurnsTheTargetAboutTheCamera) {
  CameraView();
  const Vector3 camera = WorkView.camera;
  Drag({kKeysymShiftL}, {{kCx + 160, kCy}});
  ExpectNear(WorkView.camera, camera, 1e-12, "camera stays");
  ExpectNear(WorkView.target, Rodrigues(Vector3(), camera, Vector3(0, 1, 0), kPi / 2), 1e-9,
             "target");
}

TEST_F(NavigationTest, AltDragsFlyCameraAndTargetTogether) {
  CameraView();
  const Vector3 c0 = WorkView.camera, t0 = WorkView.target;
  const double d = VectorLength(c0 - t0);
  // Alt alone: the right half of the screen moves the pair up to one distance sideways (-x
  // here: the scene follows the pointer), the top half up to one distance across the view.
  Drag({kKeysymAltL}, {{ScreenInfo.maxX * 3 / 4, kCy}});
  ExpectNear(WorkView.camera, c0 + Vector3(-d / 2, 0, 0), 1e-9, "sideways");
  ExpectNear(WorkView.target, t0 + Vector3(-d / 2, 0, 0), 1e-9, "sideways target");
  SetCamera(&WorkView, &c0, &t0);
  Drag({kKeysymAltL}, {{kCx, 0}});
  const Vector3 moved = WorkView.camera - c0;
  EXPECT_NEAR(VectorLength(moved), d, 1e-9);
  EXPECT_NEAR(VectorDot(moved, c0 - t0), 0, 1e-9) << "up is across the view";
  EXPECT_LT(moved.y, 0) << "pointer up, scene up: the camera goes down";
  ExpectNear(WorkView.target - t0, moved, 1e-9, "target with it");
  // Alt and Shift: y moves along the view; the top edge one distance forward.
  SetCamera(&WorkView, &c0, &t0);
  Drag({kKeysymAltL, kKeysymShiftL}, {{kCx, 0}});
  ExpectNear(WorkView.camera, c0 + (t0 - c0), 1e-9, "forward");
  ExpectNear(WorkView.target, t0 + (t0 - c0), 1e-9, "forward target");
}

// ---- choosing a viewport ------------------------------------------------------------------

// Layout 2 after layout 1: slots 3 and 4 keep the full-width rectangle of layout 1.
void LayoutTwo() {
  SetViewportLayout(2);
}

TEST_F(NavigationTest, AClickChoosesOnlyAShownViewportAndDrawsBothFrames) {
  LayoutTwo();
  ASSERT_EQ(ViewportLayout, 2);
  ASSERT_TRUE(ViewportSlots[3].active) << "the fixture needs a hidden slot over the left view";
  Viewport& left = ViewportSlots[1];
  const int lx = GetRectLeft(&left) + 20, ly = GetRectTop(&left) + 20;
  const int oldLeft = GetRectLeft(&WorkView), oldTop = GetRectTop(&WorkView);
  SelectViewportAt(lx, ly);
  EXPECT_EQ(CurrentViewport, 2);
  EXPECT_EQ(GetRectRight(&WorkView), GetRectRight(&ViewportSlots[1]));
  EXPECT_EQ(HeadlessPixel(GetRectLeft(&WorkView) - 1, GetRectTop(&WorkView) + 30),
            ColourScheme.view_boarder);
  EXPECT_EQ(HeadlessPixel(oldLeft - 1, oldTop + 30), ColourScheme.view_fgcolor);
  // Edges belong to the viewport; the gap between them to none.
  SelectViewportAt(GetRectLeft(&ViewportSlots[0]), GetRectBottom(&ViewportSlots[0]));
  EXPECT_EQ(CurrentViewport, 1);
  WorkView.area = 3.5;
  SelectViewportAt(GetRectRight(&ViewportSlots[1]) + 2, 100);
  EXPECT_EQ(CurrentViewport, 1);
  EXPECT_EQ(ViewportSlots[0].area, 3.5) << "a miss still stores the working view";
}

TEST_F(NavigationTest, DuplicateByClickCopiesIntoTheShownViewport) {
  RunSteps({LayoutTwo, [] { HeadlessQueueText("DUPLICATE\r"); },
            [] {
              Viewport& left = ViewportSlots[1];
              HeadlessQueueClick(GetRectLeft(&left) + 20, GetRectTop(&left) + 20, kButtonLeft);
            },
            Exit});
  EXPECT_EQ(CurrentViewport, 2);
  EXPECT_EQ(GetRectRight(&WorkView), GetRectRight(&ViewportSlots[1]));
  EXPECT_LT(GetRectRight(&WorkView), GetRectLeft(&ViewportSlots[0]))
      << "the copy took the left viewport's place, not a hidden full-width one";
}

}  // namespace

// ---- the redraw during a drag ---------------------------------------------------------------

int SceneColour = 10;
int ScenePixels() {
  return CountColour(SceneColour, GetRectLeft(&WorkView), GetRectTop(&WorkView),
                     GetRectRight(&WorkView), GetRectBottom(&WorkView));
}
int DuringDrag = -1;
void CountThenRelease() {
  DuringDrag = ScenePixels();
  MoveOrRelease();
}

// The picture drawn while the button is held is the whole scene: the program's own pointer
// warp back to the centre must not count as a move that cuts the redraw short.
TEST_F(NavigationTest, ThePictureDuringAPanOrZoomIsComplete) {
  TestScene scene;
  FirstLayer->colour = SceneColour;
  for (int i = 0; i < 40; ++i) {
    const double x = -8 + 0.4 * i;
    scene.AddTestFace({x, -3, 0}, {x + 0.3, -3, 0}, {x + 0.3, 3, 0}, {x, 3, 0});
  }
  for (int modifier : {kKeysymAltL, kKeysymControlL}) {
    Modifiers = {modifier};
    Moves = {{kCx + 7, kCy + 9}};
    NextMove = 0;
    DuringDrag = -1;
    RunSteps({HoldModifiers, Press, MoveOrRelease, CountThenRelease, Exit});
    RedrawViewport();
    EXPECT_GT(DuringDrag, 0);
    EXPECT_EQ(DuringDrag, ScenePixels()) << "modifier " << modifier;
  }
}
