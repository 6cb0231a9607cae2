// The headless display: mode sizes, write modes, rectangle and line pixels, images, text.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/port_common.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"

namespace {

// Exercises the in-memory display through the same X11_ calls a program would use, then inspects
// the result through the Headless accessors. Each fixture test starts from HeadlessReset followed
// by mode 18, a 640 x 480 frame of colour indices. Drawing calls combine the current colour, write
// mode and pen position with that frame, so tests that loop over cases reset all of it between
// them. Checks read single pixels, count a colour over the whole frame, or compare complete
// frames.
class HeadlessDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    X11_SetVideoMode(18);
  }
  // Pixels of colour c (and the count).
  static int Count(int c) {
    int n = 0;
    for (unsigned char p : HeadlessFrame()) n += p == c;
    return n;
  }
};

TEST(HeadlessModes, SizeOfEachVideoMode) {
  // Modes outside the 256 to 261 range in this table, such as 3 and 999, get 640 x 480 just as 18
  // does.
  struct Case {
    int mode, w, h;
  } cases[] = {{18, 640, 480},  {256, 640, 480}, {257, 640, 480}, {258, 800, 600},
               {259, 800, 600}, {260, 1024, 768}, {261, 1024, 768}, {3, 640, 480},
               {999, 640, 480}};
  for (const Case& c : cases) {
    HeadlessReset();
    EXPECT_EQ(X11_SetVideoMode(c.mode), 1);
    int16_t cfg[3];
    X11_GetVideoConfig(cfg);
    EXPECT_EQ(HeadlessWidth(), c.w) << c.mode;
    EXPECT_EQ(HeadlessHeight(), c.h) << c.mode;
    EXPECT_EQ(cfg[0], c.w);
    EXPECT_EQ(cfg[1], c.h);
    EXPECT_EQ(cfg[2], 256);
  }
  // A second call changes nothing.
  HeadlessReset();
  X11_SetVideoMode(18);
  // The repeated call reports success but keeps the first size: 260 alone would give a width of
  // 1024.
  EXPECT_EQ(X11_SetVideoMode(260), 1);
  EXPECT_EQ(HeadlessWidth(), 640);
}

TEST_F(HeadlessDisplay, WriteModesActOnIndices) {
  struct Case {
    int mode, expect;
  } cases[] = {{kWriteOr, 0x3F}, {kWriteAnd, 0x0C}, {kWriteCopy, 0x3C}, {kWriteXor, 0x33}};
  for (const Case& c : cases) {
    // Each case first puts 0x0F down by copying, then applies 0x3C in the mode under test. Bit by
    // bit, OR gives 0x3F, AND gives 0x0C, copy gives 0x3C and XOR gives 0x33.
    X11_SetWriteMode(kWriteCopy);
    X11_SetColor(0x0F);
    X11_SetPixel(5, 5);
    X11_SetWriteMode(c.mode);
    X11_SetColor(0x3C);
    X11_SetPixel(5, 5);
    EXPECT_EQ(X11_GetPixel(5, 5), c.expect) << c.mode;
  }
}

TEST_F(HeadlessDisplay, ColourIndexStaysInTable) {
  // Only the low eight bits of a colour count: 300 - 256 = 44, and -1 becomes 255.
  X11_SetColor(300);
  EXPECT_EQ(X11_GetColor(), 44);
  X11_SetColor(-1);
  EXPECT_EQ(X11_GetColor(), 255);
  X11_SetPixel(1, 1);
  EXPECT_EQ(X11_GetPixel(1, 1), 255);
}

TEST_F(HeadlessDisplay, RectangleExtents) {
  struct Case {
    // Control 3 fills and 2 draws the outline, with both corners included. The outline from (10,
    // 10) to (20, 15) is 11 wide and 6 high, which is 2 * 11 + 2 * 4 = 30 pixels. The fill from
    // (-5, -5) to (2, 2) keeps only 0..2 on each axis, 9 pixels.
    int control, x1, y1, x2, y2;
    int count;                   // pixels drawn
    int inX, inY, outX, outY;    // one pixel that must be drawn, one that must not
  } cases[] = {
      {3, 10, 10, 10, 10, 1, 10, 10, 11, 10},   // one pixel
      {3, 0, 0, 9, 4, 50, 9, 4, 10, 4},         // 10 x 5
      {3, 9, 4, 0, 0, 50, 0, 0, 10, 0},         // corners swapped
      {2, 10, 10, 20, 15, 30, 20, 15, 15, 12},  // outline x 10..20, y 10..15, hollow
      {2, 10, 10, 20, 15, 30, 10, 13, 21, 15},
      {2, 5, 5, 5, 9, 5, 5, 9, 6, 7},           // zero width: a column
      {2, 5, 5, 9, 5, 5, 9, 5, 5, 6},           // zero height: a row
      {2, 7, 7, 7, 7, 1, 7, 7, 8, 8},
      {3, -5, -5, 2, 2, 9, 0, 0, 3, 0},         // clipped at the top left
      {3, 630, 470, 700, 500, 100, 639, 479, 629, 479},
  };
  for (const Case& c : cases) {
    HeadlessReset();
    X11_SetVideoMode(18);
    X11_SetColor(9);
    X11_Rectangle(c.control, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Count(9), c.count) << c.control << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(X11_GetPixel(c.inX, c.inY), 9) << c.x1 << "," << c.y1;
    EXPECT_EQ(X11_GetPixel(c.outX, c.outY), 0) << c.x1 << "," << c.y1;
  }
}

TEST_F(HeadlessDisplay, LineIncludesBothEndPointsOncePerPixel) {
  const int lines[][4] = {{10, 10, 30, 17}, {30, 17, 10, 10}, {5, 40, 9, 2},   {50, 50, 50, 50},
                          {0, 0, 0, 20},    {20, 5, 3, 5},    {100, 100, 80, 130}, {7, 9, 19, 21}};
  for (const auto& l : lines) {
    HeadlessReset();
    X11_SetVideoMode(18);
    X11_SetColor(3);
    X11_MoveTo(l[0], l[1]);
    X11_LineTo(l[2], l[3]);
    // A line has one pixel per step along its longer axis plus the starting one. From (10, 10) to
    // (30, 17) dx is 20 and dy is 7, so 21 pixels.
    int dx = abs(l[2] - l[0]), dy = abs(l[3] - l[1]);
    EXPECT_EQ(Count(3), (dx > dy ? dx : dy) + 1) << l[0] << "," << l[1];
    EXPECT_EQ(X11_GetPixel(l[0], l[1]), 3);
    EXPECT_EQ(X11_GetPixel(l[2], l[3]), 3);
  }
}

// A chain in one call draws what its lines one call each draw, and leaves the pen at its end.
TEST_F(HeadlessDisplay, AChainOfLinesIsItsLinesOneByOne) {
  // Seven points as x, y pairs. The repeated (5, 40) gives a zero-length line, and (700, 90) and
  // (-20, 300) lie outside the frame, so clipping must not move the pen.
  const int chain[] = {10, 10, 30, 17, 5, 40, 5, 40, 700, 90, -20, 300, 100, 100};
  const int n = sizeof chain / sizeof chain[0] / 2;
  std::vector<unsigned char> frames[2];
  for (int atOnce = 0; atOnce < 2; ++atOnce) {
    HeadlessReset();
    X11_SetVideoMode(18);
    // XOR makes the joints count: a shared end point drawn once instead of twice would change the
    // frame, where copying would hide it.
    X11_SetWriteMode(kWriteXor);
    X11_SetColor(5);
    X11_MoveTo(50, 60);
    if (atOnce) {
      X11_LinesTo(chain, n);
    } else {
      for (int k = 0; k < n; ++k) X11_LineTo(chain[2 * k], chain[2 * k + 1]);
    }
    // Starts wherever the chain left the pen, so a wrong final position shows up as a different
    // last line.
    X11_LineTo(200, 220);  // from the chain's end
    frames[atOnce] = HeadlessFrame();
  }
  EXPECT_TRUE(frames[0] == frames[1]);
  // Guards against two equal but empty frames.
  EXPECT_GT(Count(5), 300);
}

TEST_F(HeadlessDisplay, XorTwiceRestores) {
  X11_SetColor(17);
  X11_Rectangle(3, 0, 0, 200, 100);
  X11_SetColor(200);
  X11_OutText("ab");
  std::vector<unsigned char> before = HeadlessFrame();
  X11_SetWriteMode(kWriteXor);
  X11_SetColor(0x55);
  // Both passes make the same calls from the same positions, so each touched pixel is XORed an
  // even number of times and gets its old value back. A shape that ignored the write mode would
  // leave a difference.
  for (int pass = 0; pass < 2; ++pass) {
    X11_MoveTo(3, 90);
    X11_LineTo(190, 4);
    X11_LineTo(190, 4);  // a zero-length line too
    X11_Rectangle(2, 20, 20, 60, 21);
    X11_Rectangle(2, 70, 30, 70, 30);
    X11_Rectangle(3, 150, 50, 180, 60);
    X11_SetPixel(1, 1);
    X11_MoveTo(40, 40);
    X11_OutText("X+|");
  }
  EXPECT_TRUE(HeadlessFrame() == before);
}

TEST_F(HeadlessDisplay, GetImageClipsAndPutImageReplaces) {
  X11ImageHolder* h = X11_AllocImage();
  ASSERT_NE(h, nullptr);
  X11_SetColor(4);
  X11_Rectangle(3, 0, 0, 3, 3);
  // Corners beyond the window read only the part inside, from (0, 0).
  ASSERT_NE(X11_GetImage(-5, -5, 3, 3, h), nullptr);
  X11_SetWriteMode(kWriteXor);  // ignored by PutImage
  // The clipped image covers 0..3 on both axes, so it is 4 x 4 and lands on 100..103. The loop
  // also looks at a one-pixel ring around it, which must stay 0.
  X11_PutImage(100, 100, h, 0);
  for (int y = 99; y <= 104; ++y)
    for (int x = 99; x <= 104; ++x)
      EXPECT_EQ(X11_GetPixel(x, y), x >= 100 && x <= 103 && y >= 100 && y <= 103 ? 4 : 0)
          << x << "," << y;
  // Nothing inside: null, and the holder keeps its image.
  const int outside[][4] = {{640, 0, 700, 10}, {0, 480, 10, 500}, {-20, -20, -1, -1},
                            {10, 10, 5, 20},   {10, 10, 20, 5}};
  // The last two rectangles have a second corner left of or above the first. X11_Rectangle swaps
  // such corners, but X11_GetImage treats them as empty.
  for (const auto& r : outside) EXPECT_EQ(X11_GetImage(r[0], r[1], r[2], r[3], h), nullptr);
  ASSERT_NE(X11_GetImage(636, 476, 900, 900, h), nullptr);
  X11_SetWriteMode(kWriteCopy);
  X11_PutImage(0, 0, h, 0);  // a 4 x 4 black image over the square
  // The original square has been overwritten with black, so the 16 pixels left are the copy at
  // (100, 100).
  EXPECT_EQ(Count(4), 16);
  X11_FreeImage(h);
}

TEST_F(HeadlessDisplay, TextIsVisibleTransparentAndLogged) {
  X11_SetColor(5);
  X11_Rectangle(3, 0, 0, 100, 30);
  X11_SetColor(7);
  X11_MoveTo(10, 12);
  X11_OutText("Hi");
  X11_OutText("Hi");  // the position does not advance: the same pixels again
  EXPECT_EQ(X11_GetTextExtent("Hi"), 16);
  EXPECT_EQ(X11_GetTextExtent(""), 0);
  int drawn = 0;
  for (int y = 0; y <= 30; ++y)
    for (int x = 0; x <= 100; ++x) {
      int p = X11_GetPixel(x, y);
      // Only the fill colour or the text colour may appear, so the glyph background is not
      // painted.
      EXPECT_TRUE(p == 5 || p == 7);
      if (p == 7) {
        ++drawn;
        // Two cells of 8 pixels span x 10..25, and the text stays within y 12..26, with the pen at
        // the top left.
        EXPECT_TRUE(x >= 10 && x < 26 && y >= 12 && y < 27) << x << "," << y;
      }
    }
  EXPECT_GT(drawn, 4);
  // Each call is logged separately. The second entry has the same x as the first because text does
  // not move the pen.
  ASSERT_EQ(HeadlessTextLog().size(), 2u);
  EXPECT_EQ(HeadlessTextLog()[1].x, 10);
  EXPECT_EQ(HeadlessTextLog()[1].y, 12);
  EXPECT_EQ(HeadlessTextLog()[1].colour, 7);
  EXPECT_EQ(HeadlessTextLog()[1].text, "Hi");
}

TEST_F(HeadlessDisplay, PaletteAndClosedDisplay) {
  long pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = i * 3;
  EXPECT_EQ(X11_RemapAllPalette(pal), 0);
  EXPECT_EQ(HeadlessPalette()[255], 765);
  EXPECT_EQ(X11_GetPixel(-1, 0), 0);
  EXPECT_EQ(X11_GetPixel(640, 0), 0);
  // After shutdown, drawing neither changes the frame nor adds to the text log, and pixels read as
  // 0.
  X11_Shutdown();
  EXPECT_EQ(X11_IsOpen(), 0);
  X11_SetColor(9);
  X11_Rectangle(3, 0, 0, 10, 10);
  X11_OutText("x");
  EXPECT_EQ(HeadlessPixel(0, 0), 0);
  EXPECT_TRUE(HeadlessTextLog().empty());
}

// Red sits in the low byte, green in the next and blue in the third. Each six-bit value is shifted
// left by 10 to fill the top of a 16-bit component, so 63 becomes 64512.
TEST(PortCommon, PaletteComponentsAreSixBitsShifted) {
  unsigned short r, g, b;
  PaletteComponents(0x003F3F3F, &r, &g, &b);
  EXPECT_EQ(r, 64512);
  EXPECT_EQ(g, 64512);
  EXPECT_EQ(b, 64512);
  PaletteComponents(0x00200A01, &r, &g, &b);
  EXPECT_EQ(r, 1 << 10);
  EXPECT_EQ(g, 10 << 10);
  EXPECT_EQ(b, 32 << 10);
}

}  // namespace
