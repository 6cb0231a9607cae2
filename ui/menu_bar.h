// The pull-down menu bar: the top text line of the window, left of the side menu. Its titles
// and their drop-down items come from the pull-down menu file (support directory, default
// "main.mnu"):
//
//     POPUP(" File ")              // a new drop-down; the title carries its own spacing
//     ITEM("Open...", "OPEN")      // item text, command name of the command table
//
// The pointer lights a title, a press opens its drop-down (saving the screen under it), a
// press on an item hands its command number to the input loop. The bar is drawn only while
// the pointer is on it or in an open drop-down; otherwise the strip shows the status line.
#pragma once

#include "ui/screen_save.h"

constexpr int kMenuTextSize = 40;
constexpr int kMenuTitleMax = 29;  // characters kept of a title
constexpr int kMenuItemMax = 28;   // characters kept of an item text (one space is appended)

struct MenuItem {
  char text[kMenuTextSize];
  int command;  // command number, 0 when the name is not in the command table
  int highlighted;
};

struct MenuTitle {
  char text[kMenuTextSize];
  int barX0, barX1;                // pixel span on the bar
  int boxX0, boxX1, boxY0, boxY1;  // pixel rectangle of the drop-down
  int highlighted;
  int itemCount;
  int pointerInside;  // the pointer is inside the open drop-down
  MenuItem* items;
};

struct MenuBarRecord {
  MenuTitle* titles = nullptr;
  ScreenSave savedScreen;
  int drawn = 0;       // the bar is on the screen (not the status line)
  int openIndex = -1;  // the open drop-down, -1 none
  int titleCount = 0;
  int loaded = 0;
  int rightEnd = 0;  // the bar's right end: sidePanelX - 1
  ~MenuBarRecord();
};

extern MenuBarRecord MenuBar;
extern int MenuDropDownShown;  // a drop-down is open on the screen
// Frees the menu bar and puts it back to its start values.
void ResetMenuBarState();

// Frees a menu loaded before and reads the file; 1 read, 0 when it cannot be opened.
int MenuBarLoad(MenuBarRecord* bar, const char* path);
// One pointer event: the chosen item's command number; -2 on the bar or in the open
// drop-down with nothing chosen; -1 elsewhere (or nothing loaded).
int MenuBarTrack(MenuBarRecord* bar, int x, int y, int press);
void MenuBarDraw(MenuBarRecord* bar);
void MenuTitleHighlight(MenuBarRecord* bar, int title, int on);
void MenuItemHighlight(MenuBarRecord* bar, int item, int on);
void MenuDropDownShow(MenuBarRecord* bar, int title, int open);
// Closes the open drop-down, if any.
void MenuDropDownClose(MenuBarRecord* bar);
// Closes the drop-down and frees every title and item; harmless when nothing is loaded.
void MenuBarFree(MenuBarRecord* bar);
