// The pull-down menu bar: loading with its limits, the drop-down geometry and the tracking of
// the pointer, with the screen under a drop-down given back exactly.
#include "ui/menu_bar.h"

#include <cstring>
#include <string>

#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/screen.h"

namespace {

class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override { StartScreen(); }
  void TearDown() override { MenuBarFree(&bar); }
  int Load(const std::string& text) {
    dir.Write("m.mnu", text);
    return MenuBarLoad(&bar, dir.file("m.mnu").c_str());
  }
  TempDir dir;
  MenuBarRecord bar;
};

TEST_F(MenuBarTest, LoadsTitlesAndItemsWithTheirLimits) {
  std::string longItem(35, 'i'), longTitle(30, 't');
  ASSERT_EQ(Load("ITEM(\"Orphan\", \"REDRAW\")\n"
                 "POPUP(\" File \")\n"
                 "ITEM(\"Redraw\", \"REDRAW\")\n"
                 "ITEM(\"" +
                 longItem +
                 "\", \"ZOOMALL\")\n"
                 "ITEM(\"Unknown\", \"NOSUCHCOMMAND\")\n"
                 "ITEM(\"lacks its command\")\n"
                 "BOGUS(\"x\")\n"
                 "// a comment\n"
                 "POPUP(\"" +
                 longTitle + "\")\n"),
            1);
  ASSERT_EQ(bar.titleCount, 2);
  EXPECT_STREQ(bar.titles[0].text, " File ");
  EXPECT_EQ(bar.titles[0].barX0, 0);
  EXPECT_EQ(bar.titles[0].barX1, 47);
  EXPECT_EQ(bar.titles[1].barX0, 48);
  EXPECT_EQ(strlen(bar.titles[1].text), 29u);
  ASSERT_EQ(bar.titles[0].itemCount, 3);
  EXPECT_STREQ(bar.titles[0].items[0].text, "Redraw ");
  EXPECT_EQ(bar.titles[0].items[0].command, 401);
  EXPECT_EQ(std::string(bar.titles[0].items[1].text), std::string(28, 'i') + " ");
  EXPECT_EQ(bar.titles[0].items[1].command, 405);
  EXPECT_EQ(bar.titles[0].items[2].command, 0);
  const MenuTitle& t = bar.titles[0];
  EXPECT_EQ(t.boxY0, 15);
  EXPECT_EQ(t.boxY1, 15 + 3 * 15 - 1);
  EXPECT_EQ(t.boxX1, 0 + 8 + 29 * 8);
  // A missing file and a directory in its place both fail the loading.
  EXPECT_EQ(MenuBarLoad(&bar, dir.file("none.mnu").c_str()), 0);
  ASSERT_EQ(mkdir(dir.file("dir.mnu").c_str(), 0755), 0);
  EXPECT_EQ(MenuBarLoad(&bar, dir.file("dir.mnu").c_str()), 0);
}

TEST_F(MenuBarTest, ATitlePastTheBarEndsTheLoading) {
  std::string wide(29, 'w');
  ASSERT_EQ(Load("POPUP(\" File \")\nPOPUP(\"" + wide + "\")\nPOPUP(\"" + wide +
                 "\")\nPOPUP(\" Late \")\nITEM(\"Redraw\", \"REDRAW\")\nPOPUP(\"x\")\n"),
            1);
  EXPECT_EQ(bar.rightEnd, 543);
  ASSERT_EQ(bar.titleCount, 3);
  EXPECT_EQ(bar.titles[2].itemCount, 0);
}

TEST_F(MenuBarTest, ADropDownHoldsTwentySevenItems) {
  std::string text = "POPUP(\" View \")\n";
  for (int i = 0; i < 30; ++i) text += "ITEM(\"Redraw\", \"REDRAW\")\n";
  text += "POPUP(\" Next \")\nITEM(\"Pan\", \"PAN\")\n";
  ASSERT_EQ(Load(text), 1);
  EXPECT_EQ(InputLineY, 435);
  EXPECT_EQ(bar.titles[0].itemCount, 27);
  EXPECT_EQ(bar.titles[1].itemCount, 1);
}

TEST_F(MenuBarTest, TheRightmostDropDownMovesLeftWithItsTexts) {
  std::string pad(29, 'p');
  ASSERT_EQ(Load("POPUP(\"" + pad + "\")\nPOPUP(\"" + pad + "\")\nPOPUP(\" R \")\nITEM(\"" +
                 std::string(28, 'x') + "\", \"REDRAW\")\n"),
            1);
  const MenuTitle& t = bar.titles[2];
  EXPECT_EQ(t.barX0, 464);
  EXPECT_EQ(t.boxX1 + 3, ScreenInfo.maxX);
  EXPECT_EQ(t.boxX0, t.barX0 - (464 + 8 + 29 * 8 - t.boxX1));
  HeadlessClearTextLog();
  EXPECT_EQ(MenuBarTrack(&bar, 470, 5, 1), -2);
  bool found = false;
  for (const HeadlessText& e : HeadlessTextLog())
    if (e.text == std::string(28, 'x') + " ") found = e.x == t.boxX0 + 8;
  EXPECT_TRUE(found);
}

// Pressing a title opens its drop-down; the pointer lights the item under it; a press on an
// item gives its number and gives back the screen under the drop-down exactly.
TEST_F(MenuBarTest, TrackingOpensChoosesAndRestores) {
  ASSERT_EQ(Load("POPUP(\" File \")\nITEM(\"Redraw\", \"REDRAW\")\nITEM(\"Zoom all\", "
                 "\"ZOOMALL\")\nITEM(\"Unknown\", \"NOSUCH\")\nPOPUP(\" View \")\nITEM(\"Pan\", "
                 "\"PAN\")\n"),
            1);
  FillPattern();
  auto before = Snapshot();
  EXPECT_EQ(MenuBarTrack(&bar, 10, 5, 0), -2);
  EXPECT_EQ(bar.drawn, 1);
  EXPECT_EQ(bar.titles[0].highlighted, 1);
  EXPECT_EQ(bar.openIndex, -1);
  EXPECT_EQ(MenuBarTrack(&bar, 10, 5, kButtonLeft), -2);
  EXPECT_EQ(bar.openIndex, 0);
  EXPECT_EQ(MenuDropDownShown, 1);
  const MenuTitle& t = bar.titles[0];
  // Moving down into the drop-down keeps it open and lights the item.
  EXPECT_EQ(MenuBarTrack(&bar, 20, 15 + 15 + 3, 0), -2);
  EXPECT_EQ(bar.drawn, 0);
  EXPECT_EQ(t.items[1].highlighted, 1);
  EXPECT_EQ(t.pointerInside, 1);
  // A press within one cell of the drop-down's edge is outside it.
  EXPECT_EQ(MenuBarTrack(&bar, t.boxX0 + 3, 20, kButtonLeft), -1);
  EXPECT_EQ(bar.openIndex, 0);
  EXPECT_EQ(MenuBarTrack(&bar, t.boxX1 - 3, 20, kButtonLeft), -1);
  EXPECT_EQ(MenuBarTrack(&bar, 20, 15 + 15 + 3, kButtonLeft), 405);
  EXPECT_EQ(bar.openIndex, -1);
  EXPECT_EQ(MenuDropDownShown, 0);
  EXPECT_EQ(DiffIn(before, Snapshot(), 0, 15, 639, 479), 0);
  // An item whose command is unknown gives 0.
  MenuBarTrack(&bar, 10, 5, kButtonLeft);
  EXPECT_EQ(MenuBarTrack(&bar, 20, 15 + 2 * 15 + 3, kButtonLeft), 0);
  // A press on the title of the open drop-down only closes it; another title opens its own.
  MenuBarTrack(&bar, 10, 5, kButtonLeft);
  EXPECT_EQ(bar.openIndex, 0);
  MenuBarTrack(&bar, 10, 5, kButtonLeft);
  EXPECT_EQ(bar.openIndex, -1);
  MenuBarTrack(&bar, 10, 5, kButtonLeft);
  MenuBarTrack(&bar, 60, 5, kButtonLeft);
  EXPECT_EQ(bar.openIndex, 1);
  MenuDropDownClose(&bar);
  EXPECT_EQ(DiffIn(before, Snapshot(), 0, 15, 639, 479), 0);
}

TEST_F(MenuBarTest, ALineOverTheLineLimitIsSkippedWhole) {
  ASSERT_EQ(Load("POPUP(\" File \")\nITEM(\"" + std::string(300, 'x') +
                 "\", \"REDRAW\")\nITEM(\"Pan\", \"PAN\")\n"),
            1);
  ASSERT_EQ(bar.titleCount, 1);
  ASSERT_EQ(bar.titles[0].itemCount, 1);
  EXPECT_EQ(bar.titles[0].items[0].command, 407);
}

TEST_F(MenuBarTest, NothingLoadedIsElsewhere) {
  EXPECT_EQ(MenuBarTrack(&bar, 10, 5, kButtonLeft), -1);
  MenuBarFree(&bar);
  MenuBarFree(&bar);
}

}  // namespace
