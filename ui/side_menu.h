// The side menu: a column of text rows at the right edge of the window, above the input line,
// showing one page at a time of the side-menu file (support directory, default "side.mnu"):
//
//     SIDEMENU(1000)                 // a page runs to the next SIDEMENU line
//     COMMAND("Sphere", "SPHERE")    // runs a command
//     MENU("Views >", 2000)          // shows another page
//     TEXT("-- Edit --")             // a label, never lit
//     SPACE()                        // an empty row
//     STRING("Name", "text")         // answers the open prompt with a text,
//     NUMBER("45", "45")             //   a number
//     KEYWORD("Yes", "Y")            //   or a keyword
//
// Row 0 of every page is the fixed row " QVB v2.1c" that cancels back to "Command:". The file
// stays open for the whole run and is read from its start each time a page is shown.
#pragma once

#include "ui/side_menu_pages.h"

constexpr int kSideMenuRowLimit = 100;
constexpr int kSideMenuLabelSize = 81;  // labels and texts keep 80 characters

enum : int {
  kSideCommand = 2,
  kSideText = 3,
  kSideMenu = 4,
  kSideString = 5,
  kSideNumber = 6,
  kSideKeyword = 7,
};

struct SideMenuItem {
  int type;   // kSideCommand .. kSideKeyword
  int value;  // COMMAND: command number; MENU: page number
  int highlighted;
  char label[kSideMenuLabelSize];
  char text[kSideMenuLabelSize];
};

extern SideMenuItem SideMenuRows[kSideMenuRowLimit];
extern int SideMenuRowCount;  // (maxY + 1) / LineHeight - 3, at most kSideMenuRowLimit - 1
extern int SideMenuPage;      // the page on show, 0 at start
extern int SideMenuOpen;      // the file is open
// Closes the menu file and puts the rows and the page back to their start values.
void ResetSideMenuState();

// Opens SUPPORT_DIR/name (closing a file opened before) and shows page 1000. 1 on success;
// on failure the error flag and text are set ("Can't load SIDEMENU", "Main Menu <1000> is
// not present!") and the result is 0.
int LoadSideMenu(const char* name);
int SideMenuError();
void GetSideMenuErrorText(char* out);  // out holds at least 64 bytes
void ClearSideMenuError();
// Shows a page: 1 found or already on show, 0 no file open or no such page.
int ShowSideMenu(int page);
// One pointer event not taken by the menu bar: a command number (0 for an unknown name),
// -2 STRING, -3 NUMBER, -4 KEYWORD (the row's text is in InputText), -9 on the panel with
// nothing to report, -10 off the panel or no file open.
int SideMenuHit(int x, int y, int press);
void UnhighlightSideMenu();
void DrawSideMenuItem(int row, int highlighted);
void DrawSideMenuText(int row);
// Closes the file (at shutdown and in tests).
void CloseSideMenu();
