// The shipped support directory, read through the program's own readers: every menu item
// and side-menu command resolves in command.dat, every command is on the menu bar, every page
// the commands show exists and fits, every dialog loads whole with the ids its callers need,
// a Cancel element and a box inside the 640 x 480 screen with a 6- and an 8-pixel font, and
// the colour list and the pictures are sound.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/colour_chooser.h"
#include "menus_fixture.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/definition.h"
#include "ui/dialog.h"
#include "ui/menu_bar.h"
#include "ui/picture.h"
#include "ui/screen.h"
#include "ui/side_menu.h"
#include "ui/side_menu_pages.h"

namespace {

const std::string kSupport = std::string(QVB_SOURCE_DIR) + "/support";

// A missing file reads as empty text and so gives no lines; tests that loop over the result need
// another check that the file was there.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Argument 0 of a definition line is its keyword. Blanks are dropped and letters raised to
// capitals so that it can be compared with plain literals. The newline that getline removed is put
// back for the parser. A line the parser refuses gives an empty string, which callers take as
// nothing to check.
std::string Keyword(const std::string& line) {
  char k[kDefinitionLineSize];
  if (!ParseDefinitionLine(k, (line + "\n").c_str(), 0)) return "";
  std::string word;
  for (char* p = k; *p; ++p)
    if (!isspace(static_cast<unsigned char>(*p))) word.push_back(static_cast<char>(toupper(*p)));
  return word;
}

// Arguments count from 1, as 0 is the keyword. A refused read gives an empty string, so callers
// can't tell it from an argument that is empty.
std::string Arg(const std::string& line, int n) {
  char a[kDefinitionLineSize];
  if (!ParseDefinitionLine(a, (line + "\n").c_str(), n)) return "";
  return a;
}

// ---- menus -------------------------------------------------------------------------------

TEST(SupportLint, EveryMenuItemResolvesAndEveryCommandIsOnTheMenuBar) {
  StartScreen();
  MenuBarRecord bar;
  ASSERT_EQ(MenuBarLoad(&bar, (kSupport + "/main.mnu").c_str()), 1);
  // Without this floor an empty command table would let the last loop of the test pass without
  // checking a single command.
  ASSERT_GT(CommandCount, 100);
  int popups = 0;
  // One count per POPUP line in file order, to match bar.titles by index. An ITEM adds to the
  // latest count, so the file has to start its first POPUP before any ITEM.
  std::vector<int> itemsPerPopup;
  for (const std::string& line : Lines(kSupport + "/main.mnu")) {
    std::string k = Keyword(line);
    if (k == "POPUP") {
      ++popups;
      itemsPerPopup.push_back(0);
      EXPECT_LE(Arg(line, 1).size(), 29u) << line;
    } else if (k == "ITEM") {
      ++itemsPerPopup.back();
      EXPECT_NE(CommandNumber(Arg(line, 2).c_str()), 0) << line;
      EXPECT_LE(Arg(line, 1).size(), 28u) << line;
    }
  }
  // Must stop the test on a mismatch, because the loop below uses the bar's title index in
  // itemsPerPopup.
  ASSERT_EQ(bar.titleCount, popups) << "a title did not fit on the bar";
  std::set<int> onBar;
  for (int t = 0; t < bar.titleCount; ++t) {
    EXPECT_EQ(bar.titles[t].itemCount, itemsPerPopup[t]) << bar.titles[t].text;
    EXPECT_LE(bar.titles[t].boxX1 + 3, ScreenInfo.maxX);
    for (int i = 0; i < bar.titles[t].itemCount; ++i) onBar.insert(bar.titles[t].items[i].command);
  }
  // The other direction: the items were resolved to commands above, and here each command is
  // looked up among the items the bar really loaded.
  for (int i = 0; i < CommandCount; ++i) {
    if (CommandTable[i].number == 1) continue;  // cancel: Ctrl-C and the side menu's row 0
    EXPECT_TRUE(onBar.count(CommandTable[i].number))
        << CommandTable[i].name << " (" << CommandTable[i].number << ") is not on the menu bar";
  }
  MenuBarFree(&bar);
}

// The keywords the prompts accept on each page the commands show (empty: numbers only).
const std::map<int, std::string> kPageKeywords = {
    {1000, ""},
    {1010, "W,A,R,E,B,C"},
    {1021, "R,X,Y,Z"},
    {1027, "U,C,G,S,F,H,Y,N"},
    {1028, "E,C,O,S,F,R,M,N,P,A,D,NS,MS,BP,ANG,Y"},
    {1030, "E,C,O,S,F,R,M,N,P,A,D,NS,MS,BP,Y"},
    {1031, "E,C,O,S,F,R,M,N,P,A,D,B,PI,R1,R2,TS,TR,TN,ED,ST,W,H,WI,WR,Y"},
    {1032, "E,MC,NC,B,F,U,V,M,S,R,W,P,D,SM,FL,C"},
    {1033, "E,M,S,R,W,P,D,SM,C"},
    {1045, "M,N,P,E"},
    {1046, "M,N,P,E"},
    {1081, ""},
    {1082, ""},
    {1090, "R,T,G,OR,E"},
    {1091, "I,O,T,G,OR,E"},
    {1092, "I,O,T,G,OR,E"},
    {1093, "R1,R2,L,C,T,G,OR,E"},
    {1094, "X,Y,Z,T,G,OR,E"},
    {1095, "X,Y,Z,F,FT,W,T,G,OR,E"},
    {1510, "R,P,S"},
    {1511, "T,N,S"},
    {1512, "N,Y"},
};

// Splits the list at its commas and compares whole words, so "R1" is not accepted because of "R".
// An empty list accepts nothing, which is how a numbers-only page refuses keyword rows.
bool Accepts(const std::string& list, const std::string& word) {
  std::stringstream ss(list);
  std::string k;
  while (std::getline(ss, k, ','))
    if (SameString(k.c_str(), word.c_str())) return true;
  return false;
}

// Reads side.mnu twice over: as raw lines, to find duplicate pages and pages that are too long,
// and through ShowSideMenu, to check the rows a user gets. The raw pass is needed because rows
// past the panel's end are dropped on loading.
TEST(SupportLint, EverySidePageExistsFitsAndOffersWhatItsPromptsAccept) {
  StartScreen();
  ASSERT_EQ(LoadSideMenu("side.mnu"), 1);
  // The pages of the file, with their item lines.
  std::map<int, std::vector<std::string>> pages;
  // -1 stands for no SIDEMENU line seen yet; an item line in that state belongs to no page and
  // ends the test.
  int page = -1;
  for (const std::string& line : Lines(kSupport + "/side.mnu")) {
    std::string k = Keyword(line);
    if (k.empty()) continue;
    if (k == "SIDEMENU") {
      page = atoi(Arg(line, 1).c_str());
      EXPECT_EQ(pages.count(page), 0u) << "page " << page << " twice";
      // Indexing creates the entry, so a page without items is still known. The duplicate check
      // above has to come before it.
      pages[page];
      continue;
    }
    ASSERT_NE(page, -1) << "[" << line << "] keyword [" << k << "]";
    pages[page].push_back(line);
  }
  for (const auto& [number, keywords] : kPageKeywords) EXPECT_EQ(pages.count(number), 1u) << number;
  for (const auto& [number, items] : pages) {
    // One row less than the panel holds, since the title row is not taken from the file: 29 rows
    // leave room for 28 items.
    EXPECT_LE(int(items.size()), SideMenuRowCount - 1) << "page " << number << " is too long";
    // Asking for page 0 first moves the menu off the page it shows, so the next call has to change
    // pages; asking for the page already on show draws nothing.
    ShowSideMenu(0);
    ASSERT_EQ(ShowSideMenu(number), 1) << number;
    auto accepted = kPageKeywords.find(number);
    for (int r = 1; r < SideMenuRowCount; ++r) {
      const SideMenuItem& it = SideMenuRows[r];
      EXPECT_LE(strlen(it.label), 11u) << "page " << number << ": " << it.label;
      // 0 is what a row holds when its command name is not in command.dat.
      if (it.type == kSideCommand) {
        EXPECT_NE(it.value, 0) << "page " << number << ": " << it.label;
      }
      if (it.type == kSideMenu) {
        EXPECT_EQ(pages.count(it.value), 1u) << it.label;
      }
      if (it.type == kSideKeyword) {
        // Ends the test before accepted is dereferenced for a page that has no entry in the table.
        ASSERT_NE(accepted, kPageKeywords.end()) << "keyword on page " << number;
        EXPECT_TRUE(Accepts(accepted->second, it.text))
            << "page " << number << " offers " << it.text << " which its prompts refuse";
      }
      if (it.type == kSideNumber) {
        // The number must use up the whole text: "45" leaves end at the terminator, while "45x"
        // leaves it at the x. The test of the first character refuses an empty text, where end
        // also meets the terminator.
        char* end = nullptr;
        strtod(it.text, &end);
        EXPECT_TRUE(end && *end == '\0' && *it.text) << it.text;
      }
    }
    // A page left on show after its command ends still leads back to the main page.
    if (number != 1000) {
      bool home = false;
      for (int r = 1; r < SideMenuRowCount; ++r)
        home = home || (SideMenuRows[r].type == kSideMenu && SideMenuRows[r].value == 1000);
      EXPECT_TRUE(home) << "page " << number << " has no row back to the main page";
    }
    // Every keyword the page's prompts accept is offered (the main page offers none).
    if (accepted != kPageKeywords.end() && !accepted->second.empty()) {
      // The reverse of the keyword check above: that one refuses rows the prompts don't know, this
      // one finds accepted words that have no row.
      std::stringstream ss(accepted->second);
      std::string k;
      while (std::getline(ss, k, ',')) {
        bool offered = false;
        for (int r = 1; r < SideMenuRowCount; ++r)
          offered = offered || (SideMenuRows[r].type == kSideKeyword &&
                                SameString(SideMenuRows[r].text, k.c_str()));
        EXPECT_TRUE(offered) << "page " << number << " lacks " << k;
      }
    }
  }
  CloseSideMenu();
}

// The pages code names are exactly the pages linted above, so each page a command shows exists
// and offers what its prompts accept.
TEST(SupportLint, ThePagesCodeNamesAreTheLintedPages) {
  // The set drops repeated numbers, so comparing its size with the array's length below shows a
  // page named twice.
  const std::set<int> named(std::begin(kSideMenuPages), std::end(kSideMenuPages));
  std::set<int> linted;
  for (const auto& entry : kPageKeywords) linted.insert(entry.first);
  EXPECT_EQ(named, linted);
  EXPECT_EQ(named.size(), std::size(kSideMenuPages)) << "a page number named twice";
}

// ---- dialogs -------------------------------------------------------------------------------

// "2-13I" ids 2..13 INPUT, "10I14" INPUT 10 at least 14 cells wide; kinds B button, I input,
// C check, G list region, S picture button, K clickable (button or picture).
const std::map<std::string, std::string> kDialogIds = {
    {"about.dlg", "1B"},
    {"viewport.dlg", "1-7K"},
    {"variable.dlg", "1B 2-13I 14-28C"},
    {"camera.dlg", "1B 2-10I 11C 12-13I"},
    {"complex.dlg", "1-8K"},
    {"layers.dlg", "1-3B 4G 5C 6I 7I22 8B 9I14 10I14 11-13B"},
    {"trans.dlg", "1B 2-10I"},
    {"general.dlg", "1B 2C 3I 4I22 5I14 6C"},
    {"editlght.dlg", "1B 2-4C 5-21I"},
    {"bezier.dlg", "1-5K"},
    {"options.dlg", "1-3B 4-10C 11I14 12I14 13-21I"},
    {"fog.dlg", "1B 2B 3C 4-7I 8B 9C 10-12I 13C 14-19I"},
    {"dirs.dlg", "1B 2C 3C 4I9 5I10 6I10 7I14 8I56 9-12I 13C 14I14 15C"},
    {"display.dlg", "1-19K"},
    {"palette.dlg", "1-5K"},
    {"browser.dlg", "1B 3-6B 10I 11I15 12I50 13-17C 20-29I16"},
    {"texture.dlg", "1B 2B 6-9B 10-20I22"},
    {"maketext.dlg", "1-7B 8C 9-12I21 13C"},
    {"pigment.dlg", "1-6B 7-9C 10-21I 22C 23I14 24I 25I 26C 27C 28I 29C 30-33I"},
    {"colormap.dlg", "1-3B 4-9I 10-24C 25-29I 30B"},
    {"normal.dlg", "1B 2B 3-8C 9-13I 14-16C 17-22I 23C 24I11 25C 26I14 27-30I 31C"},
    {"finish.dlg", "1B 2-10C 11-21I"},
    {"ccolor.dlg", "1B 6-9B 10-17I 20I22"},
};

// Kind letters are those of kDialogIds. K is answered by asking for B and then S. Only inputs look
// at minWidth, so a width after another kind's letter would have no effect, and an unknown letter
// finds nothing.
bool HasId(const Dialog& d, char kind, int id, int minWidth) {
  switch (kind) {
    case 'B':
      for (int i = 0; i < d.buttonCount; ++i)
        if (d.buttons[i].id == id) return true;
      return false;
    case 'S':
      for (int i = 0; i < d.shapeCount; ++i)
        if (d.shapes[i].id == id) return true;
      return false;
    case 'K':
      return HasId(d, 'B', id, 0) || HasId(d, 'S', id, 0);
    case 'C':
      for (int i = 0; i < d.checkCount; ++i)
        if (d.checks[i].id == id) return true;
      return false;
    case 'G':
      for (int i = 0; i < d.graphCount; ++i)
        if (d.graphs[i].id == id) return true;
      return false;
    case 'I':
      for (int i = 0; i < d.inputCount; ++i)
        if (d.inputs[i].id == id && d.inputs[i].width >= minWidth) return true;
      return false;
  }
  return false;
}

// K is left out, as it only stands for B or S.
bool HasAnyId(const Dialog& d, int id) {
  for (char k : std::string("BCGIS"))
    if (HasId(d, k, id, 0)) return true;
  return false;
}

// StartScreen sets the metrics for the 8-pixel font, so the new width and the values derived from
// it must be written afterwards. With maxX at 639, a width of 8 gives 79 columns and a panel at
// 543; a width of 6 gives 106 columns and a panel at 567.
void UseFontWidth(int cw) {
  StartScreen();
  ScreenInfo.charWidth = cw;
  ScreenInfo.textColumns = ScreenInfo.maxX / cw;
  ScreenInfo.sidePanelX = ScreenInfo.maxX - 12 * cw;
}

// Compares three views of each dialog: the raw lines of its file, the record LoadDialog builds
// from them, and the ids listed in kDialogIds. Both font widths are tried because the box's pixel
// size can change with the font.
TEST(SupportLint, EveryDialogLoadsWholeWithItsIdsAndFitsTheScreen) {
  for (int cw : {8, 6}) {
    for (const auto& [file, ids] : kDialogIds) {
      // Inside the inner loop, so that each dialog starts from fresh program state.
      UseFontWidth(cw);
      std::string path = kSupport + "/" + file;
      ASSERT_TRUE(FileExists(path)) << file;
      std::map<std::string, int> lines;
      std::vector<std::string> pictures;
      bool firstIsCaption = false, seenElement = false;
      for (const std::string& line : Lines(path)) {
        std::string k = Keyword(line);
        if (k.empty()) continue;
        // Set for the first line with a keyword only; seenElement is raised after the test, so
        // later lines can't change the answer.
        if (!seenElement) firstIsCaption = k == "CAPTION";
        seenElement = true;
        ++lines[k];
        if (k == "SHAPE") pictures.push_back(Arg(line, 2));
      }
      EXPECT_TRUE(firstIsCaption) << file;
      EXPECT_EQ(lines["CAPTION"], 1) << file;
      Dialog d;
      ASSERT_EQ(LoadDialog(&d, path.c_str()), kDialogLoaded) << file << " cw " << cw;
      // Adds the dialog and the font to each failure below, whose own messages don't name them.
      SCOPED_TRACE(file + " with a " + std::to_string(cw) + "-pixel font");
      // Nothing was skipped.
      EXPECT_EQ(d.buttonCount, lines["BUTTON"]);
      // Indexing the map with a keyword the file never used gives 0, so a dialog without inputs
      // compares 0 with 0.
      EXPECT_EQ(d.inputCount, lines["INPUT"]);
      EXPECT_EQ(d.checkCount, lines["CHECK"]);
      EXPECT_EQ(d.textBoxCount, lines["TEXTBOX"]);
      EXPECT_EQ(d.graphCount, lines["GRAPH"]);
      EXPECT_EQ(d.shapeCount, lines["SHAPE"]);
      int x1, y1, x2, y2;
      DialogBoxPixels(&d, &x1, &y1, &x2, &y2);
      EXPECT_GE(x1, 0);
      EXPECT_GE(y1, 0);
      EXPECT_LT(x2, 640);
      EXPECT_LT(y2, 480);
      // Id -1 marks the Cancel element, which may be of whichever kind.
      EXPECT_TRUE(HasAnyId(d, -1)) << "no Cancel element";
      std::stringstream ss(ids);
      std::string token;
      while (ss >> token) {
        int from = 0, to = 0, minWidth = 0;
        char kind = 0;
        // A range needs three conversions: "2-13I" gives 2, 13 and I, and "20-29I16" adds the
        // width 16. "10I14" stops after the 10 for want of a dash and is taken apart below: id 10,
        // kind I, width 14. "1B" ends at its letter, which makes the width 0.
        if (sscanf(token.c_str(), "%d-%d%c%d", &from, &to, &kind, &minWidth) < 3) {
          to = from = atoi(token.c_str());
          // Each token in the table must hold one of these letters, as the position is used
          // unchecked.
          size_t at = token.find_first_of("BICGSK");
          kind = token[at];
          minWidth = atoi(token.c_str() + at + 1);
        }
        for (int id = from; id <= to; ++id)
          EXPECT_TRUE(HasId(d, kind, id, minWidth))
              << "id " << id << " kind " << kind
              << (minWidth ? " wide " + std::to_string(minWidth) : "");
      }
      for (const std::string& picture : pictures) {
        std::vector<int> px(kPictureWidth * kPictureHeight);
        // Starts at -1, so the check for 0 also proves that the reader set the count.
        int skipped = -1;
        EXPECT_GT(ReadPictureFile((kSupport + "/" + picture).c_str(), px.data(), 0, &skipped), 0)
            << picture;
        EXPECT_EQ(skipped, 0) << picture;
      }
    }
  }
}

// Each line of colors.dat must parse as a colour, blank lines included, since no line is passed
// over here.
TEST(SupportLint, ColourListHoldsColourLinesOnly) {
  std::set<std::string> names;
  int n = 0;
  for (const std::string& line : Lines(kSupport + "/colors.dat")) {
    ++n;
    char name[kDefinitionLineSize];
    ColorRGBF c;
    int hasFilter = 0;
    ASSERT_EQ(ParseColourLine(line.c_str(), name, sizeof name, &c, &hasFilter), 1) << line;
    EXPECT_NE(Arg(line, 3), "") << line << ": fewer than three components";
    // Lowered before the insert, so "Red" and "red" count as the same name; insert reports false
    // for a name already in the set.
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(tolower(ch));
    EXPECT_TRUE(names.insert(lower).second) << name << " twice";
    for (float v : {c.r, c.g, c.b, c.filter}) {
      EXPECT_GE(v, 0.0f) << line;
      EXPECT_LE(v, 1.0f) << line;
    }
  }
  // Catches a missing or shortened file, for which the loop above would have found little or
  // nothing to refuse.
  EXPECT_GE(n, 16);
}

}  // namespace
