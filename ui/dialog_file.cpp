// The dialog-file reader: one element per line, added and drawn as it is read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/definition.h"
#include "ui/dialog.h"
#include "ui/picture.h"
#include "ui/screen.h"

namespace {

struct Reader {
  const char* path;
  const char* name;  // the file name without its directory, for messages
  int line;
  int width, height;  // of the caption, in cells
};

void Note(const Reader& r, const char* what) {
  fprintf(stderr, "%s line %d: %s\n", r.path, r.line, what);
}

// A refusal that ends the loading: said on the console as well, on a line of its own, so the
// caller's "Can't find ..." message that follows it has its reason in front of it.
void Refuse(const Reader& r, const char* what) {
  Note(r, what);
  CmdPrintf("\n%s line %d: %s\n", r.name, r.line, what);
}

// Argument n as a decimal integer (text that is no number reads as 0); 0 when it is missing.
int Number(const char* line, int n, int* out) {
  char part[kDefinitionLineSize];
  if (!ParseDefinitionLine(part, line, n)) return 0;
  *out = atoi(part);
  return 1;
}

// Argument n as a text of at most size - 1 characters; a longer one is cut, with a note.
int Label(const Reader& r, const char* line, int n, char* out, size_t size) {
  char part[kDefinitionLineSize];
  if (!ParseDefinitionLine(part, line, n)) return 0;
  if (!CopyText(out, size, part)) Note(r, "text too long, cut");
  return 1;
}

// Whether cells col..col+w-1 on row lie inside the box (relative cells; its rows run from 0
// to height inclusive): the frames of an element reach one pixel left and above its cells,
// and the box keeps 4 pixels of shadow.
bool CellsFit(const Reader& r, int col, int row, int w, int framed) {
  int minCol = framed ? 1 : 0, minRow = framed ? 1 : 0;
  return col >= minCol && row >= minRow && w >= 0 && col + w <= r.width && row <= r.height;
}

bool ShapeFits(const Reader& r, int col, int row) {
  if (!CellsFit(r, col, row, 2, 1)) return false;
  int cw = ScreenInfo.charWidth, ch = LineHeight;
  int px = (col + 2) * cw, py = (row - 2) * ch - ch / 2;
  int boxW = r.width * cw + cw - 1 - 4, boxH = r.height * ch + ch - 1 - 4;
  return px + 1 >= 0 && py - 2 >= 0 && px + 118 <= boxW && py + 73 <= boxH;
}

int TextCells(const char* text) {
  return static_cast<int>(strlen(text));
}

}  // namespace

int LoadDialog(Dialog* d, const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return kDialogNoFile;
  Reader r{path, strrchr(path, '/') ? strrchr(path, '/') + 1 : path, 0, 0, 0};
  char line[kDefinitionLineSize];
  char keyword[kDefinitionLineSize];
  int result = kDialogLoaded;
  int elements = 0;
  while (result == kDialogLoaded && fgets(line, sizeof line, f)) {
    ++r.line;
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] != '\n' && !feof(f)) {
      int c;
      while ((c = fgetc(f)) != EOF && c != '\n') {
      }
      Note(r, "line longer than 253 characters, skipped");
      continue;
    }
    if (!ParseDefinitionLine(keyword, line, 0)) continue;
    // Only SHAPE, TEXTBOX and BUTTON store their text (in 40-byte fields); TEXT and CHECK
    // draw theirs whole.
    char text[kDialogFieldSize], picture[kDialogFieldSize];
    int a = 0, b = 0, c = 0, e = 0, id = 0;
    bool known = true, complete = true;
    if (SameString(keyword, "CAPTION")) {
      complete = Number(line, 1, &a) && Number(line, 2, &b);
      if (complete) {
        if (a < 1 || b < 1) {
          Refuse(r, "CAPTION needs a width and a height of at least 1");
          result = kDialogNoMemory;
          break;
        }
        // A box larger than the screen cannot be shown, and its pixel corners would not
        // even fit in an int.
        if (a > ScreenInfo.textColumns || b > ScreenInfo.textRows) {
          Refuse(r, "CAPTION larger than the screen");
          result = kDialogNoMemory;
          break;
        }
        result = AddCaption(d, a, b);
        if (result == kDialogSecondCaption) Refuse(r, "a second CAPTION");
        if (result == kDialogNoMemory) Refuse(r, "the screen under the box could not be saved");
        if (result == kDialogLoaded) {
          r.width = a;
          r.height = b;
        }
      }
    } else if (SameString(keyword, "GRAPH") || SameString(keyword, "SHAPE") ||
               SameString(keyword, "TEXT") || SameString(keyword, "TEXTBOX") ||
               SameString(keyword, "INPUT") || SameString(keyword, "CHECK") ||
               SameString(keyword, "BUTTON")) {
      bool fits = true;
      if (SameString(keyword, "GRAPH")) {
        complete = Number(line, 1, &a) && Number(line, 2, &b) && Number(line, 3, &c) &&
                   Number(line, 4, &e) && Number(line, 5, &id);
        fits = a >= 1 && b >= 1 && c >= a && e >= b && c + 1 <= r.width && e <= r.height;
        if (complete && (fits || !d->hasCaption)) result = AddGraph(d, a, b, c, e, id);
      } else if (SameString(keyword, "SHAPE")) {
        complete = Label(r, line, 1, text, kDialogLabelSize) &&
                   ParseDefinitionLine(picture, sizeof picture, line, 2) && Number(line, 3, &a) &&
                   Number(line, 4, &b) && Number(line, 5, &id);
        fits = ShapeFits(r, a, b) && CellsFit(r, a + 3, b, TextCells(text), 0);
        if (complete && !IsPlainPictureName(picture)) {
          Note(r, "a picture must be a plain file name of the support directory; none is drawn");
          picture[0] = '\0';
        }
        if (complete && (fits || !d->hasCaption)) result = AddShape(d, text, picture, a, b, id);
      } else if (SameString(keyword, "TEXT")) {
        complete =
            Label(r, line, 1, text, sizeof text) && Number(line, 2, &a) && Number(line, 3, &b);
        fits = CellsFit(r, a, b, TextCells(text), 0);
        if (complete && (fits || !d->hasCaption)) result = AddText(d, text, a, b);
      } else if (SameString(keyword, "TEXTBOX") || SameString(keyword, "BUTTON")) {
        complete = Label(r, line, 1, text, kDialogLabelSize) && Number(line, 2, &a) &&
                   Number(line, 3, &b) && Number(line, 4, &id);
        fits = CellsFit(r, a, b, TextCells(text), 1);
        if (complete && (fits || !d->hasCaption))
          result = SameString(keyword, "BUTTON") ? AddButton(d, text, a, b, id)
                                                 : AddTextBox(d, text, a, b, id);
      } else if (SameString(keyword, "INPUT")) {
        complete = Number(line, 1, &a) && Number(line, 2, &b) && Number(line, 3, &c) &&
                   Number(line, 4, &id);
        fits = c >= 2 && CellsFit(r, a, b, c, 1);
        if (complete && (fits || !d->hasCaption)) result = AddInput(d, a, b, c, id);
      } else {  // CHECK
        complete = Label(r, line, 1, text, sizeof text) && Number(line, 2, &a) &&
                   Number(line, 3, &b) && Number(line, 4, &id);
        fits = CellsFit(r, a, b, 4, 1) && CellsFit(r, a + 5, b, TextCells(text), 0);
        if (complete && (fits || !d->hasCaption)) result = AddCheck(d, text, a, b, id);
      }
      if (complete && result == kDialogNoCaption) Refuse(r, "an element before CAPTION");
      if (complete && d->hasCaption && !fits)
        Note(r, "the element does not fit in the box, skipped");
      if (complete && result == kDialogLoaded && fits && ++elements > kDialogElementLimit) {
        Refuse(r, "too many elements");
        result = kDialogNoMemory;
      } else if (complete && result == kDialogNoMemory) {
        Refuse(r, "out of memory");
      }
    } else {
      known = false;
      if (strspn(keyword, " \t\r\n") < strlen(keyword)) Note(r, "unknown keyword, skipped");
    }
    if (known && !complete) Note(r, "an argument is missing, skipped");
  }
  fclose(f);
  return result;
}

int LoadSupportDialog(Dialog* d, const char* name) {
  char path[kDirSize + 16];
  snprintf(path, sizeof path, "%s/%s", SupportDir, name);
  if (LoadDialog(d, path) == kDialogLoaded) return 1;
  CmdPrintf("Can't find %s, or Out of Memory!", name);
  return 0;
}
