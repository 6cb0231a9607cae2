// The crosshair, ORTHO, the rubber bands, the transform drag preview and the status line.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "view_fixture.h"

namespace {

class CrosshairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen();
    SetViewType(&WorkView, kViewFront);
    DefaultCamera(&WorkView);
    SetViewportLayout(1);  // (0, 15)-(543, 434)
  }
  void TearDown() override { FreeZoomStacks(); }

  // One pass of the input core's pointer drawing.
  static void Pass(int x, int y, int draw) {
    CursorDrawPass = draw;
    DrawCrosshair(x, y);
    CursorDrawPass = 0;
  }
  static std::vector<int> ViewportPixels() {
    std::vector<int> p;
    for (int y = 15; y <= 434; ++y)
      for (int x = 0; x <= 543; ++x) p.push_back(HeadlessPixel(x, y));
    return p;
  }
};

TEST_F(CrosshairTest, OrthoKeepsTheLargestComponent) {
  const struct {
    Vector3 in, out;
  } rows[] = {{{3, 3, 1}, {3, 0, 0}},
              {{1, 3, 3}, {0, 3, 0}},
              {{1, 2, 3}, {0, 0, 3}},
              {{-5, 2, 1}, {-5, 0, 0}},
              {{0, 0, 0}, {0, 0, 0}}};
  for (const auto& r : rows) {
    BasePoint = Vector3(1, 1, 1);
    InputPoint = BasePoint + r.in;
    ApplyOrtho();
    const Vector3 d = InputPoint - BasePoint;
    EXPECT_EQ(d.x, r.out.x);
    EXPECT_EQ(d.y, r.out.y);
    EXPECT_EQ(d.z, r.out.z);
  }
  // Through the crosshair: a LINE band with ORTHO; a RECT band ignores ORTHO.
  OrthoMode = 1;
  BasePoint = Vector3();
  RubberBandShape = kBandLine;
  ScreenToWorld(&WorkView, 300, 100);
  const Vector3 raw = WorkView.cursorWorld;
  Pass(300, 100, 1);
  EXPECT_EQ(InputPoint.y, std::fabs(raw.x) >= std::fabs(raw.y) ? 0 : raw.y);
  RubberBandShape = kBandRect;
  Pass(300, 100, 1);
  EXPECT_EQ(InputPoint.x, raw.x);
  EXPECT_EQ(InputPoint.y, raw.y);
}

TEST_F(CrosshairTest, PickBoxOutlineDrawsEachPixelOnce) {
  ClearScreen();
  CursorMode = 3;
  Pass(100, 100, 0);
  const int px = CursorPixelX, py = CursorPixelY;
  EXPECT_EQ(CountColour(7, 0, 15, 543, 434), 24);  // 7 x 7 outline
  EXPECT_EQ(CountColour(7, px - 3, py - 3, px + 3, py + 3), 24);
  Pass(100, 100, 0);
  EXPECT_EQ(CountColour(7, 0, 15, 543, 434), 0);
  // The full crosshair is clipped to the viewport.
  CursorMode = 1;
  Pass(100, 100, 0);
  EXPECT_EQ(CountOutside(0, 15, 543, 434), 0);
  EXPECT_EQ(HeadlessPixel(px, 15), 7);
  EXPECT_EQ(HeadlessPixel(543, py), 7);
  EXPECT_EQ(HeadlessPixel(0, py), 7);
}

// A size near the int limit in qvb.ini draws a crosshair across the whole viewport: its ends
// never wrap around.
TEST_F(CrosshairTest, HugeConfiguredSizeSpansTheViewport) {
  char text[] = "[OTHER]\nchrosshairs_type=1,2147483647\n[END]\n";
  FILE* f = fmemopen(text, sizeof text - 1, "r");
  ApplyConfigFile(f, "qvb.ini");
  fclose(f);
  ASSERT_EQ(CrosshairType, 1);
  Pass(200, 150, 0);
  EXPECT_EQ(HeadlessPixel(0, 150), 7);
  EXPECT_EQ(HeadlessPixel(543, 150), 7);
  EXPECT_EQ(HeadlessPixel(200, 15), 7);
  EXPECT_EQ(HeadlessPixel(200, 434), 7);
}

TEST_F(CrosshairTest, CameraViewShowsOnlyTheCrosshairAtThePointer) {
  SetViewType(&WorkView, kViewCamera);
  RubberBandShape = kBandLine;
  BasePoint = Vector3(1, 1, 1);
  CrosshairType = 1;
  Pass(200, 150, 0);
  EXPECT_EQ(InputPoint.x, 0);
  EXPECT_EQ(InputPoint.y, 0);
  EXPECT_EQ(InputPoint.z, 0);
  EXPECT_EQ(WorkView.viewType, kViewCamera);
  EXPECT_EQ(CursorPixelX, 200);
  EXPECT_EQ(CursorPixelY, 150);
  // Two short lines of 21 pixels sharing the centre (XOR removes it): no band.
  EXPECT_EQ(CountColour(7, 0, 15, 543, 434), 40);
}

TEST_F(CrosshairTest, StatusLineShowsCoordinatesInThreeForms) {
  Layer* saved = CurrentLayer;
  Layer layer;
  CurrentLayer = &layer;
  CopyText(layer.name, "Untitled");
  auto shown = [](const char* prefix) {
    for (const HeadlessText& t : HeadlessTextLog())
      if (t.x == ScreenInfo.centerX - 100 && t.text.rfind(prefix, 0) == 0) return t.text;
    return std::string();
  };
  // No band: absolute whatever COORDS_MODE says, and COORDS_MODE keeps its value.
  CoordDisplayMode = 2;
  InputPoint = Vector3(1.5, -2, 0);
  DrawStatusLine();
  EXPECT_EQ(shown(""), "1.5, -2, 0");
  EXPECT_EQ(CoordDisplayMode, 2);
  // A band: relative and polar.
  RubberBandShape = kBandLine;
  MoveVector = Vector3(3, 4, 0);
  HeadlessClearTextLog();
  DrawStatusLine();
  EXPECT_EQ(shown("@"), "@3, 4, 0");
  CoordDisplayMode = 3;
  PolarInput = Vector3(5, 53.1301, 0);
  HeadlessClearTextLog();
  DrawStatusLine();
  EXPECT_EQ(shown("@"), "@5<53.1301, 0");
  // Labels and the layer name.
  OrthoMode = 1;
  ShownCoordMode = -1;
  HeadlessClearTextLog();
  DrawStatusLine();
  bool ortho = false, name = false;
  for (const HeadlessText& t : HeadlessTextLog()) {
    ortho |= t.text == "Ortho" && t.x == 120;
    name |= t.text == "Untitled" && t.x == 12;
  }
  EXPECT_TRUE(ortho);
  EXPECT_TRUE(name);
  // The longest name (12 characters of 8 pixels) fits the 98 pixels.
  CopyText(layer.name, "ABCDEFGHIJKL");
  layer.colour = 3;
  HeadlessClearTextLog();
  DrawStatusLine();
  EXPECT_EQ(HeadlessPixel(4, 7), 3);  // the colour swatch
  bool cut = false;
  for (const HeadlessText& t : HeadlessTextLog()) cut |= t.x == 12 && t.text == "ABCDEFGHIJKL";
  EXPECT_TRUE(cut);
  // A rename alone (same layer, same colour) shows the new name.
  CopyText(layer.name, "Renamed");
  HeadlessClearTextLog();
  DrawStatusLine();
  bool renamed = false;
  for (const HeadlessText& t : HeadlessTextLog()) renamed |= t.x == 12 && t.text == "Renamed";
  EXPECT_TRUE(renamed);
  // A long coordinate text stops before the side panel.
  CoordDisplayMode = 1;
  RubberBandShape = kBandNone;
  InputPoint = Vector3(-1.23456e+300, -1.23456e+300, -1.23456e+300);
  DrawStatusLine();
  EXPECT_LE(ScreenInfo.centerX - 100 + X11_GetTextExtent(StatusText), ScreenInfo.sidePanelX);
  CurrentLayer = saved;
}

// XOR balance: whatever sequence of drawing and erasing passes the pointer causes, including
// drawing passes cut short by a moving pointer, erasing the last one gives back the picture.
TEST_F(CrosshairTest, XorPassesAlwaysRestoreThePicture) {
  TestScene scene;
  // A selection of many small faces (several hundred lines), and a few unselected ones.
  for (int i = 0; i < 120; ++i) {
    const double x = (i % 12) * 0.7 - 4, y = (i / 12) * 0.6 - 3;
    scene.AddTestFace({x, y, 0}, {x + 0.5, y, 0}, {x + 0.5, y + 0.4, 0}, {x, y + 0.4, 0},
                      i % 5 != 0);
  }
  RedrawAll();
  const std::vector<int> before = ViewportPixels();

  const int bands[] = {kBandDrag, kBandLine, kBandRect, kBandCircle, kBandDrag};
  const int ops[] = {EDIT_MOVE, EDIT_SCALE, EDIT_ZROT, EDIT_GRAVITY, EDIT_MIRROR};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    RubberBandShape = bands[seed % 5];
    EditOp = ops[pick(5)];
    BasePoint = Vector3(pick(7) - 3, pick(5) - 2, 0);
    OrthoMode = pick(2);
    WorkView.snapOn = pick(2);
    int sx = 50 + pick(440), sy = 20 + pick(400);
    MouseX = sx;
    MouseY = sy;
    X11_SetMousePos(sx, sy);
    Pass(sx, sy, 1);
    for (int step = 0; step < 25; ++step) {
      const int nx = 5 + pick(530), ny = 20 + pick(410);
      Pass(sx, sy, 0);
      MouseX = nx;
      MouseY = ny;
      // Half the time the pointer has already moved on: the drawing pass stops early.
      X11_SetMousePos(pick(2) ? nx + 1 : nx, ny);
      Pass(nx, ny, 1);
      sx = nx;
      sy = ny;
    }
    Pass(sx, sy, 0);
    ASSERT_EQ(ViewportPixels(), before) << "seed " << seed << " band " << RubberBandShape;
  }
}

// A CIRCLE band right before a drag must not leave one preview line behind.
TEST_F(CrosshairTest, DragAfterCircleBandStaysBalanced) {
  TestScene scene;
  scene.AddTestFace({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, true);
  RedrawAll();
  const std::vector<int> before = ViewportPixels();
  MouseX = 200;
  MouseY = 200;
  X11_SetMousePos(200, 200);
  RubberBandShape = kBandCircle;
  Pass(200, 200, 1);
  Pass(200, 200, 0);
  RubberBandShape = kBandDrag;
  EditOp = EDIT_MOVE;
  Pass(200, 200, 1);
  Pass(200, 200, 0);
  EXPECT_EQ(ViewportPixels(), before);
}

TEST_F(CrosshairTest, GravityDragPreviewsWithoutTheRubberLine) {
  TestScene scene;
  scene.AddTestFace({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, true);
  ClearScreen();
  MouseX = 400;
  MouseY = 100;
  X11_SetMousePos(400, 100);
  CrosshairType = 1;
  RubberBandShape = kBandDrag;
  BasePoint = Vector3(0, 0, 0);
  EditOp = EDIT_GRAVITY;
  Pass(400, 100, 0);
  const int gravity = CountColour(7, 0, 15, 543, 434);
  Pass(400, 100, 0);
  EditOp = EDIT_MOVE;
  Pass(400, 100, 0);
  const int move = CountColour(7, 0, 15, 543, 434);
  EXPECT_GT(gravity, 40);         // the preview is drawn
  EXPECT_GT(move, gravity + 50);  // a MOVE adds the line from the base point
}

// A base point far off the screen at extreme zoom: the band is drawn in its true direction,
// inside the viewport, and erased completely.
TEST_F(CrosshairTest, BandFromFarOffBasePointStaysInsideAndErases) {
  SetViewSize(&WorkView, 1e-14);
  BasePoint = Vector3(1e300, -1e300, 0);
  RubberBandShape = kBandLine;
  const std::vector<int> before = ViewportPixels();
  Pass(200, 200, 0);
  EXPECT_EQ(CountOutside(0, 15, 543, 434), 0);
  EXPECT_GT(CountColour(7, 0, 15, 543, 434), 0);
  Pass(200, 200, 0);
  EXPECT_EQ(ViewportPixels(), before);
}

TEST_F(CrosshairTest, ClearInputLineEmptiesTheTypedText) {
  CopyText(InputText, "abc");
  InputLength = 3;
  X11_SetColor(9);
  X11_Rectangle(3, 0, InputLineY, 639, InputLineY + 20);
  ClearInputLine();
  EXPECT_EQ(InputText[0], '\0');
  EXPECT_EQ(InputLength, 0);
  EXPECT_EQ(HeadlessPixel(56, InputLineY), ColourScheme.background);
  EXPECT_EQ(HeadlessPixel(639, InputLineY + LineHeight - 1), ColourScheme.background);
  EXPECT_EQ(HeadlessPixel(55, InputLineY), 9);
  EXPECT_EQ(HeadlessPixel(100, InputLineY + LineHeight), 9);
}

}  // namespace
