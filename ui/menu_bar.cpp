// The pull-down menu bar and its drop-downs.
#include "ui/menu_bar.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "platform/x11.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/crosshair.h"
#include "ui/definition.h"
#include "ui/screen.h"
#include "ui/side_menu.h"

// Builds a pull-down menu from a text file, draws it and turns pointer states into command
// numbers. MenuBarLoad lays out titles and items while reading, so the screen metrics must be set
// before it runs. MenuBarTrack then takes one pointer state at a time: it shows the bar, lights
// titles and items, opens and closes drop-downs and returns the chosen command. openIndex names
// the open drop-down, or is -1, and MenuDropDownShown tells the key handling that one is up. The
// pixels under a drop-down are kept in savedScreen until it closes.
MenuBarRecord MenuBar;
int MenuDropDownShown = 0;

namespace {

// Reads one line of at most 253 characters (with its newline) into line; 0 at the end. A
// longer line is skipped to its end and handed back empty.
int ReadLine(FILE* f, char* line, int size, const char* path, int number) {
  if (!fgets(line, size, f)) return 0;
  size_t n = strlen(line);
  // No newline means the buffer filled up first, unless the file simply ends without one; such a
  // last line is kept.
  if (n > 0 && line[n - 1] != '\n' && !feof(f)) {
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n') {
    }
    fprintf(stderr, "%s line %d: longer than 253 characters, skipped\n", path, number);
    // An empty line instead of a 0 return, because 0 would end the whole load.
    line[0] = '\0';
  }
  return 1;
}

// Widens the drop-down of t for the item text and moves it left to fit the screen.
void FitDropDown(MenuTitle* t, const char* text) {
  int right = t->barX0 + ScreenInfo.charWidth + X11_GetTextExtent(text);
  if (right > t->boxX1) t->boxX1 = right;
  // Both edges move together, so the width is kept. With maxX 639, barX0 500, charWidth 8 and a
  // text 160 wide, the right edge starts at 668 and moves 32 pixels to 636, and the left edge goes
  // from 500 to 468. The 3 leaves room for the columns saved right of the box.
  while (t->boxX1 + 3 > ScreenInfo.maxX && t->boxX0 > 0) {
    --t->boxX0;
    --t->boxX1;
  }
}

void DrawTitle(MenuBarRecord* bar, int i) {
  MenuTitle& t = bar->titles[i];
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(t.highlighted ? ColourScheme.menu_selectbk : ColourScheme.menu_bkcolor);
  X11_Rectangle(3, t.barX0, 0, t.barX1, LineHeight - 1);
  X11_SetColor(t.highlighted ? ColourScheme.menu_selectfg : ColourScheme.menu_fgcolor);
  X11_MoveTo(t.barX0, TextBaseline);
  X11_OutText(t.text);
}

void DrawItem(MenuTitle& t, int i) {
  MenuItem& it = t.items[i];
  int band = t.boxY0 + i * LineHeight;
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(it.highlighted ? ColourScheme.msub_selectbk : ColourScheme.msub_bkcolor);
  X11_Rectangle(3, t.boxX0 + ScreenInfo.charWidth, band, t.boxX1 - ScreenInfo.charWidth,
                band + LineHeight - 1);
  X11_SetColor(it.highlighted ? ColourScheme.msub_selectfg : ColourScheme.msub_fgcolor);
  X11_MoveTo(t.boxX0 + ScreenInfo.charWidth, band + TextBaseline);
  X11_OutText(it.text);
  // The item's band is painted over the frame area, so the top edge line is drawn again each time.
  X11_SetColor(ColourScheme.msub_shadow);
  X11_MoveTo(t.boxX0 + 4, t.boxY0);
  X11_LineTo(t.boxX1 - 3, t.boxY0);
}

// Repaints only items that were lit, which avoids flicker on every pointer move; -1 for except
// puts them all out.
void UnlightItems(MenuTitle& t, int except) {
  for (int i = 0; i < t.itemCount; ++i)
    if (i != except && t.items[i].highlighted) {
      t.items[i].highlighted = 0;
      DrawItem(t, i);
    }
}

}  // namespace

MenuBarRecord::~MenuBarRecord() {
  MenuBarFree(this);
}

// The previous menu is freed before the file is opened, so a failed load (0) leaves an empty bar.
// Bad lines are reported or skipped, and the result is still 1.
int MenuBarLoad(MenuBarRecord* bar, const char* path) {
  bar->rightEnd = ScreenInfo.sidePanelX - 1;
  MenuBarFree(bar);
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  // A directory opens but reads nothing: it is as missing as no file at all.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    fclose(f);
    return 0;
  }
  bar->loaded = 1;
  char line[kDefinitionLineSize];
  char keyword[kDefinitionLineSize];
  char text[kDefinitionLineSize];
  char name[kDefinitionLineSize];
  int number = 0;
  while (ReadLine(f, line, sizeof line, path, ++number)) {
    if (!ParseDefinitionLine(keyword, line, 0)) continue;
    if (SameString(keyword, "POPUP")) {
      if (!ParseDefinitionLine(text, line, 1)) continue;
      if (strlen(text) > static_cast<size_t>(kMenuTitleMax))
        fprintf(stderr, "%s line %d: title cut to %d characters\n", path, number, kMenuTitleMax);
      text[kMenuTitleMax] = '\0';
      // Titles adjoin without gaps: a first title 40 pixels wide covers 0 to 39 and the next
      // begins at 40.
      int x0 = bar->titleCount ? bar->titles[bar->titleCount - 1].barX1 + 1 : 0;
      int x1 = x0 + X11_GetTextExtent(text) - 1;
      if (x1 > bar->rightEnd) {
        fprintf(stderr, "%s line %d: the title does not fit on the bar; the rest is dropped\n",
                path, number);
        // Ends the load instead of skipping the line, since the ITEM lines that follow would
        // otherwise join the previous title.
        break;
      }
      auto* grown =
          static_cast<MenuTitle*>(realloc(bar->titles, sizeof(MenuTitle) * (bar->titleCount + 1)));
      // A failed realloc leaves the old array valid, so the titles read so far stay usable.
      if (!grown) break;
      bar->titles = grown;
      MenuTitle& t = bar->titles[bar->titleCount++];
      // The null items pointer matters: the first realloc for this title then acts as malloc.
      memset(&t, 0, sizeof t);
      CopyText(t.text, text);
      t.barX0 = x0;
      t.barX1 = x1;
      t.boxX0 = t.boxX1 = x0;
      t.boxY0 = t.boxY1 = LineHeight;
    } else if (SameString(keyword, "ITEM")) {
      if (bar->titleCount == 0) continue;
      if (!ParseDefinitionLine(text, line, 1) || !ParseDefinitionLine(name, line, 2)) continue;
      MenuTitle& t = bar->titles[bar->titleCount - 1];
      int command = CommandNumber(name);
      // The item is kept with command 0. Choosing it closes the drop-down, and the input loop
      // starts nothing for 0.
      if (command == 0) fprintf(stderr, "%s line %d: unknown command %s\n", path, number, name);
      int boxY1 = t.boxY0 + (t.itemCount + 1) * LineHeight - 1;
      // Checked before the item is added, so a full drop-down keeps its size and ends above the
      // input line.
      if (boxY1 + 3 >= InputLineY) {
        fprintf(stderr, "%s line %d: the drop-down is full; item dropped\n", path, number);
        continue;
      }
      auto* grown = static_cast<MenuItem*>(realloc(t.items, sizeof(MenuItem) * (t.itemCount + 1)));
      if (!grown) break;
      t.items = grown;
      MenuItem& it = t.items[t.itemCount++];
      if (strlen(text) > static_cast<size_t>(kMenuItemMax))
        fprintf(stderr, "%s line %d: item text cut to %d characters\n", path, number, kMenuItemMax);
      text[kMenuItemMax] = '\0';
      CopyText(it.text, text);
      AppendText(it.text, " ");
      it.command = command;
      it.highlighted = 0;
      t.boxY1 = boxY1;
      FitDropDown(&t, it.text);
    } else if (strspn(keyword, " \t\r\n") < strlen(keyword)) {
      fprintf(stderr, "%s line %d: unknown keyword %s skipped\n", path, number, keyword);
    }
  }
  fclose(f);
  return 1;
}

// Paints all titles in normal colours; MenuBarTrack lights the one under the pointer afterwards.
void MenuBarDraw(MenuBarRecord* bar) {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(ColourScheme.menu_bkcolor);
  X11_Rectangle(3, 0, 0, bar->rightEnd, LineHeight - 1);
  X11_SetColor(ColourScheme.menu_fgcolor);
  for (int i = 0; i < bar->titleCount; ++i) {
    X11_MoveTo(bar->titles[i].barX0, TextBaseline);
    X11_OutText(bar->titles[i].text);
  }
  bar->drawn = 1;
}

void MenuTitleHighlight(MenuBarRecord* bar, int title, int on) {
  if (title < 0 || title >= bar->titleCount) return;
  bar->titles[title].highlighted = on ? 1 : 0;
  DrawTitle(bar, title);
}

void MenuItemHighlight(MenuBarRecord* bar, int item, int on) {
  if (bar->openIndex < 0) return;
  MenuTitle& t = bar->titles[bar->openIndex];
  if (item < 0 || item >= t.itemCount) return;
  t.items[item].highlighted = on ? 1 : 0;
  DrawItem(t, item);
}

// Only draws or restores. The caller sets openIndex after opening, and MenuItemHighlight does
// nothing until that is done.
void MenuDropDownShow(MenuBarRecord* bar, int title, int open) {
  if (title < 0 || title >= bar->titleCount) return;
  MenuTitle& t = bar->titles[title];
  if (open) {
    // Covers the shadow too, which reaches down to boxY1 + 4. The restore below must name the same
    // rectangle, so the box must not change while it is open.
    SaveScreenArea(&bar->savedScreen, t.boxX0, t.boxY0, t.boxX1 + 3, t.boxY1 + 4);
    X11_SetWriteMode(kWriteCopy);
    X11_SetColor(ColourScheme.msub_shadow);
    for (int d = 2; d <= 4; ++d) {
      X11_MoveTo(t.boxX0 + 7, t.boxY1 + d);
      X11_LineTo(t.boxX1, t.boxY1 + d);
    }
    for (int d = 0; d <= 2; ++d) {
      X11_MoveTo(t.boxX1 - d, t.boxY0 + 4);
      X11_LineTo(t.boxX1 - d, t.boxY1 + 4);
    }
    X11_SetColor(ColourScheme.msub_bkcolor);
    X11_Rectangle(3, t.boxX0 + 4, t.boxY0, t.boxX1 - 3, t.boxY1 + 1);
    X11_SetColor(ColourScheme.msub_shadow);
    X11_Rectangle(2, t.boxX0 + 4, t.boxY0, t.boxX1 - 2, t.boxY1 + 2);
    X11_SetColor(ColourScheme.msub_fgcolor);
    for (int i = 0; i < t.itemCount; ++i) {
      X11_MoveTo(t.boxX0 + ScreenInfo.charWidth, t.boxY0 + i * LineHeight + TextBaseline);
      X11_OutText(t.items[i].text);
    }
    MenuDropDownShown = 1;
  } else {
    RestoreScreenArea(&bar->savedScreen, t.boxX0, t.boxY0, t.boxX1 + 3, t.boxY1 + 4);
    MenuDropDownShown = 0;
  }
}

void MenuDropDownClose(MenuBarRecord* bar) {
  if (bar->openIndex >= 0 && bar->openIndex < bar->titleCount) {
    MenuTitle& t = bar->titles[bar->openIndex];
    // Cleared without drawing, because the restore wipes the items off the screen anyway.
    for (int i = 0; i < t.itemCount; ++i) t.items[i].highlighted = 0;
    MenuDropDownShow(bar, bar->openIndex, 0);
    t.pointerInside = 0;
  }
  bar->openIndex = -1;
}

void MenuBarFree(MenuBarRecord* bar) {
  // Closing needs the titles, so it comes before they are freed, and it draws, so it needs an open
  // display.
  if (bar->loaded && X11_IsOpen()) MenuDropDownClose(bar);
  bar->openIndex = -1;
  for (int i = 0; i < bar->titleCount; ++i) free(bar->titles[i].items);
  free(bar->titles);
  bar->titles = nullptr;
  bar->titleCount = 0;
  bar->loaded = 0;
  bar->drawn = 0;
}

// Returns -1 when the pointer is off the menu, -2 when it is on it without a choice, and otherwise
// the chosen item's command. The input loop tries the side menu and the viewport only after -1.
int MenuBarTrack(MenuBarRecord* bar, int x, int y, int press) {
  if (!bar->loaded) return -1;
  if (x >= 0 && x <= bar->rightEnd && y >= 0 && y < LineHeight) {
    // The input loop does not ask the side menu while the bar answers, so a lit entry there has to
    // be put out from here.
    UnhighlightSideMenu();
    if (!bar->drawn) MenuBarDraw(bar);
    int lit = -1;
    for (int i = 0; i < bar->titleCount; ++i) {
      MenuTitle& t = bar->titles[i];
      bool over = x >= t.barX0 && x <= t.barX1;
      if (over && lit < 0) {
        lit = i;
        if (!t.highlighted) MenuTitleHighlight(bar, i, 1);
      } else if (t.highlighted) {
        MenuTitleHighlight(bar, i, 0);
      }
    }
    if (bar->openIndex >= 0) {
      MenuTitle& open = bar->titles[bar->openIndex];
      if (open.pointerInside) {
        open.pointerInside = 0;
        UnlightItems(open, -1);
      }
    }
    if (press) {
      // Remembered because closing resets openIndex. A press on the title that was open therefore
      // only closes it, while a press on another title switches to that one.
      int was = bar->openIndex;
      MenuDropDownClose(bar);
      for (int i = 0; i < bar->titleCount; ++i)
        if (bar->titles[i].highlighted && i != was) {
          MenuDropDownShow(bar, i, 1);
          bar->openIndex = i;
          break;
        }
    }
    return -2;
  }
  // The bar shares its strip with the status line: once the pointer leaves, the strip is blanked
  // and the status line drawn, with -1 forcing its labels to be repainted.
  if (bar->drawn) {
    X11_SetWriteMode(kWriteCopy);
    X11_SetColor(ColourScheme.background);
    X11_Rectangle(3, 0, 0, bar->rightEnd, LineHeight - 1);
    for (int i = 0; i < bar->titleCount; ++i) bar->titles[i].highlighted = 0;
    bar->drawn = 0;
    ShownCoordMode = -1;
    DrawStatusLine();
  }
  if (bar->openIndex >= 0) {
    MenuTitle& t = bar->titles[bar->openIndex];
    int cw = ScreenInfo.charWidth;
    bool inside = x >= t.boxX0 + cw && x <= t.boxX1 - cw && y >= t.boxY0 && y <= t.boxY1;
    if (inside) {
      t.pointerInside = 1;
      // With LineHeight 16 and boxY0 16, y = 50 gives 34 / 16 = 2, the third item.
      int item = (y - t.boxY0) / LineHeight;
      if (item >= t.itemCount) item = t.itemCount - 1;
      UnlightItems(t, item);
      if (item >= 0 && !t.items[item].highlighted) MenuItemHighlight(bar, item, 1);
      if (press) {
        for (int i = 0; i < t.itemCount; ++i)
          if (t.items[i].highlighted) {
            int command = t.items[i].command;
            t.items[i].highlighted = 0;
            MenuDropDownClose(bar);
            return command;
          }
      }
      return -2;
    }
    // Leaving the box puts out the lit item but keeps the drop-down open; it takes a press or a
    // key to close it.
    if (t.pointerInside) {
      t.pointerInside = 0;
      for (int i = 0; i < t.itemCount; ++i)
        if (t.items[i].highlighted) {
          MenuItemHighlight(bar, i, 0);
          break;
        }
    }
  }
  return -1;
}

void ResetMenuBarState() {
  // Frees the titles before the assignment below overwrites the pointer to them.
  MenuBarFree(&MenuBar);
  MenuBar = MenuBarRecord();
  MenuDropDownShown = 0;
}
