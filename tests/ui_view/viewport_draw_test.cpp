// The viewport's own picture on the frame buffer: frame, grid, axes, origin cross, camera
// symbol and label, alone and in every layout.
#include <gtest/gtest.h>

#include <string>

#include "view_fixture.h"

namespace {

class ViewportDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen();
    // Distinct colours, so every element can be counted on its own.
    ColourScheme.view_bkcolor = 0;
    ColourScheme.view_grid = 20;
    ColourScheme.view_center = 21;
    ColourScheme.view_camera = 22;
    ColourScheme.view_xaxis = 23;
    ColourScheme.view_yaxis = 24;
    ColourScheme.view_zaxis = 25;
    ColourScheme.view_text = 26;
    SetViewType(&WorkView, kViewFront);
    DefaultCamera(&WorkView);
  }
  int Count(int c) { return CountColour(c, 0, 0, 639, 479); }
  bool Labelled(const char* text, int x, int y) {
    for (const HeadlessText& t : HeadlessTextLog())
      if (t.text == text && t.x == x && t.y == y) return true;
    return false;
  }
};

TEST_F(ViewportDrawTest, InactiveViewportDrawsNothing) {
  EXPECT_EQ(DrawViewport(&WorkView), 0);
  EXPECT_EQ(DrawViewportFrame(&WorkView), 0);
  EXPECT_EQ(CountOutside(0, 0, -1, -1), 0);
  EXPECT_TRUE(HeadlessTextLog().empty());
}

TEST_F(ViewportDrawTest, GridDotsSitOnWholeSpacingsAndThinOutWhenTooDense) {
  SetViewportRect(&WorkView, 0, 0, 400, 400);  // square: 20 pixels per unit
  WorkView.showAxis = WorkView.showCenter = 0;
  ClearScreen();
  DrawViewport(&WorkView);
  // 21 x 21 dots from -10 to 10, the ones on the edges included.
  EXPECT_EQ(Count(20), 21 * 21);
  EXPECT_EQ(HeadlessPixel(0, 0), 20);
  EXPECT_EQ(HeadlessPixel(400, 400), 20);
  EXPECT_EQ(HeadlessPixel(220, 200), 20);
  EXPECT_EQ(HeadlessPixel(210, 200), 0);
  // The dots stay on whole multiples when the centre moves by a fraction.
  WorkView.center = Vector3(0.5, 0, 0);
  ClearScreen();
  DrawViewport(&WorkView);
  EXPECT_EQ(HeadlessPixel(190, 200), 20);  // world x 0
  EXPECT_EQ(HeadlessPixel(200, 200), 0);
  // Spacing 0.5: 10.5 / 0.5 = 21 > 18, no grid at all.
  SetGridX(&WorkView, 0.5);
  ClearScreen();
  DrawViewport(&WorkView);
  EXPECT_EQ(Count(20), 0);
}

TEST_F(ViewportDrawTest, ElementsFollowTheirFlagsAndTheViewType) {
  SetViewportRect(&WorkView, 10, 20, 300, 200);
  WorkView.showCamera = 1;
  ClearScreen();
  DrawViewport(&WorkView);
  EXPECT_GT(Count(20), 0);
  EXPECT_GT(Count(21), 0);
  EXPECT_GT(Count(22), 0);
  EXPECT_GT(Count(23), 0);
  EXPECT_GT(Count(24), 0);
  EXPECT_EQ(Count(25), 0);  // the z axis points straight at the FRONT viewer: no length
  EXPECT_TRUE(Labelled("FRONT", 15, 25));
  EXPECT_EQ(CountOutside(10, 20, 300, 200), 0);

  // The camera view: axes and "3D", no grid, origin cross or camera symbol.
  SetViewType(&WorkView, kViewCamera);
  ClearScreen();
  HeadlessClearTextLog();
  DrawViewport(&WorkView);
  EXPECT_EQ(Count(20), 0);
  EXPECT_EQ(Count(21), 0);
  EXPECT_EQ(Count(22), 0);
  EXPECT_GT(Count(23) + Count(24) + Count(25), 0);
  EXPECT_TRUE(Labelled("3D", 15, 25));

  // Extents mode: no grid, axes or cross (the camera symbol still counts as scene).
  SetViewType(&WorkView, kViewFront);
  WorkView.extentsMode = 1;
  ClearScreen();
  DrawViewport(&WorkView);
  EXPECT_EQ(Count(20) + Count(21) + Count(23) + Count(24), 0);
  WorkView.extentsMode = 0;

  // Flags off: nothing but the background and the label.
  WorkView.showGrid = WorkView.showAxis = WorkView.showCenter = WorkView.showCamera = 0;
  ClearScreen();
  DrawViewport(&WorkView);
  for (int c = 20; c <= 25; ++c) EXPECT_EQ(Count(c), 0) << c;
}

TEST_F(ViewportDrawTest, LabelsByViewTypeAndWorldFlag) {
  const struct {
    int type, world;
    const char* text;
  } rows[] = {{1, 0, "TOP"},
              {2, 0, "BOTTOM"},
              {3, 0, "RIGHT"},
              {4, 0, "LEFT"},
              {5, 0, "FRONT"},
              {6, 0, "BACK"},
              {5, 1, "WORLD [FRONT]"},
              {1, 1, "WORLD [TOP]"},
              {6, 1, "WORLD [BACK]"},
              {8, 0, "3D"},
              {8, 1, "3D"},
              {7, 0, ""},
              {9, 0, ""}};
  for (const auto& r : rows) EXPECT_STREQ(ViewLabelText(r.type, r.world), r.text) << r.type;
  SetViewportRect(&WorkView, 0, 0, 100, 100);
  SetViewType(&WorkView, kViewNone);
  DrawViewLabel(&WorkView);
  EXPECT_TRUE(HeadlessTextLog().empty());
}

// Every layout: each shown viewport gets its background, its frame (the current one in
// view_boarder, the others in view_fgcolor) and its label at its own top left.
TEST_F(ViewportDrawTest, LayoutsDrawFramesAndLabelsPerViewport) {
  const int shown[8] = {0, 1, 2, 2, 3, 3, 4, 4};
  for (int layout = 1; layout <= 7; ++layout) {
    ClearScreen();
    HeadlessClearTextLog();
    SetViewportLayout(layout);
    for (int slot = 1; slot <= shown[layout]; ++slot) {
      Viewport& v = ViewportSlots[slot - 1];
      const int l = GetRectLeft(&v), t = GetRectTop(&v), r = GetRectRight(&v),
                b = GetRectBottom(&v);
      EXPECT_TRUE(Labelled("FRONT", l + 5, t + 5)) << layout << "/" << slot;
      if (layout > 1) {
        const int frame = slot == 1 ? ColourScheme.view_boarder : ColourScheme.view_fgcolor;
        EXPECT_EQ(HeadlessPixel(l - 1, t - 1), frame) << layout << "/" << slot;
        EXPECT_EQ(HeadlessPixel(r + 1, b + 1), frame) << layout << "/" << slot;
        EXPECT_EQ(HeadlessPixel((l + r) / 2, t - 1), frame) << layout << "/" << slot;
      }
      // Grid dots of this viewport lie inside it, and the origin cross is at its centre.
      EXPECT_EQ(HeadlessPixel(GetCenterX(&v), GetCenterY(&v)), ColourScheme.view_center)
          << layout << "/" << slot;
      EXPECT_EQ(HeadlessPixel(l + 1, t + 1), ColourScheme.view_bkcolor);
    }
    int labels = 0;
    for (const HeadlessText& t : HeadlessTextLog()) labels += t.text == "FRONT";
    EXPECT_EQ(labels, shown[layout]) << layout;
  }
}

}  // namespace
