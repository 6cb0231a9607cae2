// Picture blocks: writing, reading and drawing .shp files, hostile records, the capture near
// the window's edge, and the shipped pictures against the picture tool.
#include "ui/picture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "icons.h"
#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/screen_save.h"

namespace {

std::string Records(const std::vector<PixelRun>& runs) {
  std::string out;
  unsigned char b[kPixelRunBytes];
  for (const PixelRun& r : runs) {
    PackPixelRun(r, b);
    out.append(reinterpret_cast<char*>(b), kPixelRunBytes);
  }
  return out;
}

std::vector<PixelRun> Decode(const std::string& bytes) {
  std::vector<PixelRun> runs;
  for (size_t at = 0; at + kPixelRunBytes <= bytes.size(); at += kPixelRunBytes)
    runs.push_back(UnpackPixelRun(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
  return runs;
}

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { StartScreen(); }
  TempDir dir;
};

TEST_F(PictureTest, BlockIsWrittenRowByRowWithTheRowRule) {
  std::vector<int> px(kPictureWidth * kPictureHeight, 3);
  for (int x = 10; x < kPictureWidth; ++x) px[5 * kPictureWidth + x] = 12;
  FILE* f = fopen(dir.file("a.shp").c_str(), "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(WritePictureBlock(f, px.data()), 1);
  fclose(f);
  std::vector<PixelRun> runs = Decode(ReadFile(dir.file("a.shp")));
  ASSERT_EQ(runs.size(), 72u * 2 + 1);
  EXPECT_EQ(runs[0].x, 0);
  EXPECT_EQ(runs[0].extra, 112);
  EXPECT_EQ(runs[1].x, 113);
  EXPECT_EQ(runs[1].extra, 0);
  // row 5: (0,5,3,9) (10,5,12,102) (113,5,12,0)
  EXPECT_EQ(runs[10].y, 5);
  EXPECT_EQ(runs[10].extra, 9);
  EXPECT_EQ(runs[11].x, 10);
  EXPECT_EQ(runs[11].colour, 12);
  EXPECT_EQ(runs[11].extra, 102);
  EXPECT_EQ(runs[12].x, 113);
  EXPECT_EQ(runs.back().y, 71);

  std::vector<int> back(kPictureWidth * kPictureHeight);
  int skipped = -1;
  EXPECT_EQ(ReadPictureFile(dir.file("a.shp").c_str(), back.data(), 0, &skipped), 145);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(back, px);
}

// Records from a hostile file: outside the block, a colour the palette lacks, a negative run,
// a short record at the end. They are skipped; the good ones are drawn where they belong.
TEST_F(PictureTest, HostileRecordsAreSkipped) {
  std::string bytes = Records({
      {0, 0, 9, 3},                    // good
      {0, 1, 300, 5},                  // colour past the palette
      {0, 2, -1, 5},                   // negative colour
      {110, 3, 9, 10},                 // runs past column 113
      {0, 72, 9, 0},                   // below the block
      {-5, 4, 9, 2},                   // left of the block
      {5, 5, 9, -3},                   // negative run
      {2000000000, 6, 9, 2000000000},  // overflowing end
      {1, 7, 14, 0},                   // good
  });
  bytes += "junk";  // a short trailing record
  dir.Write("bad.shp", bytes);
  X11_SetColor(0);
  X11_Rectangle(3, 0, 0, 639, 479);
  EXPECT_EQ(DrawPictureFile(dir.file("bad.shp").c_str(), 100, 50), 2);
  EXPECT_EQ(HeadlessPixel(100, 50), 9);
  EXPECT_EQ(HeadlessPixel(103, 50), 9);
  EXPECT_EQ(HeadlessPixel(104, 50), 0);
  EXPECT_EQ(HeadlessPixel(101, 57), 14);
  EXPECT_EQ(HeadlessPixel(100, 51), 0);
  EXPECT_EQ(HeadlessPixel(210, 53), 0);
  int px[kPictureWidth * kPictureHeight];
  int skipped = 0;
  EXPECT_EQ(ReadPictureFile(dir.file("bad.shp").c_str(), px, 0, &skipped), 2);
  EXPECT_EQ(skipped, 7);
  EXPECT_EQ(DrawPictureFile(dir.file("none.shp").c_str(), 0, 0), -1);
}

// A block captured at the top-left corner reads the pixels outside the window as colour 0
// and still has its 72 rows.
TEST_F(PictureTest, CaptureAtTheCornerTakesOutsidePixelsAsZero) {
  X11_SetColor(6);
  X11_Rectangle(3, 0, 0, 639, 479);
  FILE* f = fopen(dir.file("c.shp").c_str(), "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(CapturePictureBlock(f, -56, -36), 1);
  fclose(f);
  int px[kPictureWidth * kPictureHeight];
  ASSERT_EQ(ReadPictureFile(dir.file("c.shp").c_str(), px, -1, nullptr), 36 * 2 + 36 * 3);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[35 * kPictureWidth + 55], 0);
  EXPECT_EQ(px[36 * kPictureWidth + 56], 6);
  EXPECT_EQ(px[71 * kPictureWidth + 113], 6);
}

TEST(PictureNames, OnlyPlainNames) {
  EXPECT_TRUE(IsPlainPictureName("abcdefgh"));
  EXPECT_FALSE(IsPlainPictureName(""));
  EXPECT_FALSE(IsPlainPictureName("../../ab"));
  EXPECT_FALSE(IsPlainPictureName("a/b"));
  EXPECT_FALSE(IsPlainPictureName(".."));
  EXPECT_FALSE(IsPlainPictureName("."));
}

TEST(ComplexChooser, IdsChooseTheConstructions) {
  const int want[] = {0, 214, 215, 216, 217, 218, 202, 203, 204, 0};
  for (int id = 0; id <= 9; ++id) EXPECT_EQ(ComplexCommandFor(id), want[id]) << id;
  EXPECT_EQ(ComplexCommandFor(-1), 0);
}

// The shipped pictures are what the picture tool draws, coded with the exact row rule, and
// decode without a refused record.
TEST(ShippedPictures, EqualThePictureToolAndFollowTheRowRule) {
  std::vector<int> px(kIconWidth * kIconHeight);
  PixelRun runs[kIconWidth + 1];
  ASSERT_GE(AllIcons().size(), 20u);
  for (const Icon& icon : AllIcons()) {
    ASSERT_LE(strlen(icon.name), 8u) << icon.name;
    icon.draw(px.data());
    std::string want;
    for (int y = 0; y < kIconHeight; ++y) {
      int n = EncodePixelRow(px.data() + y * kIconWidth, kIconWidth, 0, y, runs);
      want += Records(std::vector<PixelRun>(runs, runs + n));
    }
    std::string path = std::string(QVB_SOURCE_DIR) + "/support/" + icon.name + ".shp";
    std::string have = ReadFile(path);
    EXPECT_EQ(have.size(), want.size()) << path;
    EXPECT_TRUE(have == want) << path << " differs from the tool's drawing; run qvb_make_shapes";
    std::vector<int> back(kPictureWidth * kPictureHeight);
    int skipped = -1;
    EXPECT_GT(ReadPictureFile(path.c_str(), back.data(), -1, &skipped), 0);
    EXPECT_EQ(skipped, 0) << path;
    EXPECT_EQ(back, px) << path;
  }
}

}  // namespace
