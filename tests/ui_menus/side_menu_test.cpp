// The side menu: pages, rows and the answers of a click.
#include "ui/side_menu.h"

#include <cstring>
#include <string>

#include "base/text.h"
#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/prompt.h"
#include "ui/screen.h"

namespace {

// Row numbers start at 1 because row 0 is the program's own title row, not a line of the file.
// Page 2000 appears twice on purpose, to show which of the two wins.
const char* kPages =
    "SIDEMENU(1000)\n"
    "COMMAND(\"Redraw\", \"REDRAW\")\n"   // row 1
    "TEXT(\"-- label --\")\n"             // row 2
    "SPACE()\n"                           // row 3
    "MENU(\"More >\", 2000)\n"            // row 4
    "KEYWORD(\"Yes\", \"Yes\")\n"         // row 5
    "NUMBER(\"45\", \"45\")\n"            // row 6
    "STRING(\"Name\", \"a text\")\n"      // row 7
    "COMMAND(\"Unknown\", \"NOSUCH\")\n"  // row 8
    "COMMAND(\"lacks its command\")\n"    // row 9 (empty command name)
    "TEXT()\n"                            // takes no row: no first argument
    "BOGUS(\"x\")\n"                      // takes no row
    "SIDEMENU(2000)\n"
    "TEXT(\"page two\")\n"
    "MENU(\"Back\", 1000)\n"
    "SIDEMENU(2000)\n"
    "TEXT(\"the second page 2000\")\n";

class SideMenuTest : public ::testing::Test {
 protected:
  // StartScreen points SupportDir at the shipped directory, so the switch to the temporary one
  // must follow it. command.dat is copied across first, as COMMAND rows get their numbers from it.
  void SetUp() override {
    StartScreen();
    dir.CopySupport("command.dat");
    CopyText(SupportDir, dir.path().c_str());
  }
  // The open menu and its error outlive the fixture object, so both are cleared here for the next
  // test.
  void TearDown() override {
    CloseSideMenu();
    ClearSideMenuError();
  }
  int Load(const std::string& text) {
    dir.Write("s.mnu", text);
    return LoadSideMenu("s.mnu");
  }
  int X() { return ScreenInfo.sidePanelX + 10; }
  // Rows are 15 pixels high and 7 lands in the middle: row 4 spans 60 to 74 and is clicked at 67.
  int Y(int row) { return row * 15 + 7; }
  TempDir dir;
};

TEST_F(SideMenuTest, PageRowsAndTheirKinds) {
  ASSERT_EQ(Load(kPages), 1);
  // Row 0 and 28 rows for the page's items.
  EXPECT_EQ(SideMenuRowCount, 29);
  EXPECT_EQ(SideMenuPage, 1000);
  EXPECT_STREQ(SideMenuRows[0].label, " QVB v2.1c");
  EXPECT_EQ(SideMenuRows[0].value, 1);
  // SPACE on row 3 counts as text, and so does row 10, which no line of the page fills: TEXT() and
  // BOGUS took no row, and page 2000 starts after them.
  const int types[] = {kSideCommand, kSideCommand, kSideText,   kSideText,
                       kSideMenu,    kSideKeyword, kSideNumber, kSideString,
                       kSideCommand, kSideCommand, kSideText};
  for (int r = 0; r <= 10; ++r) EXPECT_EQ(SideMenuRows[r].type, types[r]) << r;
  EXPECT_EQ(SideMenuRows[1].value, 401);
  EXPECT_EQ(SideMenuRows[4].value, 2000);
  // A command name that command.dat lacks gives 0 and still keeps its row.
  EXPECT_EQ(SideMenuRows[8].value, 0);
  EXPECT_STREQ(SideMenuRows[10].label, "");
}

TEST_F(SideMenuTest, ClicksAnswerByRowKind) {
  ASSERT_EQ(Load(kPages), 1);
  // Button 0 is a pointer move without a click: it lights the row and answers -9. The click that
  // follows answers the command number and unlights it.
  EXPECT_EQ(SideMenuHit(X(), Y(1), 0), -9);
  EXPECT_EQ(SideMenuRows[1].highlighted, 1);
  EXPECT_EQ(SideMenuHit(X(), Y(1), kButtonLeft), 401);
  EXPECT_EQ(SideMenuRows[1].highlighted, 0);
  EXPECT_EQ(SideMenuHit(X(), Y(2), kButtonLeft), -9);
  EXPECT_EQ(SideMenuRows[2].highlighted, 0);
  EXPECT_EQ(SideMenuHit(X(), Y(3), 0), -9);
  EXPECT_EQ(SideMenuRows[3].highlighted, 0);
  // KEYWORD, NUMBER and STRING rows answer -4, -3 and -2, and leave their second argument in
  // InputText.
  EXPECT_EQ(SideMenuHit(X(), Y(5), kButtonLeft), -4);
  EXPECT_STREQ(InputText, "Yes");
  EXPECT_EQ(SideMenuHit(X(), Y(6), kButtonLeft), -3);
  EXPECT_STREQ(InputText, "45");
  EXPECT_EQ(InputLength, 2);
  EXPECT_EQ(SideMenuHit(X(), Y(7), kButtonLeft), -2);
  EXPECT_STREQ(InputText, "a text");
  EXPECT_EQ(SideMenuHit(X(), Y(8), kButtonLeft), 0);
  // Leaving the panel unlights the row.
  SideMenuHit(X(), Y(1), 0);
  EXPECT_EQ(SideMenuHit(100, 100, 0), -10);
  EXPECT_EQ(SideMenuRows[1].highlighted, 0);
  // The panel ends above the input line, so the same column answers -10 there.
  EXPECT_EQ(SideMenuHit(X(), InputLineY + 2, kButtonLeft), -10);
  // A MENU row shows its page (the first of two with the number); row 0 goes back to 1000.
  EXPECT_EQ(SideMenuHit(X(), Y(4), kButtonLeft), -9);
  EXPECT_EQ(SideMenuPage, 2000);
  EXPECT_STREQ(SideMenuRows[1].label, "page two");
  // Page 2000 fills rows 1 and 2 only; a text row here shows that the second page of that number
  // was not appended.
  EXPECT_EQ(SideMenuRows[3].type, kSideText);
  EXPECT_EQ(SideMenuHit(X(), Y(0), kButtonLeft), 1);
  EXPECT_EQ(SideMenuPage, 1000);
  EXPECT_EQ(SideMenuRows[0].highlighted, 1);
}

TEST_F(SideMenuTest, ShowingThePageOnShowDrawsNothing) {
  ASSERT_EQ(Load(kPages), 1);
  HeadlessClearTextLog();
  EXPECT_EQ(ShowSideMenu(1000), 1);
  EXPECT_TRUE(HeadlessTextLog().empty());
  // An absent page answers 0 but still becomes the current page, with only the title row filled.
  EXPECT_EQ(ShowSideMenu(1234), 0);
  EXPECT_EQ(SideMenuPage, 1234);
  EXPECT_EQ(SideMenuRows[0].type, kSideCommand);
  EXPECT_EQ(SideMenuRows[1].type, kSideText);
  EXPECT_STREQ(SideMenuRows[1].label, "");
  EXPECT_EQ(ShowSideMenu(1000), 1);
  EXPECT_EQ(SideMenuRows[1].value, 401);
}

TEST_F(SideMenuTest, APageLongerThanThePanelShowsItsFirstRows) {
  std::string text = "SIDEMENU(1000)\n";
  for (int i = 1; i <= 35; ++i) text += "TEXT(\"row " + std::to_string(i) + "\")\n";
  ASSERT_EQ(Load(text), 1);
  EXPECT_STREQ(SideMenuRows[28].label, "row 28");
  // Row 0 plus 28 items use up the 29 rows, so index 29 must stay untouched.
  EXPECT_STREQ(SideMenuRows[29].label, "");
}

TEST_F(SideMenuTest, ALineOverTheLineLimitTakesNoRow) {
  ASSERT_EQ(Load("SIDEMENU(1000)\nTEXT(\"" + std::string(300, 'x') + "\")\nTEXT(\"next\")\n"), 1);
  EXPECT_STREQ(SideMenuRows[1].label, "next");
}

TEST_F(SideMenuTest, LabelsKeepEightyCharacters) {
  std::string text = "SIDEMENU(1000)\nKEYWORD(\"" + std::string(90, 'l') + "\", \"" +
                     std::string(100, 't') + "\")\n";
  ASSERT_EQ(Load(text), 1);
  // Both arguments are cut at 80, from 90 and 100 characters, and the click below passes the
  // shortened text on.
  EXPECT_EQ(strlen(SideMenuRows[1].label), 80u);
  EXPECT_EQ(strlen(SideMenuRows[1].text), 80u);
  EXPECT_EQ(SideMenuHit(X(), Y(1), kButtonLeft), -4);
  EXPECT_EQ(strlen(InputText), 80u);
}

TEST_F(SideMenuTest, MissingFileOrMainPageIsAnError) {
  char text[64];
  EXPECT_EQ(LoadSideMenu("none.mnu"), 0);
  EXPECT_EQ(SideMenuError(), 1);
  GetSideMenuErrorText(text);
  EXPECT_STREQ(text, "Can't load SIDEMENU");
  // Clearing the first error makes sure the next text belongs to the second load.
  ClearSideMenuError();
  EXPECT_EQ(Load("SIDEMENU(2000)\nTEXT(\"x\")\n"), 0);
  GetSideMenuErrorText(text);
  EXPECT_STREQ(text, "Main Menu <1000> is not present!");
  // A file without page 1000 leaves the menu closed, so clicks count as outside the panel and no
  // page can be shown.
  EXPECT_EQ(SideMenuOpen, 0);
  EXPECT_EQ(SideMenuHit(X(), Y(1), kButtonLeft), -10);
  EXPECT_EQ(ShowSideMenu(1000), 0);
}

}  // namespace
