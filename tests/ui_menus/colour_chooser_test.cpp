// The colour chooser over a colour list of the test's own, driven by scripted clicks on the
// shipped ccolor.dlg.
#include "files/colour_chooser.h"

#include <string>

#include "base/text.h"
#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

// Cells of ccolor.dlg: CAPTION(50, 17) puts its box at column 14, row 7.
constexpr int kLeft = 14, kTop = 7;
// Takes a cell relative to the dialog box's corner, so the helpers below keep the box's own
// coordinates: Ok's (12, 15) lands on screen cell (26, 22).
void Click(int col, int row) {
  QueueClickCell(kLeft + col, kTop + row);
}
void Ok() {
  Click(12, 15);
}
void PageDown() {
  Click(33, 10);
}
void LineDown() {
  Click(33, 8);
}
void PageUp() {
  Click(33, 3);
}
// List row n sits at box row 3 + n, which puts Row6 at row 9.
void Row0() {
  Click(4, 3);
}
void Row1() {
  Click(4, 4);
}
void Row6() {
  Click(4, 9);
}
void NameField() {
  Click(14, 12);
}
// Has effect as a name only after NameField has opened the field; the "\r" ends the edit.
void TypeC5() {
  HeadlessQueueText("c5\r");
}
void TypeUnknown() {
  HeadlessQueueText("nosuch\r");
}
void CtrlC() {
  HeadlessQueueKey(3);
}

// Red is the index / 100, so a test can tell from red alone which line was chosen: 0.12 means C12.
// Only C5 carries a fourth component.
std::string Colours(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    char line[64];
    if (i == 5)
      snprintf(line, sizeof line, "C%d(%g, 0.5, 0.25, 0.3)\n", i, i / 100.0);
    else
      snprintf(line, sizeof line, "C%d(%g, 0.5, 0.25)\n", i, i / 100.0);
    text += line;
  }
  return text;
}

// SupportDir points at a temporary directory holding just the dialog file, so each test decides
// what colors.dat contains, or that there is none.
class ColourChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreen();
    dir.CopySupport("ccolor.dlg");
    CopyText(SupportDir, dir.path().c_str());
    CmdTranscriptClear();
  }
  void TearDown() override { StopSteps(); }
  // The steps must be installed before the call, because the dialog takes its input from them
  // while it runs. The chosen colour comes back both through the pointer and as the result, and
  // the two must agree.
  ColorRGBF Choose(std::vector<void (*)()> steps, ColorRGBF start) {
    RunInSteps(std::move(steps));
    ColorRGBF c = start;
    ColorRGBF r = ChooseColorDialog(&c);
    StopSteps();
    EXPECT_EQ(r.r, c.r);
    EXPECT_EQ(r.filter, c.filter);
    return c;
  }
  TempDir dir;
};

// Red 0.9 lies outside the 0 to 0.19 that Colours(20) produces, so an untouched colour can't pass
// for a chosen one.
ColorRGBF Start() {
  ColorRGBF c;
  c.r = 0.9f;
  c.g = 0.8f;
  c.b = 0.7f;
  c.filter = 0.6f;
  return c;
}

// Paging with 20 colours: down from 0 to 8, from 8 to 12 (count - 8), and no further; the
// first row then is colour 12. A line of three components keeps the caller's filter. OK
// before any choice does nothing.
TEST_F(ColourChooserTest, PagesAndChoosesARow) {
  dir.Write("colors.dat", Colours(20));
  ColorRGBF c = Choose({Ok, PageDown, PageDown, LineDown, Row0, Ok}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.12f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0.25f);
  EXPECT_FLOAT_EQ(c.filter, 0.6f);
  c = Choose({PageDown, PageUp, Row0, Ok}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.0f);
}

TEST_F(ColourChooserTest, TypedNameSelectsIgnoringCase) {
  dir.Write("colors.dat", Colours(20));
  // The unknown name leaves the earlier selection of C5 standing, and OK then takes it.
  ColorRGBF c = Choose({NameField, TypeC5, NameField, TypeUnknown, Ok}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.05f);
  EXPECT_FLOAT_EQ(c.filter, 0.3f) << "a fourth component is the filter";
}

TEST_F(ColourChooserTest, CancelAndBlankRowsLeaveTheColour) {
  dir.Write("colors.dat", Colours(5));
  // Five colours fill rows 0 to 4, so Row6 is blank and selects nothing. Neither OK closes the
  // dialog, hence the final Ctrl-C.
  ColorRGBF c = Choose({Ok, Row6, Ok, CtrlC}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.9f);
  EXPECT_FLOAT_EQ(c.filter, 0.6f);
}

TEST_F(ColourChooserTest, ALineThatIsNoColourIsRefused) {
  dir.Write("colors.dat", "Bad(nan, 0, 0)\nGood(0.5)\n");
  // The refused line still occupies row 0, which is why Good is reached through Row1 below.
  ColorRGBF c = Choose({Row0, Ok, CtrlC}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.9f);
  EXPECT_NE(CmdTranscript().find("Invalid colour in colors.dat: Bad(nan, 0, 0)"),
            std::string::npos);
  // Missing components count 0; with two lines there is nothing to page.
  c = Choose({LineDown, Row1, Ok}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.filter, 0.6f);
}

TEST_F(ColourChooserTest, MissingFilesAreReported) {
  // No steps are needed: without its list the chooser returns by itself.
  ColorRGBF c = Choose({}, Start());
  EXPECT_FLOAT_EQ(c.r, 0.9f);
  EXPECT_NE(CmdTranscript().find("Can't open colors.dat"), std::string::npos);
  CopyText(SupportDir, "/nonexistent");
  c = Choose({}, Start());
  EXPECT_NE(CmdTranscript().find("Can't find ccolor.dlg, or Out of Memory!"), std::string::npos);
}

TEST(ColourLine, ComponentsAndFilter) {
  char name[32];
  ColorRGBF c;
  c.filter = 0.25f;
  int hasFilter = -1;
  ASSERT_EQ(ParseColourLine("Glass(0.9, 0.95, 1, 0.8)", name, sizeof name, &c, &hasFilter), 1);
  EXPECT_STREQ(name, "Glass");
  EXPECT_EQ(hasFilter, 1);
  EXPECT_FLOAT_EQ(c.filter, 0.8f);
  // Reset because the previous parse stored 0.8; a line without a fourth component must leave this
  // value alone.
  c.filter = 0.25f;
  ASSERT_EQ(ParseColourLine("Half(0.5)", name, sizeof name, &c, &hasFilter), 1);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.0f);
  EXPECT_FLOAT_EQ(c.filter, 0.25f);
  EXPECT_EQ(hasFilter, 0);
  EXPECT_EQ(ParseColourLine("Inf(inf, 0, 0)", name, sizeof name, &c, &hasFilter), 0);
  EXPECT_EQ(ParseColourLine("// comment", name, sizeof name, &c, &hasFilter), 0);
}

}  // namespace
