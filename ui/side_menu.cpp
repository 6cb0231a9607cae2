// The side menu: pages of the side-menu file shown in the panel at the right.
#include "ui/side_menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "platform/x11.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/definition.h"
#include "ui/menu_bar.h"
#include "ui/prompt.h"
#include "ui/screen.h"

// SideMenuRowCount is the highest row index, not the number of rows: loops run from 0 up to and
// including it. Row 0 is fixed, and a page fills rows 1 to SideMenuRowCount - 1.
SideMenuItem SideMenuRows[kSideMenuRowLimit];
int SideMenuRowCount = 0;
int SideMenuPage = 0;
int SideMenuOpen = 0;

namespace {

constexpr int kErrorTextSize = 64;

// The file stays open between pages, because ShowSideMenu reads it again for each page change.
// MenuBuffer is its stdio buffer and must outlive the stream.
FILE* MenuFile = nullptr;
char MenuBuffer[4096];
int ErrorFlag = 0;
char ErrorText[kErrorTextSize] = "";
int PanelX = 0;       // left x of the panel
int PanelBottom = 0;  // last y of the panel

// The error stays set until ClearSideMenuError or ResetSideMenuState; a later successful load does
// not clear it.
void SetError(const char* text) {
  ErrorFlag = 1;
  CopyText(ErrorText, text);
}

// A reset row is blank text. SPACE and TEXT items rely on this, since neither sets a type of its
// own.
void ResetRow(int r) {
  SideMenuItem& it = SideMenuRows[r];
  it.type = kSideText;
  it.value = 0;
  it.highlighted = 0;
  it.label[0] = '\0';
  it.text[0] = '\0';
}

// This row does not come from the menu file. Pressing it returns command 1 and also leads back to
// the main page.
void FixedRowZero() {
  SideMenuItem& it = SideMenuRows[0];
  it.type = kSideCommand;
  it.value = 1;
  it.highlighted = 0;
  CopyText(it.label, " QVB v2.1c");
  it.text[0] = '\0';
}

// Reads one line of at most 253 characters into line (with its newline). 0 at the end of the
// file. A longer line is read to its end and handed back empty (it takes no row).
int ReadMenuLine(char* line, int size) {
  if (!fgets(line, size, MenuFile)) return 0;
  size_t n = strlen(line);
  // A missing newline at the end of the file is just an unfinished last line and is kept.
  // Otherwise the rest of the line is read away, so that it is not taken for a new item.
  if (n > 0 && line[n - 1] != '\n' && !feof(MenuFile)) {
    int c;
    while ((c = fgetc(MenuFile)) != EOF && c != '\n') {
    }
    fprintf(stderr, "side menu: a line longer than 253 characters was skipped\n");
    line[0] = '\0';
  }
  return 1;
}

// A missing argument becomes an empty string. Parsing uses a buffer of full line size because
// ParseDefinitionLine is given no size; the copy then respects the size of out.
void Argument(char* out, size_t size, const char* line, int n) {
  char part[kDefinitionLineSize];
  if (!ParseDefinitionLine(part, line, n)) part[0] = '\0';
  CopyText(out, size, part);
}

}  // namespace

void DrawSideMenuItem(int row, int highlighted) {
  if (row < 0 || row > SideMenuRowCount) return;
  SideMenuItem& it = SideMenuRows[row];
  int top = row * LineHeight;
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(highlighted ? ColourScheme.side_selectbk : ColourScheme.background);
  X11_Rectangle(3, PanelX, top, ScreenInfo.maxX, top + LineHeight - 1);
  X11_SetColor(highlighted ? ColourScheme.side_selectfg : ColourScheme.foreground);
  X11_MoveTo(PanelX, top + TextBaseline);
  X11_OutText(it.label);
  // The flag records what is on screen. SideMenuHit and UnhighlightSideMenu use it to redraw only
  // the rows that change.
  it.highlighted = highlighted ? 1 : 0;
}

void DrawSideMenuText(int row) {
  if (row < 0 || row > SideMenuRowCount) return;
  SideMenuItem& it = SideMenuRows[row];
  int top = row * LineHeight;
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(ColourScheme.background);
  X11_Rectangle(3, PanelX, top, ScreenInfo.maxX, top + LineHeight - 1);
  X11_SetColor(ColourScheme.foreground);
  X11_MoveTo(PanelX, top + TextBaseline);
  X11_OutText(it.label);
}

// Page 0 stands for no page shown, so the next ShowSideMenu does not mistake its page for the
// current one.
void CloseSideMenu() {
  if (MenuFile) fclose(MenuFile);
  MenuFile = nullptr;
  SideMenuOpen = 0;
  SideMenuPage = 0;
}

int LoadSideMenu(const char* name) {
  PanelX = ScreenInfo.sidePanelX + 2;
  PanelBottom = InputLineY - 1;
  // With a screen 480 pixels high and lines of 16, this is 30 - 3 = 27. LineHeight must already be
  // set. The limits below keep the highest index inside SideMenuRows and at least 1.
  SideMenuRowCount = (ScreenInfo.maxY + 1) / LineHeight - 3;
  if (SideMenuRowCount > kSideMenuRowLimit - 1) SideMenuRowCount = kSideMenuRowLimit - 1;
  if (SideMenuRowCount < 1) SideMenuRowCount = 1;
  CloseSideMenu();
  char path[kDirSize + kMenuNameSize + 2];
  snprintf(path, sizeof path, "%s/%s", SupportDir, name ? name : "");
  MenuFile = fopen(path, "r");
  if (!MenuFile) {
    SetError("Can't load SIDEMENU");
    return 0;
  }
  // The buffer has to be set before the first read from the stream.
  setvbuf(MenuFile, MenuBuffer, _IOFBF, sizeof MenuBuffer);
  SideMenuOpen = 1;
  SideMenuPage = 0;
  if (!ShowSideMenu(kMainPage)) {
    // A file without the main page counts as a failed load, so it is closed again and the menu
    // stays shut.
    CloseSideMenu();
    SetError("Main Menu <1000> is not present!");
    return 0;
  }
  return 1;
}

int SideMenuError() {
  return ErrorFlag;
}
void GetSideMenuErrorText(char* out) {
  // The caller's buffer must have room for kErrorTextSize characters.
  CopyText(out, kErrorTextSize, ErrorText);
}
void ClearSideMenuError() {
  ErrorFlag = 0;
  ErrorText[0] = '\0';
}

int ShowSideMenu(int page) {
  if (!SideMenuOpen || !MenuFile) return 0;
  // The page already shown is not read or drawn again, so its highlighting stays as it is.
  if (page == SideMenuPage) return 1;
  SideMenuPage = page;
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(ColourScheme.background);
  X11_Rectangle(3, PanelX, 0, ScreenInfo.maxX, PanelBottom);
  // The old rows are wiped first, so rows the new page does not fill neither show nor react to
  // anything from the previous one.
  for (int r = 0; r <= SideMenuRowCount; ++r) ResetRow(r);
  FixedRowZero();
  DrawSideMenuItem(0, 0);

  // Pages are found by scanning from the top of the file. Lines are ignored until the SIDEMENU
  // line with the wanted number, and the next SIDEMENU line or a full panel ends the page.
  rewind(MenuFile);
  char line[kDefinitionLineSize];
  char keyword[kDefinitionLineSize];
  char number[kDefinitionLineSize];
  int row = 1;
  bool inside = false, found = false;
  while (row < SideMenuRowCount && ReadMenuLine(line, sizeof line)) {
    // Lines without a keyword are passed over, including the empty ones ReadMenuLine returns for
    // overlong lines.
    if (!ParseDefinitionLine(keyword, line, 0)) continue;
    if (SameString(keyword, "SIDEMENU")) {
      if (inside) break;
      if (ParseDefinitionLine(number, line, 1) && atoi(number) == page) {
        inside = true;
        found = true;
      }
      continue;
    }
    if (!inside) continue;
    SideMenuItem& it = SideMenuRows[row];
    char first[kDefinitionLineSize];
    bool hasFirst = ParseDefinitionLine(first, line, 1) != 0;
    if (SameString(keyword, "SPACE")) {
      ++row;
    } else if (!hasFirst) {
      continue;  // an item line without its first argument takes no row
    } else if (SameString(keyword, "COMMAND")) {
      CopyText(it.label, first);
      char name[kDefinitionLineSize];
      Argument(name, sizeof name, line, 2);
      it.type = kSideCommand;
      it.value = CommandNumber(name);
      DrawSideMenuItem(row, 0);
      ++row;
    } else if (SameString(keyword, "TEXT")) {
      CopyText(it.label, first);
      DrawSideMenuText(row);
      ++row;
    } else if (SameString(keyword, "MENU")) {
      CopyText(it.label, first);
      // A missing page number is read as 0.
      Argument(number, sizeof number, line, 2);
      it.type = kSideMenu;
      it.value = atoi(number);
      DrawSideMenuItem(row, 0);
      ++row;
    } else if (SameString(keyword, "STRING") || SameString(keyword, "NUMBER") ||
               SameString(keyword, "KEYWORD")) {
      CopyText(it.label, first);
      Argument(it.text, sizeof it.text, line, 2);
      it.type = SameString(keyword, "STRING")   ? kSideString
                : SameString(keyword, "NUMBER") ? kSideNumber
                                                : kSideKeyword;
      DrawSideMenuItem(row, 0);
      ++row;
    }
  }
  // When the page is not in the file, the panel is left with row 0 alone.
  return found ? 1 : 0;
}

void UnhighlightSideMenu() {
  for (int r = 0; r <= SideMenuRowCount; ++r)
    if (SideMenuRows[r].highlighted) DrawSideMenuItem(r, 0);
}

// Called for pointer moves as well as presses. Returns -10 when the pointer is not over an open
// menu, -9 when nothing is left to do, a command number, or -2, -3 or -4 when a string, number or
// keyword has been placed in InputText.
int SideMenuHit(int x, int y, int press) {
  if (!SideMenuOpen) return -10;
  if (x < PanelX || x > ScreenInfo.maxX || y > PanelBottom || y < 0) {
    UnhighlightSideMenu();
    return -10;
  }
  MenuDropDownClose(&MenuBar);
  // With lines of 16 pixels, y = 50 falls in row 3. Space below the last row counts as that row.
  int row = LineHeight > 0 ? y / LineHeight : 0;
  if (row > SideMenuRowCount) row = SideMenuRowCount;
  if (row < 0) row = 0;
  for (int r = 0; r <= SideMenuRowCount; ++r)
    if (r != row && SideMenuRows[r].highlighted) DrawSideMenuItem(r, 0);
  SideMenuItem& it = SideMenuRows[row];
  if (it.type != kSideText && !it.highlighted) DrawSideMenuItem(row, 1);
  if (!press) return -9;
  switch (it.type) {
    case kSideCommand: {
      DrawSideMenuItem(row, 0);
      // Read before the page changes, because ShowSideMenu rewrites the rows that it refers to.
      int value = it.value;
      if (row == 0) {
        ShowSideMenu(kMainPage);
        // The pointer is still over the row, so it is highlighted again after the page change.
        DrawSideMenuItem(0, 1);
      }
      return value;
    }
    case kSideMenu:
      DrawSideMenuItem(row, 0);
      ShowSideMenu(it.value);
      // The row under the pointer now belongs to the new page, and text rows are not highlighted.
      if (SideMenuRows[row].type != kSideText) DrawSideMenuItem(row, 1);
      return -9;
    case kSideString:
    case kSideNumber:
    case kSideKeyword: {
      DrawSideMenuItem(row, 0);
      CopyText(InputText, it.text);
      // InputLength is measured on InputText after the copy, so the two agree.
      InputLength = static_cast<int>(strlen(InputText));
      return it.type == kSideString ? -2 : it.type == kSideNumber ? -3 : -4;
    }
    default:
      return -9;
  }
}

// Closing comes first so the stream is not lost; the rows then return to their default values and
// the error is cleared.
void ResetSideMenuState() {
  CloseSideMenu();
  for (SideMenuItem& it : SideMenuRows) it = SideMenuItem();
  SideMenuRowCount = 0;
  ErrorFlag = 0;
  ErrorText[0] = '\0';
  PanelX = PanelBottom = 0;
}
