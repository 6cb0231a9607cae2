// Screen palette ramps and screen metrics.
#include "ui/screen.h"

#include <gtest/gtest.h>

namespace {

int Red(long e) {
  return int(e & 0xff);
}
int Green(long e) {
  return int((e >> 8) & 0xff);
}
int Blue(long e) {
  return int((e >> 16) & 0xff);
}

TEST(ScreenPalette, BaseColoursInEveryMode) {
  for (int colours : {16, 256}) {
    long p[256];
    BuildScreenPalette(p, colours);
    for (int c = 0; c < 16; ++c) {
      EXPECT_EQ(Red(p[c]), BasePalette[c][0]) << c;
      EXPECT_EQ(Green(p[c]), BasePalette[c][1]) << c;
      EXPECT_EQ(Blue(p[c]), BasePalette[c][2]) << c;
    }
    EXPECT_EQ(p[15], 56 + (56 << 8) + (63L << 16));
  }
  long p[256];
  BuildScreenPalette(p, 16);
  EXPECT_EQ(p[16], 0);  // no ramps with 16 colours
  EXPECT_EQ(p[255], 0);
}

// The ramps fall by repeated subtraction of 1/18 of the brightest component: the colours at
// 32 get 15 (not 16) at shade 6, which exact multiplication would not give.
TEST(ScreenPalette, RampsByRepeatedSubtraction) {
  long p[256];
  BuildScreenPalette(p, 256);
  struct Ramp {
    int colour;
    int channel;  // 0 red, 1 green, 2 blue: the brightest component
    int shades[16];
  };
  const Ramp ramps[] = {
      {1, 2, {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 37}},
      {2, 1, {5, 7, 8, 10, 12, 14, 15, 17, 19, 21, 23, 24, 26, 28, 30, 32}},
      {7, 0, {6, 8, 11, 13, 15, 17, 20, 22, 24, 26, 28, 31, 33, 35, 37, 40}},
      {8, 0, {4, 5, 6, 8, 9, 11, 12, 13, 15, 16, 18, 19, 20, 22, 23, 25}},
      {15, 2, {10, 14, 17, 21, 24, 28, 31, 35, 38, 42, 45, 49, 52, 56, 59, 63}},
      {12, 0, {10, 14, 17, 21, 24, 28, 31, 35, 38, 42, 45, 49, 52, 56, 59, 63}},
  };
  for (const Ramp& r : ramps)
    for (int j = 0; j < 16; ++j) {
      long e = p[16 * r.colour + j];
      int v = r.channel == 0 ? Red(e) : r.channel == 1 ? Green(e) : Blue(e);
      EXPECT_EQ(v, r.shades[j]) << "colour " << r.colour << " shade " << j;
    }
  // Colour 15 ramps from white, not from its own (56, 56, 63).
  EXPECT_EQ(p[255], 63 + (63 << 8) + (63L << 16));
  EXPECT_EQ(p[16], 6L << 16);
  EXPECT_EQ(p[31], 37L << 16);
  EXPECT_EQ(p[38], 15L << 8);
  // Colour 0 gets no ramp; the components of a two-component colour fall together.
  EXPECT_EQ(p[16 * 3 + 6], (15L << 8) + (15L << 16));
}

TEST(ScreenMetrics, From640x480With8PixelFont) {
  SetScreenMetrics(640, 480, 256, 8, 96);
  EXPECT_EQ(ScreenInfo.maxX, 640);
  EXPECT_EQ(ScreenInfo.maxY, 480);
  EXPECT_EQ(ScreenInfo.centerX, 320);
  EXPECT_EQ(ScreenInfo.centerY, 240);
  EXPECT_EQ(ScreenInfo.colours, 256);
  EXPECT_EQ(ScreenInfo.textColumns, 80);
  EXPECT_EQ(ScreenInfo.textRows, 32);
  EXPECT_EQ(ScreenInfo.charHeight, 15);
  EXPECT_EQ(ScreenInfo.charWidth, 8);
  EXPECT_EQ(ScreenInfo.sidePanelX, 544);
  EXPECT_EQ(LineHeight, 15);
  EXPECT_EQ(TextBaseline, 1);
  EXPECT_EQ(InputLineY, 435);
  SetScreenMetrics(1024, 768, 256, 6, 72);
  EXPECT_EQ(ScreenInfo.textColumns, 170);
  EXPECT_EQ(ScreenInfo.sidePanelX, 952);
  EXPECT_EQ(InputLineY, 723);
  SetScreenMetrics(640, 480, 256, 0, 0);  // a font without width divides nothing by zero
  EXPECT_EQ(ScreenInfo.textColumns, 640);
}

}  // namespace
