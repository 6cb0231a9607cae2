// Screen-area save and restore: the strips, the file fallback and its numbering, the row code.
#include "ui/screen_save.h"

#include <sys/stat.h>

#include <cstdio>

#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"

namespace {

void Scribble(int x0, int y0, int x1, int y1) {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(77);
  X11_Rectangle(3, x0, y0, x1, y1);
}

TEST(PixelRowCode, RowRuleGoldens) {
  struct Case {
    const char* name;
    std::vector<int> row;
    std::vector<PixelRun> want;
  };
  std::vector<int> uniform(114, 5), change10(114, 1), change113(114, 2);
  for (int x = 10; x < 114; ++x) change10[x] = 4;
  change113[113] = 9;
  const Case cases[] = {
      {"one colour", uniform, {{0, 7, 5, 112}, {113, 7, 5, 0}}},
      {"change at 10", change10, {{0, 7, 1, 9}, {10, 7, 4, 102}, {113, 7, 4, 0}}},
      {"change at the last column", change113, {{0, 7, 2, 112}, {113, 7, 9, 0}}},
      {"one pixel wide", {6}, {{0, 7, 6, 0}}},
      {"two pixels", {3, 8}, {{0, 7, 3, 0}, {1, 7, 8, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<PixelRun> out(c.row.size() + 1);
    int n = EncodePixelRow(c.row.data(), int(c.row.size()), 0, 7, out.data());
    ASSERT_EQ(n, int(c.want.size())) << c.name;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(out[i].x, c.want[i].x) << c.name << " record " << i;
      EXPECT_EQ(out[i].colour, c.want[i].colour) << c.name << " record " << i;
      EXPECT_EQ(out[i].extra, c.want[i].extra) << c.name << " record " << i;
      EXPECT_EQ(out[i].y, 7);
    }
  }
}

TEST(PixelRowCode, RecordsAreSixteenLittleEndianBytes) {
  unsigned char b[kPixelRunBytes];
  PackPixelRun(PixelRun{0x01020304, -2, 255, 112}, b);
  const unsigned char want[16] = {4, 3, 2, 1, 0xfe, 0xff, 0xff, 0xff, 255, 0, 0, 0, 112, 0, 0, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], want[i]) << i;
  PixelRun r = UnpackPixelRun(b);
  EXPECT_EQ(r.x, 0x01020304);
  EXPECT_EQ(r.y, -2);
}

class ScreenSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreen();
    dir.Cd();
    FillPattern();
  }
  void TearDown() override { ScreenSaveImageLimit = -1; }
  TempDir dir;
};

// The strips of (100, 100)-(419, 259) are 42 rows high and reach row 268; everything in them
// comes back, the row below them does not.
TEST_F(ScreenSaveTest, StripsReachRow268AndComeBackExactly) {
  EXPECT_EQ(ScreenSaveStripHeight(100, 259), 42);
  auto before = Snapshot();
  ScreenSave s;
  ASSERT_EQ(SaveScreenArea(&s, 100, 100, 419, 259), 1);
  Scribble(90, 90, 430, 280);
  RestoreScreenArea(&s, 100, 100, 419, 259);
  auto after = Snapshot();
  EXPECT_EQ(DiffIn(before, after, 100, 100, 419, 268), 0);
  EXPECT_GT(DiffIn(before, after, 100, 269, 419, 269), 0);
  EXPECT_EQ(s.images[0], nullptr);
  EXPECT_EQ(ScreenSaveDepth, 0);
}

// Without off-screen images (all, or from the third strip on) the area goes to scrn1.tmp and
// comes back from it; the file is deleted and the depth is back at 0.
TEST_F(ScreenSaveTest, FileFallbackRestoresAndDeletesTheFile) {
  for (int limit : {0, 2}) {
    FillPattern();
    auto before = Snapshot();
    ScreenSaveImageLimit = limit;
    ScreenSave s;
    ASSERT_EQ(SaveScreenArea(&s, 100, 100, 419, 259), 1);
    EXPECT_TRUE(FileExists(dir.file("scrn1.tmp"))) << limit;
    EXPECT_EQ(ScreenSaveDepth, 1);
    Scribble(90, 90, 430, 280);
    RestoreScreenArea(&s, 100, 100, 419, 259);
    EXPECT_EQ(DiffIn(before, Snapshot(), 100, 100, 419, 268), 0) << limit;
    EXPECT_FALSE(FileExists(dir.file("scrn1.tmp")));
    EXPECT_EQ(ScreenSaveDepth, 0);
  }
}

TEST_F(ScreenSaveTest, NestedFallbacksUseFilesOneAndTwoAndUnwindInReverse) {
  auto before = Snapshot();
  ScreenSaveImageLimit = 0;
  ScreenSave outer, inner;
  ASSERT_EQ(SaveScreenArea(&outer, 50, 50, 300, 200), 1);
  Scribble(50, 50, 300, 200);
  auto middle = Snapshot();
  ASSERT_EQ(SaveScreenArea(&inner, 150, 100, 400, 300), 1);
  EXPECT_TRUE(FileExists(dir.file("scrn1.tmp")));
  EXPECT_TRUE(FileExists(dir.file("scrn2.tmp")));
  EXPECT_EQ(ScreenSaveDepth, 2);
  Scribble(0, 0, 639, 479);
  RestoreScreenArea(&inner, 150, 100, 400, 300);
  EXPECT_FALSE(FileExists(dir.file("scrn2.tmp")));
  EXPECT_TRUE(FileExists(dir.file("scrn1.tmp")));
  EXPECT_EQ(ScreenSaveDepth, 1);
  EXPECT_EQ(DiffIn(middle, Snapshot(), 150, 100, 400, 300), 0);
  RestoreScreenArea(&outer, 50, 50, 300, 200);
  EXPECT_EQ(ScreenSaveDepth, 0);
  EXPECT_FALSE(FileExists(dir.file("scrn1.tmp")));
  EXPECT_EQ(DiffIn(before, Snapshot(), 50, 50, 300, 200), 0);
}

// The fallback file cannot be made (a directory of that name is in the way): the save says
// 0 and leaves nothing behind; a later restore of the record does nothing.
TEST_F(ScreenSaveTest, FallbackThatCannotBeWrittenReportsZero) {
  ASSERT_EQ(mkdir(dir.file("scrn1.tmp").c_str(), 0700), 0);
  ScreenSaveImageLimit = 1;
  ScreenSave s;
  EXPECT_EQ(SaveScreenArea(&s, 10, 10, 200, 100), 0);
  EXPECT_EQ(ScreenSaveDepth, 0);
  for (auto* image : s.images) EXPECT_EQ(image, nullptr);
  auto before = Snapshot();
  RestoreScreenArea(&s, 10, 10, 200, 100);
  EXPECT_EQ(DiffIn(before, Snapshot(), 0, 0, 639, 479), 0);
}

// A rectangle that starts left of and above the window, or runs past its bottom, comes back
// in its place (the images keep the clipped origin).
TEST_F(ScreenSaveTest, RectanglesPastTheEdgesComeBackInPlace) {
  const int rects[][4] = {{-20, -10, 50, 40}, {600, 450, 700, 520}};
  for (auto& r : rects) {
    for (int limit : {-1, 0}) {
      FillPattern();
      auto before = Snapshot();
      ScreenSaveImageLimit = limit;
      ScreenSave s;
      ASSERT_EQ(SaveScreenArea(&s, r[0], r[1], r[2], r[3]), 1);
      Scribble(0, 0, 639, 479);
      RestoreScreenArea(&s, r[0], r[1], r[2], r[3]);
      EXPECT_EQ(DiffIn(before, Snapshot(), r[0], r[1], r[2], r[3]), 0) << r[0] << " " << limit;
      EXPECT_EQ(ScreenSaveDepth, 0);
    }
  }
}

TEST_F(ScreenSaveTest, MissingFallbackFileDrawsNothingAndLowersTheDepth) {
  ScreenSaveImageLimit = 0;
  ScreenSave s;
  ASSERT_EQ(SaveScreenArea(&s, 10, 10, 100, 60), 1);
  ASSERT_EQ(remove(dir.file("scrn1.tmp").c_str()), 0);
  Scribble(0, 0, 639, 479);
  auto before = Snapshot();
  RestoreScreenArea(&s, 10, 10, 100, 60);
  EXPECT_EQ(DiffIn(before, Snapshot(), 0, 0, 639, 479), 0);
  EXPECT_EQ(ScreenSaveDepth, 0);
}

}  // namespace
