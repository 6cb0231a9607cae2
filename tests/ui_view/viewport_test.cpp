// Projection, inverse projection with snap, clipping, draw modes, pick box and bad input.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "render_support.h"
#include "view_fixture.h"

namespace {

class ViewportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen();
    SetViewportRect(&WorkView, 0, 0, 639, 479);  // halfHeight 239, centre (319, 239)
    SetViewType(&WorkView, kViewFront);
  }
};

void Project(double x, double y, double z, double* sx, double* sy) {
  const Vector3 p(x, y, z);
  WorldToScreen(&WorkView, &p);
  *sx = WorkView.screenX;
  *sy = WorkView.screenY;
}

TEST_F(ViewportTest, ParallelViewsProjectByTheirRows) {
  double sx, sy;
  Project(1, 2, 0, &sx, &sy);
  EXPECT_NEAR(sx, 342.9, 1e-9);
  EXPECT_NEAR(sy, 191.2, 1e-9);
  SetViewType(&WorkView, kViewTop);
  Project(1, 5, 2, &sx, &sy);
  EXPECT_NEAR(sx, 342.9, 1e-9);
  EXPECT_NEAR(sy, 191.2, 1e-9);
  // Axonometric turn: FRONT, heading 30, pitch 20.
  SetViewType(&WorkView, kViewFront);
  WorkView.world = 1;
  SetHeading(&WorkView, 30);
  SetPitch(&WorkView, 20);
  Project(1, 2, 3, &sx, &sy);
  EXPECT_NEAR(sx, 315.798, 1e-3);
  EXPECT_NEAR(sy, 213.394, 1e-3);
}

// Each of the six views puts the world point (1, 2, 3) where its right and up rows say, and
// its third row points towards the viewer. 239 pixels for 10 units: 23.9 pixels a unit.
TEST_F(ViewportTest, EverySixViewProjectsThroughItsOwnRows) {
  struct Case {
    int type;
    double right, up;  // the point's coordinates along the view's right and up rows
    Vector3 towardsViewer;
  };
  const Case cases[] = {
      {kViewTop, 1, 3, Vector3(0, 1, 0)},     {kViewBottom, -1, 3, Vector3(0, -1, 0)},
      {kViewRight, 3, 2, Vector3(1, 0, 0)},   {kViewLeft, -3, 2, Vector3(-1, 0, 0)},
      {kViewFront, 1, 2, Vector3(0, 0, -1)},  {kViewBack, -1, 2, Vector3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SetViewType(&WorkView, c.type);
    double sx, sy;
    Project(1, 2, 3, &sx, &sy);
    EXPECT_NEAR(sx, 319 + 23.9 * c.right, 1e-9) << "view " << c.type;
    EXPECT_NEAR(sy, 239 - 23.9 * c.up, 1e-9) << "view " << c.type;
    EXPECT_EQ(WorkView.axisRow3.x, c.towardsViewer.x) << "view " << c.type;
    EXPECT_EQ(WorkView.axisRow3.y, c.towardsViewer.y) << "view " << c.type;
    EXPECT_EQ(WorkView.axisRow3.z, c.towardsViewer.z) << "view " << c.type;
  }
}

TEST_F(ViewportTest, DefaultViewportPutsEveryPointAtTheCentreUntilItHasAViewType) {
  Viewport v;
  const Vector3 p(5, -3, 7);
  WorldToScreen(&v, &p);
  EXPECT_EQ(v.viewType, kViewTop);
  EXPECT_EQ(v.screenX, 319);
  EXPECT_EQ(v.screenY, 239);
  SetViewType(&WorkView, kViewScreen);  // 7 and 9 keep the rows
  EXPECT_EQ(WorkView.axisRow3.z, -1);
}

TEST_F(ViewportTest, ScreenToWorldLandsOnTheConstructionPlaneAndSnapsTowardZero) {
  ScreenToWorld(&WorkView, 342, 191);
  EXPECT_NEAR(WorkView.cursorWorld.x, 0.96234, 1e-5);
  EXPECT_NEAR(WorkView.cursorWorld.y, 2.00837, 1e-5);
  EXPECT_EQ(WorkView.cursorWorld.z, 0);
  WorkView.snapOn = 1;
  ScreenToWorld(&WorkView, 342, 191);
  EXPECT_EQ(WorkView.cursorWorld.x, 0);
  EXPECT_EQ(WorkView.cursorWorld.y, 2);
  // -1.5 and 2.7 along the horizontal axis: -1 and 2.
  const struct { double world, snapped; } cases[] = {{-1.5, -1}, {2.7, 2}, {0.4, 0}};
  for (auto c : cases) {
    ScreenToWorldAt(&WorkView, 319 + c.world * WorkView.scale, 239);
    EXPECT_DOUBLE_EQ(WorkView.cursorWorld.x, c.snapped) << c.world;
  }
  // The camera view has no construction plane.
  SetViewType(&WorkView, kViewCamera);
  ScreenToWorld(&WorkView, 100, 100);
  EXPECT_EQ(WorkView.cursorWorld.x, 0);
  EXPECT_EQ(WorkView.cursorWorld.y, 0);
  EXPECT_EQ(WorkView.cursorWorld.z, 0);
}

TEST_F(ViewportTest, RectangleIsOrderedAndCutToTheScreen) {
  SetViewportRect(&WorkView, 300, 200, -5, 10);
  EXPECT_EQ(GetRectLeft(&WorkView), 0);
  EXPECT_EQ(GetRectRight(&WorkView), 300);
  EXPECT_EQ(GetRectTop(&WorkView), 10);
  EXPECT_EQ(GetRectBottom(&WorkView), 200);
  EXPECT_EQ(GetHalfWidth(&WorkView), 150);
  EXPECT_EQ(GetCenterY(&WorkView), 105);
  SetViewportRect(&WorkView, 10, 10, 5000, 5000);
  EXPECT_EQ(GetRectRight(&WorkView), ScreenInfo.maxX);
  EXPECT_EQ(GetRectBottom(&WorkView), ScreenInfo.maxY);
  // The view size stays; scale follows the rectangle.
  EXPECT_EQ(WorkView.area, 10);
  EXPECT_DOUBLE_EQ(WorkView.scale, WorkView.halfHeight / 10.0);
}

TEST_F(ViewportTest, CameraViewMatchesTheCameraFormula) {
  DefaultCamera(&WorkView);
  SetViewType(&WorkView, kViewCamera);
  const struct {
    Vector3 p;
    double x, y;
  } rows[] = {{{0, 0, 0}, 319.0, 239.0},
              {{2, 1, 0}, 429.97229, 187.48241},
              {{-2, 3, 1}, 209.97459, 66.91316},
              {{1, 2, -3}, 398.67241, 179.82082}};
  for (const auto& r : rows) {
    int x, y;
    ASSERT_TRUE(DrawnPixel(r.p, &x, &y));
    EXPECT_EQ(x, static_cast<int>(r.x)) << r.p.x << "," << r.p.y << "," << r.p.z;
    EXPECT_EQ(y, static_cast<int>(r.y)) << r.p.x << "," << r.p.y << "," << r.p.z;
  }
  const Vector3 p(2, 1, 0);
  MoveTo3D(&WorkView, &p);
  EXPECT_NEAR(WorkView.camPoint.x, -4.828427, 1e-6);
  EXPECT_NEAR(WorkView.camPoint.y, -2.241541, 1e-6);
  EXPECT_NEAR(WorkView.camPoint.z, 10.398939, 1e-6);
  // Another rectangle: the centre and the height scale with it; AspectRatio cancels out.
  SetViewportRect(&WorkView, 0, 15, 543, 434);
  AspectRatio = 2.0;
  int x, y;
  ASSERT_TRUE(DrawnPixel(Vector3(-2, 3, 1), &x, &y));
  EXPECT_EQ(
      x, static_cast<int>(271 - 209 * (4.0 / 3.0) / 2.0 * 4.82842712474619 / 10.584634276091958));
  EXPECT_EQ(y, 73);
}

TEST_F(ViewportTest, CameraLinesBehindTheCameraAreDroppedAndCrossingLinesCut) {
  DefaultCamera(&WorkView);
  SetViewType(&WorkView, kViewCamera);
  X11_SetColor(9);
  const Vector3 a(0, 0, -20), b(1, 1, -30);
  MoveTo3D(&WorkView, &a);
  WorkView.penX = 17;
  EXPECT_EQ(LineTo3D(&WorkView, &b), 0);
  EXPECT_EQ(WorkView.penX, 17);  // the pen is not moved
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), 0);
  // From behind the camera to the origin: cut at the near plane, something is drawn, all of
  // it inside the rectangle, and the next line starts from the true point.
  const Vector3 o(0, 0, 0), behind(0, 0, -20);
  MoveTo3D(&WorkView, &behind);
  EXPECT_EQ(LineTo3D(&WorkView, &o), 0);
  EXPECT_GT(CountColour(9, 0, 0, 639, 479), 0);
  EXPECT_DOUBLE_EQ(WorkView.camPoint.z,
                   VectorDot(CameraFrame.forward, o) + CameraFrame.offsetForward);
}

TEST_F(ViewportTest, ClipperKeepsLinesInsideTheRectangle) {
  SetViewportRect(&WorkView, 100, 100, 300, 200);
  SetViewType(&WorkView, kViewScreen);
  X11_SetColor(9);
  // A horizontal line across the whole screen is cut exactly at the edges.
  DrawLine2D(&WorkView, -500, 150, 1000, 150);
  EXPECT_EQ(CountColour(9, 100, 150, 300, 150), 201);
  EXPECT_EQ(CountOutside(100, 100, 300, 200), 0);
  // A diagonal through the corner region that misses the rectangle draws nothing.
  DrawLine2D(&WorkView, 50, 180, 120, 50);
  EXPECT_EQ(CountOutside(100, 100, 300, 200), 0);
  // One end inside, the other beyond each edge in turn, either end first: cut at that edge.
  const int beyond[4][2] = {{400, 160}, {20, 140}, {210, 260}, {190, 40}};
  for (const auto& b : beyond)
    for (int first = 0; first < 2; ++first) {
      if (first)
        DrawLine2D(&WorkView, b[0], b[1], 200, 150);
      else
        DrawLine2D(&WorkView, 200, 150, b[0], b[1]);
      EXPECT_EQ(CountOutside(100, 100, 300, 200), 0) << b[0] << "," << b[1] << " first " << first;
    }
  // A line wholly left of the rectangle is rejected, and the pen moves to its far end.
  SetViewType(&WorkView, kViewFront);
  const int before = CountColour(9, 0, 0, 639, 479);
  const Vector3 p(-100, 0, 0), q(-90, 1, 0);
  MoveTo3D(&WorkView, &p);
  EXPECT_EQ(LineTo3D(&WorkView, &q), 0);
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), before);
  WorldToScreen(&WorkView, &q);
  EXPECT_EQ(WorkView.penX, WorkView.screenX);
  EXPECT_EQ(WorkView.penY, WorkView.screenY);
}

TEST_F(ViewportTest, RectangleIsDrawnCornerByCornerAndViewTypeRestored) {
  X11_SetColor(9);
  DrawRect2D(&WorkView, 10, 20, 30, 40);
  EXPECT_EQ(WorkView.viewType, kViewFront);
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), 2 * 21 + 2 * 19);
  EXPECT_EQ(LastLineEnd.x, 10);  // back at the first corner
  EXPECT_EQ(LastLineEnd.y, 20);
  EXPECT_EQ(LastLineStart.x, 30);
  EXPECT_EQ(LastLineStart.y, 20);
}

TEST_F(ViewportTest, PickBoxTest) {
  WorkView.pickBox[0] = 10;
  WorkView.pickBox[1] = 10;
  WorkView.pickBox[2] = 16;
  WorkView.pickBox[3] = 16;
  const struct {
    int x1, y1, x2, y2, hit;
  } rows[] = {
      {12, 12, 100, 100, 1},  // first end inside
      {0, 13, 100, 13, 1},    // flat line through
      {13, 0, 13, 100, 1},    // steep line through
      {0, 0, 30, 30, 1},      // diagonal through
      {0, 0, 10, 10, 0},      // touches only at its second end
      {0, 30, 30, 30, 0},     // passes below
      {20, 0, 40, 20, 0},     // passes beside
      {13, 13, 13, 13, 1},    // zero length inside
      {20, 20, 20, 20, 0},    // zero length outside
      {-1000000, 13, 1000000, 13, 1},
  };
  for (const auto& r : rows)
    EXPECT_EQ(LineHitsPickBox(&WorkView, r.x1, r.y1, r.x2, r.y2), r.hit) << r.x1 << "," << r.y1;

  // In PICK mode nothing is drawn and a hit stops the line with 1.
  WorkView.drawMode = kDrawPick;
  SetViewType(&WorkView, kViewScreen);
  const Vector3 a(0, 13, 0), b(100, 13, 0), c(0, 50, 0), d(100, 50, 0);
  MoveTo3D(&WorkView, &a);
  EXPECT_EQ(LineTo3D(&WorkView, &b), 1);
  MoveTo3D(&WorkView, &c);
  EXPECT_EQ(LineTo3D(&WorkView, &d), 0);
  EXPECT_EQ(CountOutside(0, 0, -1, -1), 0);
}

TEST_F(ViewportTest, ExtentsModeMeasuresWithoutDrawingEvenAtNegativeScreenPositions) {
  ResetExtents(&WorkView);
  WorkView.extentsMode = 1;
  X11_SetColor(9);
  // Wholly left of and above the window.
  const Vector3 a(-100, 100, 0), b(-50, 60, 0);
  MoveTo3D(&WorkView, &a);
  EXPECT_EQ(LineTo3D(&WorkView, &b), 0);
  EXPECT_EQ(WorkView.extentsTouched, 1);
  EXPECT_LT(WorkView.extents.maxX, 0);
  EXPECT_LT(WorkView.extents.maxY, 0);
  EXPECT_DOUBLE_EQ(WorkView.extents.minX, 319 - 100 * 23.9);
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), 0);
}

TEST_F(ViewportTest, PreviewEraseStopsAfterAsManyLinesAsTheDrawingPassDrew) {
  RubberBandShape = kBandDrag;
  MouseX = 200;
  MouseY = 200;
  X11_SetMousePos(200, 200);
  // A drawing pass interrupted by a move: the pointer is read on every fifth line.
  CursorDrawPass = 1;
  int drawn = 0;
  for (int i = 0; i < 100; ++i) {
    ++drawn;
    if (i == 7) X11_SetMousePos(201, 200);
    if (PollBreak()) break;
  }
  EXPECT_EQ(drawn, 10);
  EXPECT_EQ(PreviewLineTotal, 10);
  CursorDrawPass = 0;
  int erased = 0;
  for (int i = 0; i < 100; ++i) {
    ++erased;
    if (PollBreak()) break;
  }
  EXPECT_EQ(erased, drawn);
  // A completed pass: the restart makes the erase count from zero.
  MouseX = 201;
  CursorDrawPass = 1;
  for (int i = 0; i < 13; ++i) ASSERT_EQ(PollBreak(), 0);
  PreviewRestart = 1;
  PollBreak();
  CursorDrawPass = 0;
  erased = 0;
  for (int i = 0; i < 100; ++i) {
    ++erased;
    if (PollBreak()) break;
  }
  EXPECT_EQ(erased, 13);
}

TEST_F(ViewportTest, InterruptibleRedrawStopsWithinFiveLinesOfAButtonRelease) {
  InterruptibleRedraw = 1;
  MouseX = 50;
  MouseY = 60;
  X11_SetMousePos(50, 60);  // no button down: released
  int lines = 0;
  while (lines < 100 && !PollBreak()) ++lines;
  EXPECT_LT(lines, 5);
  InterruptibleRedraw = 0;
}

TEST_F(ViewportTest, PixelConversionClampsAndMapsNanToZero) {
  EXPECT_EQ(PixelOf(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(PixelOf(1e300), 1073741824);
  EXPECT_EQ(PixelOf(-1e300), -1073741824);
  EXPECT_EQ(PixelOf(HUGE_VAL), 1073741824);
  EXPECT_EQ(PixelOf(-2.7), -2);
  EXPECT_EQ(PixelOf(2.7), 2);
}

// Bad camera and zoom values: nothing drawn outside the viewport, no NaN on screen, and the
// view still works afterwards.
TEST_F(ViewportTest, BadCameraAndZoomValuesKeepTheViewUsable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SetViewportRect(&WorkView, 50, 40, 400, 300);
  auto drawScene = [] {
    X11_SetColor(9);
    const Vector3 pts[] = {{-3, -3, -3},       {3, 2, 1},   {0, 0, 0},
                           {1e200, -1e200, 5}, {-2, 5, -9}, {0, 4, -10}};
    MoveTo3D(&WorkView, &pts[0]);
    for (const Vector3& p : pts) LineTo3D(&WorkView, &p);
  };
  auto usable = [&] {
    EXPECT_EQ(CountOutside(50, 40, 400, 300), 0);
    EXPECT_TRUE(std::isfinite(WorkView.fov));
    EXPECT_TRUE(std::isfinite(WorkView.fovFactor));
    EXPECT_TRUE(IsFiniteVector(CameraFrame.right));
    EXPECT_TRUE(IsFiniteVector(CameraFrame.camUp));
    EXPECT_TRUE(IsFiniteVector(CameraFrame.forward));
  };
  DefaultCamera(&WorkView);
  SetViewType(&WorkView, kViewCamera);
  for (double fov : {0.0, 180.0, nan, -1e300, 1e300}) {
    SetCameraAngle(&WorkView, fov);
    EXPECT_GE(WorkView.fov, 1e-5);
    EXPECT_LE(WorkView.fov, 179.9);
    drawScene();
    usable();
  }
  SetCameraAngle(&WorkView, 45);
  // Camera at its target: nothing lies in front of it, nothing is drawn.
  const Vector3 same(1, 2, 3);
  SetCamera(&WorkView, &same, &same);
  drawScene();
  usable();
  // Looking straight down the up vector: the frame falls back to the ray tracer's choice.
  const Vector3 above(0, 10, 0), origin(0, 0, 0);
  SetCamera(&WorkView, &above, &origin);
  usable();
  EXPECT_NEAR(CameraFrame.right.x, -1, 1e-12);
  EXPECT_NEAR(CameraFrame.camUp.z, -1, 1e-12);
  int x, y;
  ASSERT_TRUE(DrawnPixel(Vector3(1, 0, 1), &x, &y));  // +x right, +z up on the screen
  EXPECT_GT(x, WorkView.centerX);
  EXPECT_LT(y, WorkView.centerY);
  // A non-finite camera is refused.
  const Vector3 bad(nan, 0, 0);
  SetCamera(&WorkView, &bad, &origin);
  EXPECT_EQ(WorkView.camera.y, 10);

  // Extreme zoom in a parallel view.
  SetViewType(&WorkView, kViewFront);
  for (double area : {1e-14, 0.0, -5.0, 1e300, HUGE_VAL, nan}) {
    SetViewSize(&WorkView, area);
    EXPECT_TRUE(std::isfinite(WorkView.area));
    EXPECT_GE(WorkView.area, 1e-14);
    EXPECT_TRUE(std::isfinite(WorkView.scale));
    drawScene();
    DrawViewport(&WorkView);
    usable();
    ScreenToWorld(&WorkView, 0, 0);
    EXPECT_TRUE(IsFiniteVector(WorkView.cursorWorld));
  }
  // Back to a sane zoom, a line draws where it should.
  SetViewSize(&WorkView, 10);
  ClearScreen();
  X11_SetColor(9);
  const Vector3 l1(0, 0, 0), l2(1, 0, 0);
  DrawLine3D(&WorkView, &l1, &l2, 9);
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), static_cast<int>(WorkView.scale) + 1);
}

TEST_F(ViewportTest, SpacingsAndAnglesAreClamped) {
  SetGridX(&WorkView, 0);
  SetSnapY(&WorkView, -3);
  EXPECT_EQ(GetGridX(&WorkView), 1e-6);
  EXPECT_EQ(GetSnapY(&WorkView), 1e-6);
  SetGridY(&WorkView, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(GetGridY(&WorkView), 1.0);
  SetHeading(&WorkView, 370);
  EXPECT_NEAR(GetHeading(&WorkView), 10, 1e-9);
  SetPitch(&WorkView, std::numeric_limits<double>::infinity());
  EXPECT_EQ(GetPitch(&WorkView), 0);
  EXPECT_EQ(WorkView.cosPitch, 1);
  int a, b, c;
  GetViewAxes(&WorkView, &a, &b, &c);
  EXPECT_EQ(a * 100 + b * 10 + c, 123);
}

}  // namespace

namespace {

// The pick walk of the END and MID snaps: the line under the crosshair is found, the walk
// stops there and describes it, and the draw mode is back to DRAW afterwards.
TEST_F(ViewportTest, ObjectUnderCursorFindsTheLineUnderTheCrosshair) {
  TestScene scene;
  scene.AddTestFace({0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0});
  X11_SetColor(9);
  // On the right edge (4, 1): pixel (319 + 4 * 23.9, 239 - 23.9).
  CursorScreenX = 319 + 4 * 23.9;
  CursorScreenY = 239 - 23.9;
  EXPECT_EQ(ObjectUnderCursor(), 1);
  EXPECT_EQ(WorkView.drawMode, kDrawNormal);
  EXPECT_EQ(LastLineStart.x, 4);
  EXPECT_EQ(LastLineStart.y, 0);
  EXPECT_EQ(LastLineEnd.x, 4);
  EXPECT_EQ(LastLineEnd.y, 2);
  EXPECT_EQ(CountColour(9, 0, 0, 639, 479), 0);  // nothing drawn
  // Inside the face, away from every edge: no hit.
  CursorScreenX = 319 + 2 * 23.9;
  CursorScreenY = 239 - 23.9;
  EXPECT_EQ(ObjectUnderCursor(), 0);
  EXPECT_EQ(WorkView.drawMode, kDrawNormal);
  // A hidden layer is not picked.
  CurrentLayer->visible = 0;
  CursorScreenX = 319 + 4 * 23.9;
  EXPECT_EQ(ObjectUnderCursor(), 0);
}

}  // namespace
