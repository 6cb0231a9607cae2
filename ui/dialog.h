// The dialog engine: every dialog of the program is a box drawn over the screen from a dialog
// file (support directory, "<name>.dlg") and run by one mouse-driven loop. Positions and sizes
// are character cells (ScreenInfo charWidth x LineHeight), relative to the box in the file:
//
//     CAPTION(width, height)            // the box, centred; first and only once
//     TEXT("Title", col, row)           // static text
//     TEXTBOX("Name", col, row, id)     // framed label, lit while INPUT id is edited
//     INPUT(col, row, width, id)        // edit field
//     CHECK("Visible", col, row, id)    // 4-cell check box, text at col + 5
//     BUTTON("  OK  ", col, row, id)    // push button as wide as its text
//     GRAPH(x1, y1, x2, y2, id)         // list region; a click reports id and the row
//     SHAPE("", "pcube.shp", col, row, id)  // picture button: 2-cell box and a picture
//
// The engine only reports which id was clicked; the ids mean what the dialog's caller says.
// By convention id 1 is OK and -1 (also Ctrl-C) cancels.
//
//     Dialog d;
//     if (!LoadSupportDialog(&d, "x.dlg")) return 0;
//     DialogResult r;
//     do RunDialog(&d, &r); while (r.id != 1 && r.id != -1);
#pragma once

#include <cstddef>

#include "ui/screen_save.h"

constexpr int kDialogLabelSize = 40;  // texts of SHAPE, TEXTBOX and BUTTON: 39 characters
constexpr int kDialogFieldSize = 256;
constexpr int kDialogElementLimit = 400;  // elements of one dialog (a guard against junk files)

struct DialogButton {
  char text[kDialogLabelSize];
  int col, row;
  int lit;
  int id;
};

struct DialogCheck {
  int col, row;
  int checked;
  int lit;
  int id;
};

struct DialogTextBox {
  char text[kDialogLabelSize];
  int col, row;
  int id;
};

// text is what the field shows (cut to fit its width); value is the whole text the caller
// stored, which GetInputText, RunDialog and an unchanged edit hand back.
struct DialogInput {
  char text[kDialogFieldSize];
  char value[kDialogFieldSize];
  int col, row;
  int width;
  int lit;
  int id;
};

struct DialogShape {
  char text[kDialogLabelSize];
  char picture[kDialogFieldSize];
  int col, row;
  int lit;
  int id;
};

struct DialogGraph {
  int x1, y1, x2, y2;  // absolute cells, inclusive
  int id;
};

struct DialogResult {
  int id = 0;                        // the clicked element's id, -1 for Ctrl-C
  char text[kDialogFieldSize] = {};  // a clicked INPUT's text
  int row = 0;                       // a clicked GRAPH's row offset (negative: not the left button)
};

struct Dialog {
  Dialog();
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  char editText[kDialogFieldSize];  // the text accepted by the last EditInput
  DialogButton* buttons;
  DialogCheck* checks;
  DialogTextBox* textBoxes;
  DialogInput* inputs;
  DialogShape* shapes;
  DialogGraph* graphs;
  ScreenSave savedScreen;
  int mouseButtons;
  int mouseX, mouseY;
  int cursorX, cursorY;
  int left, top, right, bottom;  // the box in cells
  int buttonDown;
  int hasCaption;
  int clicked;
  int textBoxCount, buttonCount, checkCount, inputCount, shapeCount, graphCount;
  int closed;
};

// LoadDialog results.
enum : int {
  kDialogLoaded = 0,
  kDialogNoFile = 1,
  kDialogNoCaption = 2,
  kDialogNoMemory = 3,
  kDialogSecondCaption = 4,
};

// Reads the dialog file and adds and draws each element as its line is read; stops at the
// first non-zero result. Lines with an unknown keyword or a missing argument are skipped;
// texts over 39 characters are cut, elements that leave the box are skipped (each with a
// note on standard error).
int LoadDialog(Dialog* d, const char* path);
// LoadDialog of the support file name (in SupportDir): 1 loaded; else 0, with "Can't find
// <name>, or Out of Memory!" on the console.
int LoadSupportDialog(Dialog* d, const char* name);

// The element operations (coordinates relative to the box).
int AddCaption(Dialog* d, int width, int height);                 // 0, 3 (screen not saved) or 4
int AddGraph(Dialog* d, int x1, int y1, int x2, int y2, int id);  // 0, 2 without caption, 3
int AddShape(Dialog* d, const char* text, const char* picture, int col, int row, int id);
int AddTextBox(Dialog* d, const char* text, int col, int row, int id);
int AddInput(Dialog* d, int col, int row, int width, int id);
int AddCheck(Dialog* d, const char* text, int col, int row, int id);
int AddButton(Dialog* d, const char* text, int col, int row, int id);
int AddText(Dialog* d, const char* text, int col, int row);  // 0, or 2 without caption

// Runs until an element is clicked or Ctrl-C is pressed; always 1; the answer is in result.
int RunDialog(Dialog* d, DialogResult* result);
// Keyboard editing of INPUT id: 1 accepted (the text is in d->editText), 0 abandoned or no
// such INPUT. The field itself is not changed.
int EditInput(Dialog* d, int id);
void SetInputText(Dialog* d, int id, const char* text);
// Copies INPUT id's stored text into out[size] (nothing when the id is unknown).
void GetInputText(Dialog* d, int id, char* out, size_t size);
template <size_t N>
inline void GetInputText(Dialog* d, int id, char (&out)[N]) {
  GetInputText(d, id, out, N);
}
void SetCheck(Dialog* d, int id, int state);
int GetCheck(Dialog* d, int id);  // -1 when no CHECK has that id
// Writes into GRAPH id at (col, row) of the region; colour -1 clears the region instead.
void GraphText(Dialog* d, int id, int col, int row, int colour, const char* text);
// Closes the box: restores the screen under it, frees the elements, waits for the buttons to
// be released. The destructor calls it; harmless twice.
void CloseDialog(Dialog* d);

// The pixel rectangle of the box (after AddCaption).
void DialogBoxPixels(const Dialog* d, int* x1, int* y1, int* x2, int* y2);
// Where the picture of a SHAPE at absolute cell (col, row) is drawn (its top-left pixel).
void ShapePicturePosition(int col, int row, int* x, int* y);
