// The dialog engine: the box and its elements, the run loop and the field editor.
#include "ui/dialog.h"

#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/picture.h"
#include "ui/screen.h"
#include "ui/startup.h"

namespace {

// The fallback of 8 keeps the divisor in RunDialog's mouse-to-cell division above zero when no
// font width has been set.
int Cw() {
  return ScreenInfo.charWidth > 0 ? ScreenInfo.charWidth : 8;
}
int Ch() {
  return LineHeight > 0 ? LineHeight : 15;
}

// One pointer read (the adapter takes the pending pointer events up to one button change).
void ReadPointer(Dialog* d) {
  X11_GetMouse(&d->mouseX, &d->mouseY, &d->mouseButtons);
}

// The wait of the polling loops when nothing changed: blocks until the next event; 1 when a
// close request of the window manager or a signal's exit request is pending. The loops leave
// on it as on Ctrl-C or Escape and leave it pending, so that the command loop acts on it (a
// dialog that took a close would make the user close the window twice).
int WaitForInput() {
  if (ExitOrClosePending()) return 1;
  X11_WaitEvent();
  return ExitOrClosePending();
}

// Appends one zeroed element and returns 1. At the limit or on a failed allocation it returns 0
// and leaves array and count as they were. The limit applies to each array separately. The block
// may move, so a pointer to an element is good only until the next element of that kind is added.
template <typename T>
int Grow(T** array, int* count) {
  if (*count >= kDialogElementLimit) return 0;
  // realloc of a null pointer allocates, so the first element needs no special case. The result
  // goes into a separate variable because the old block still belongs to the dialog when realloc
  // fails.
  T* grown = static_cast<T*>(realloc(*array, sizeof(T) * (*count + 1)));
  if (!grown) return 0;
  *array = grown;
  memset(&grown[*count], 0, sizeof(T));
  ++*count;
  return 1;
}

// ---- drawing primitives ----

void Fill(int colour, int x1, int y1, int x2, int y2) {
  X11_SetColor(colour);
  X11_Rectangle(3, x1, y1, x2, y2);
}

// The outline lies one pixel left of and above the cells. With 8 x 15 cells, col 2, row 1 and w 4
// give a frame from (15, 14) to (47, 29) and an inner fill from (16, 15) to (46, 28).
void ElementBox(int col, int row, int w, int lit) {
  int cw = Cw(), ch = Ch();
  X11_SetWriteMode(kWriteCopy);
  int x1 = col * cw - 1, y1 = row * ch - 1, x2 = (col + w) * cw - 1, y2 = (row + 1) * ch - 1;
  if (lit) {
    Fill(ColourScheme.dialog_fg, x1, y1, x2, y2);
  } else {
    X11_SetColor(ColourScheme.dialog_fg);
    X11_Rectangle(2, x1, y1, x2, y2);
    Fill(ColourScheme.dialog_bk, col * cw, row * ch, (col + w) * cw - 2, (row + 1) * ch - 2);
  }
}

void TextAt(int col, int row, int colour, const char* text) {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(colour);
  X11_MoveTo(col * Cw(), row * Ch() + TextBaseline);
  X11_OutText(text);
}

// x2 and y2 are inclusive cells, hence the + 1. The fill wipes whatever text the region held,
// which is how GraphText clears it.
void GraphFrame(const DialogGraph& g) {
  int cw = Cw(), ch = Ch();
  X11_SetWriteMode(kWriteCopy);
  int x1 = g.x1 * cw - 1, y1 = g.y1 * ch - 1, x2 = (g.x2 + 1) * cw - 1, y2 = (g.y2 + 1) * ch - 1;
  Fill(ColourScheme.view_bkcolor, x1, y1, x2, y2);
  X11_SetColor(ColourScheme.view_boarder);
  X11_Rectangle(2, x1, y1, x2, y2);
}

// The mark is drawn in XOR mode, so a second stroke over the first would erase it. Callers
// therefore repaint the box with ElementBox immediately before.
void CheckMark(const DialogCheck& c) {
  if (!c.checked) return;
  int cw = Cw(), ch = Ch();
  int px = c.col * cw, py = c.row * ch;
  X11_SetWriteMode(kWriteXor);
  X11_SetColor(ColourScheme.dialog_bk);
  X11_MoveTo(px + cw, py + ch / 2);
  X11_LineTo(px + cw + 5, py + ch - 4);
  X11_LineTo(px + 3 * cw - 2, py + 3);
  X11_SetWriteMode(kWriteCopy);
}

// RunDialog counts on a second call at the same position taking the pointer off the screen again.
void Arrow(int x, int y) { DrawArrowPointer(x, y, ColourScheme.dialog_bk); }

// XOR makes this a toggle: one call shows the frame, the next removes it. It must run exactly once
// for each change of a shape's lit flag, or frame and flag get out of step.
void ShapeFrame(const DialogShape& s) {
  int px = (s.col + 2) * Cw(), py = (s.row - 2) * Ch() - Ch() / 2;
  X11_SetWriteMode(kWriteXor);
  X11_SetColor(ColourScheme.dialog_bk);
  X11_Rectangle(2, px + 1, py - 2, px + 118, py + 73);
  X11_SetWriteMode(kWriteCopy);
}

void DrawShapePicture(const DialogShape& s) {
  if (!s.picture[0]) return;
  char path[kDirSize + kDialogFieldSize + 2];
  snprintf(path, sizeof path, "%s/%s", SupportDir, s.picture);
  int x, y;
  ShapePicturePosition(s.col, s.row, &x, &y);
  DrawPictureFile(path, x, y);
}

int TextWidth(const char* text) {
  return X11_GetTextExtent(text);
}

// The longest tail of text whose pixel width is below limit.
const char* FittingTail(const char* text, int limit) {
  // Characters are dropped from the front until the rest is narrower than limit. With 8-pixel
  // characters and a limit of 72, a text of 12 keeps its last 8 (64 pixels), since 9 would be
  // exactly 72. If nothing fits, the result is the empty string at the terminator.
  const char* p = text;
  while (*p && TextWidth(p) >= limit) ++p;
  return p;
}

void DrawInput(const DialogInput& in) {
  ElementBox(in.col, in.row, in.width, in.lit);
  TextAt(in.col + 1, in.row, in.lit ? ColourScheme.dialog_bk : ColourScheme.dialog_fg, in.text);
}

// The width is one cell per byte of the text. RunDialog's hit test uses the same strlen, so the
// drawn box and the clickable cells agree.
void DrawButton(const DialogButton& b) {
  ElementBox(b.col, b.row, static_cast<int>(strlen(b.text)), b.lit);
  TextAt(b.col, b.row, b.lit ? ColourScheme.dialog_bk : ColourScheme.dialog_fg, b.text);
}

// lit is a parameter and not a stored state, because the label follows EditInput and not the
// mouse.
void DrawTextBox(const DialogTextBox& t, int lit) {
  ElementBox(t.col, t.row, static_cast<int>(strlen(t.text)), lit);
  TextAt(t.col, t.row, lit ? ColourScheme.dialog_bk : ColourScheme.dialog_fg, t.text);
}

void DrawCheckBox(const DialogCheck& c) {
  ElementBox(c.col, c.row, 4, c.lit);
  CheckMark(c);
}

// With duplicate ids the first element added wins. The pointer leads into the dialog's array and
// must not be kept across another AddInput.
DialogInput* FindInput(Dialog* d, int id) {
  for (int i = 0; i < d->inputCount; ++i)
    if (d->inputs[i].id == id) return &d->inputs[i];
  return nullptr;
}

DialogCheck* FindCheck(Dialog* d, int id) {
  for (int i = 0; i < d->checkCount; ++i)
    if (d->checks[i].id == id) return &d->checks[i];
  return nullptr;
}

// 2 is kDialogNoCaption, which the element operations pass straight on to LoadDialog. Without a
// caption there is no box origin to add to the relative coordinates.
int NeedCaption(const Dialog* d) {
  return d->hasCaption ? 0 : 2;
}

// The visible part of an edit text: the whole text when it fits, else its tail.
void ShowEditText(const DialogInput& in, const char* text, int colour) {
  int cw = Cw(), ch = Ch();
  X11_SetWriteMode(kWriteCopy);
  // The fill stops inside the frame and removes the previous text, which may have been longer than
  // the new one.
  Fill(ColourScheme.dialog_bk, in.col * cw, in.row * ch, (in.col + in.width) * cw - 2,
       (in.row + 1) * ch - 2);
  TextAt(in.col + 1, in.row, colour, FittingTail(text, (in.width - 1) * cw));
}

}  // namespace

// ---- construction and closing ----

Dialog::Dialog() {
  editText[0] = '\0';
  buttons = nullptr;
  checks = nullptr;
  textBoxes = nullptr;
  inputs = nullptr;
  shapes = nullptr;
  graphs = nullptr;
  mouseButtons = 0;
  // RunDialog draws its first arrow at cursorX, cursorY, so these need a real pointer position
  // from the start.
  X11_GetMouse(&mouseX, &mouseY, &mouseButtons);
  cursorX = mouseX;
  cursorY = mouseY;
  left = top = right = bottom = 0;
  buttonDown = 0;
  hasCaption = 0;
  clicked = 0;
  textBoxCount = buttonCount = checkCount = inputCount = shapeCount = graphCount = 0;
  closed = 0;
}

Dialog::~Dialog() {
  CloseDialog(this);
}

// right and bottom are inclusive cells, so the far edge is the last pixel of that cell: at 8
// pixels per column, left 10 and right 40 give x from 80 to 327.
void DialogBoxPixels(const Dialog* d, int* x1, int* y1, int* x2, int* y2) {
  int cw = Cw(), ch = Ch();
  *x1 = d->left * cw;
  *y1 = d->top * ch;
  *x2 = d->right * cw + cw - 1;
  *y2 = d->bottom * ch + ch - 1;
}

// The picture starts two and a half rows above the shape's own row: with 8 x 15 cells, cell (5,
// 10) gives pixel (59, 113). ShapeFrame and the fit test in ui/dialog_file.cpp repeat this
// arithmetic and have to change along with it.
void ShapePicturePosition(int col, int row, int* x, int* y) {
  *x = (col + 2) * Cw() + 3;
  *y = (row - 2) * Ch() - Ch() / 2;
}

void CloseDialog(Dialog* d) {
  if (d->closed) return;
  d->closed = 1;
  // hasCaption is set only after the screen area was saved, so a dialog whose AddCaption failed
  // restores nothing.
  if (d->hasCaption) {
    int x1, y1, x2, y2;
    DialogBoxPixels(d, &x1, &y1, &x2, &y2);
    RestoreScreenArea(&d->savedScreen, x1, y1, x2, y2);
  }
  free(d->buttons);
  free(d->checks);
  free(d->textBoxes);
  free(d->inputs);
  free(d->shapes);
  free(d->graphs);
  // Null pointers and zero counts leave an empty dialog, in which later lookups by id find
  // nothing.
  d->buttons = nullptr;
  d->checks = nullptr;
  d->textBoxes = nullptr;
  d->inputs = nullptr;
  d->shapes = nullptr;
  d->graphs = nullptr;
  d->buttonCount = d->checkCount = d->textBoxCount = d->inputCount = d->shapeCount = d->graphCount =
      0;
  d->hasCaption = 0;
  if (!X11_IsOpen()) return;
  // The click that ended the dialog must not reach the command loop. Only the pointer is
  // read here, so only a pointer event ends the wait (a key pressed meanwhile stays queued).
  for (;;) {
    ReadPointer(d);
    // A pending exit ends the wait even while a button is still held.
    if (d->mouseButtons == 0 || ExitOrClosePending()) break;
    X11_WaitPointerEvent();
  }
}

// ---- the element operations ----

int AddCaption(Dialog* d, int width, int height) {
  // 4 is kDialogSecondCaption. Another caption would overwrite the saved screen and move the
  // origin that existing elements were placed by.
  if (d->hasCaption) return 4;
  // Example: 80 text columns and width 30 give 40 - 15 - 1 = 24, so the box covers columns 24 to
  // 54. A width close to the screen's can give -1, which is raised to 0 below.
  d->left = (ScreenInfo.textColumns + 1) / 2 - width / 2 - 1;
  d->top = (ScreenInfo.textRows + 1) / 2 - height / 2 - 1;
  if (d->left < 0) d->left = 0;
  if (d->top < 0) d->top = 0;
  d->right = d->left + width;
  d->bottom = d->top + height;
  int x1, y1, x2, y2;
  DialogBoxPixels(d, &x1, &y1, &x2, &y2);
  // The area has to be saved before the first pixel of the box is painted.
  if (!SaveScreenArea(&d->savedScreen, x1, y1, x2, y2)) return 3;
  X11_SetWriteMode(kWriteCopy);
  // The face ends 4 pixels short on the right and at the bottom; the two shadow strips fill that
  // margin, starting 4 pixels in from the top and left.
  Fill(ColourScheme.dialog_bk, x1, y1, x2 - 4, y2 - 4);
  X11_SetColor(ColourScheme.dialog_trim);
  X11_Rectangle(2, x1, y1, x2 - 4, y2 - 4);
  Fill(ColourScheme.dialog_shadow, x2 - 3, y1 + 4, x2, y2);
  Fill(ColourScheme.dialog_shadow, x1 + 4, y2 - 3, x2, y2);
  d->hasCaption = 1;
  return 0;
}

int AddGraph(Dialog* d, int x1, int y1, int x2, int y2, int id) {
  if (int r = NeedCaption(d)) return r;
  if (!Grow(&d->graphs, &d->graphCount)) return 3;
  DialogGraph& g = d->graphs[d->graphCount - 1];
  g = DialogGraph{x1 + d->left, y1 + d->top, x2 + d->left, y2 + d->top, id};
  GraphFrame(g);
  return 0;
}

int AddShape(Dialog* d, const char* text, const char* picture, int col, int row, int id) {
  if (int r = NeedCaption(d)) return r;
  if (!Grow(&d->shapes, &d->shapeCount)) return 3;
  DialogShape& s = d->shapes[d->shapeCount - 1];
  CopyText(s.text, text);
  CopyText(s.picture, picture);
  s.col = col + d->left;
  s.row = row + d->top;
  s.id = id;
  ElementBox(s.col, s.row, 2, 0);
  DrawShapePicture(s);
  TextAt(s.col + 3, s.row, ColourScheme.dialog_fg, s.text);
  return 0;
}

int AddTextBox(Dialog* d, const char* text, int col, int row, int id) {
  if (int r = NeedCaption(d)) return r;
  if (!Grow(&d->textBoxes, &d->textBoxCount)) return 3;
  DialogTextBox& t = d->textBoxes[d->textBoxCount - 1];
  CopyText(t.text, text);
  t.col = col + d->left;
  t.row = row + d->top;
  t.id = id;
  DrawTextBox(t, 0);
  return 0;
}

int AddInput(Dialog* d, int col, int row, int width, int id) {
  if (int r = NeedCaption(d)) return r;
  if (!Grow(&d->inputs, &d->inputCount)) return 3;
  DialogInput& in = d->inputs[d->inputCount - 1];
  in.col = col + d->left;
  in.row = row + d->top;
  in.width = width;
  in.id = id;
  // Grow has zeroed text and value, so the field appears blank until SetInputText fills it.
  DrawInput(in);
  return 0;
}

int AddCheck(Dialog* d, const char* text, int col, int row, int id) {
  if (int r = NeedCaption(d)) return r;
  if (!Grow(&d->checks, &d->checkCount)) return 3;
  DialogCheck& c = d->checks[d->checkCount - 1];
  c.col = col + d->left;
  c.row = row + d->top;
  c.id = id;
  DrawCheckBox(c);
  // The label is not stored. Hover redraws touch only the four cells of the box, so it never has
  // to be drawn again.
  TextAt(c.col + 5, c.row, ColourScheme.dialog_fg, text ? text : "");
  return 0;
}

int AddButton(Dialog* d, const char* text, int col, int row, int id) {
  if (int r = NeedCaption(d)) return r;
  if (!Grow(&d->buttons, &d->buttonCount)) return 3;
  DialogButton& b = d->buttons[d->buttonCount - 1];
  CopyText(b.text, text);
  b.col = col + d->left;
  b.row = row + d->top;
  b.id = id;
  DrawButton(b);
  return 0;
}

int AddText(Dialog* d, const char* text, int col, int row) {
  if (int r = NeedCaption(d)) return r;
  TextAt(col + d->left, row + d->top, ColourScheme.dialog_fg, text ? text : "");
  return 0;
}

// ---- fields and checks ----

void SetInputText(Dialog* d, int id, const char* text) {
  DialogInput* in = FindInput(d, id);
  if (!in) return;
  if (!text) text = "";
  CopyText(in->value, text);
  CopyText(in->text, text);
  // One cell is taken off because DrawInput starts the text one cell in. At width 10 and 8 pixels
  // per character the limit is 72, so 8 characters stay. Unlike ShowEditText, this keeps the
  // beginning of a long text.
  int limit = (in->width - 1) * Cw();
  size_t n = strlen(in->text);
  while (n > 0 && TextWidth(in->text) >= limit) in->text[--n] = '\0';
  DrawInput(*in);
}

void GetInputText(Dialog* d, int id, char* out, size_t size) {
  DialogInput* in = FindInput(d, id);
  if (!in || !out || size == 0) return;
  CopyText(out, size, in->value);
}

void SetCheck(Dialog* d, int id, int state) {
  DialogCheck* c = FindCheck(d, id);
  if (!c) return;
  c->checked = 0;
  // Repainting the box removes an old mark. Without it, setting a check that is already set would
  // XOR the mark away.
  ElementBox(c->col, c->row, 4, c->lit);
  c->checked = state ? 1 : 0;
  CheckMark(*c);
}

int GetCheck(Dialog* d, int id) {
  DialogCheck* c = FindCheck(d, id);
  return c ? c->checked : -1;
}

void GraphText(Dialog* d, int id, int col, int row, int colour, const char* text) {
  for (int i = 0; i < d->graphCount; ++i) {
    DialogGraph& g = d->graphs[i];
    if (g.id != id) continue;
    if (colour == -1) {
      GraphFrame(g);
      return;
    }
    if (row < 0 || row > g.y2 - g.y1 || col > g.x2 - g.x1 || !text) return;
    // Keep the text inside the region: a negative column drops leading characters, a long
    // text is cut at the right edge.
    const char* p = text;
    // Each dropped character moves the start one column right: "abcdef" at column -2 becomes
    // "cdef" at column 0.
    while (col < 0 && *p) {
      ++p;
      ++col;
    }
    char shown[kDialogFieldSize];
    CopyText(shown, p);
    // Pixels from the start column to the region's inclusive right edge: x1 = 2, x2 = 11 and col =
    // 3 leave 7 cells.
    int room = (g.x2 - g.x1 + 1 - col) * Cw();
    size_t n = strlen(shown);
    while (n > 0 && TextWidth(shown) > room) shown[--n] = '\0';
    X11_SetWriteMode(kWriteCopy);
    X11_SetColor(colour);
    X11_MoveTo((g.x1 + col) * Cw(), (g.y1 + row) * Ch());
    X11_OutText(shown);
    return;
  }
}

// ---- running ----

int RunDialog(Dialog* d, DialogResult* result) {
  result->id = 0;
  result->row = 0;
  result->text[0] = '\0';
  // From here to the last Arrow call the pointer is on the screen at cursorX, cursorY. Every way
  // out of the loop passes that call, so callers can draw between runs without an arrow in the
  // way.
  Arrow(d->cursorX, d->cursorY);
  ReadPointer(d);
  int lastButtons = d->mouseButtons;
  // A button still held from an earlier click counts as already down, so only a fresh press can
  // click.
  d->buttonDown = d->mouseButtons ? 1 : 0;
  int cw = Cw(), ch = Ch();
  bool done = false;
  // Takes the pointer off, draws, and puts it back, so that the arrow is never removed from a
  // background that changed under it.
  auto redraw = [&](auto&& draw) {
    Arrow(d->cursorX, d->cursorY);
    draw();
    Arrow(d->cursorX, d->cursorY);
  };
  while (!done) {
    if (ExitOrClosePending()) {
      result->id = -1;
      break;
    }
    bool changed = false;
    if (X11_BiosKeyboard(1)) {
      changed = true;
      int key = X11_BiosKeyboard(0);
      // Low byte 3 is Ctrl-C. Other keys are taken from the queue and dropped.
      if ((key & 0xFF) == 3) {
        result->id = -1;
        break;
      }
    }
    d->clicked = 0;
    ReadPointer(d);
    if (d->mouseX != d->cursorX || d->mouseY != d->cursorY || d->mouseButtons != lastButtons) {
      changed = true;
      Arrow(d->cursorX, d->cursorY);
      d->cursorX = d->mouseX;
      d->cursorY = d->mouseY;
      Arrow(d->cursorX, d->cursorY);
      // Only the change from no button to some button is a click; a second button pressed while
      // the first is held is not.
      if (d->mouseButtons && !d->buttonDown) {
        d->buttonDown = 1;
        d->clicked = 1;
      } else if (!d->mouseButtons && d->buttonDown) {
        d->buttonDown = 0;
      }
      int pressed = d->mouseButtons;
      lastButtons = d->mouseButtons;
      int col = d->mouseX / cw, row = d->mouseY / ch;
      if (d->clicked) {
        for (int i = 0; i < d->graphCount && !done; ++i) {
          DialogGraph& g = d->graphs[i];
          if (col >= g.x1 && col <= g.x2 && row >= g.y1 && row <= g.y2) {
            result->id = g.id;
            // A click three rows below the region's top reports 3 for the left button and -3 for
            // another; the top row reports 0 for both.
            result->row = (pressed & kButtonLeft) ? row - g.y1 : -(row - g.y1);
            done = true;
          }
        }
      }
      for (int i = 0; i < d->shapeCount && !done; ++i) {
        DialogShape& s = d->shapes[i];
        int over = row == s.row && col >= s.col && col < s.col + 2;
        if (over != s.lit) {
          s.lit = over;
          redraw([&] {
            ElementBox(s.col, s.row, 2, s.lit);
            ShapeFrame(s);
          });
        }
        if (over && d->clicked) {
          result->id = s.id;
          done = true;
        }
      }
      for (int i = 0; i < d->buttonCount && !done; ++i) {
        DialogButton& b = d->buttons[i];
        int over = row == b.row && col >= b.col && col < b.col + static_cast<int>(strlen(b.text));
        if (over != b.lit) {
          b.lit = over;
          redraw([&] { DrawButton(b); });
        }
        if (over && d->clicked) {
          result->id = b.id;
          done = true;
        }
      }
      for (int i = 0; i < d->checkCount && !done; ++i) {
        DialogCheck& c = d->checks[i];
        int over = row == c.row && col >= c.col && col < c.col + 4;
        if (over != c.lit) {
          c.lit = over;
          redraw([&] { DrawCheckBox(c); });
        }
        if (over && d->clicked) {
          result->id = c.id;
          done = true;
        }
      }
      for (int i = 0; i < d->inputCount && !done; ++i) {
        DialogInput& in = d->inputs[i];
        int over = row == in.row && col >= in.col && col < in.col + in.width;
        if (over != in.lit) {
          in.lit = over;
          redraw([&] { DrawInput(in); });
        }
        if (over && d->clicked) {
          result->id = in.id;
          CopyText(result->text, in.value);
          done = true;
        }
      }
    }
    // The loop blocks only after a pass that found nothing new, so queued keys and pointer changes
    // are worked off first.
    if (!done && !changed && WaitForInput()) {
      result->id = -1;
      break;
    }
  }
  Arrow(d->cursorX, d->cursorY);
  return 1;
}

int EditInput(Dialog* d, int id) {
  DialogInput* in = FindInput(d, id);
  if (!in) return 0;
  DialogTextBox* label = nullptr;
  for (int i = 0; i < d->textBoxCount; ++i)
    if (d->textBoxes[i].id == id) {
      label = &d->textBoxes[i];
      break;
    }
  if (label) DrawTextBox(*label, 1);
  ElementBox(in->col, in->row, in->width, 0);
  CopyText(d->editText, in->value);
  // The different colour shows that the stored text is still untouched and that the first
  // character typed will replace it.
  ShowEditText(*in, d->editText, ColourScheme.general_color);
  int cw = Cw();
  bool replace = true;
  int result = -1;
  ReadPointer(d);
  // The click that opened the edit may still be held and must not end it at once.
  int down = d->mouseButtons ? 1 : 0;
  while (result < 0) {
    if (ExitOrClosePending()) {
      result = 0;
      break;
    }
    bool changed = false;
    ReadPointer(d);
    if (d->mouseButtons && !down) {
      result = (d->mouseButtons & kButtonLeft) ? 1 : 0;
      break;
    }
    if ((d->mouseButtons != 0) != (down != 0)) changed = true;
    down = d->mouseButtons ? 1 : 0;
    if (X11_BiosKeyboard(1)) {
      changed = true;
      int word = X11_BiosKeyboard(0);
      int c = word & 0xFF;
      size_t n = strlen(d->editText);
      // A key without a character code, such as an arrow key, keeps the old text for further
      // typing.
      if (c == 0) {
        if (replace) ShowEditText(*in, d->editText, ColourScheme.dialog_fg);
        replace = false;
      } else if (c == 13) {
        result = 1;
      } else if (c == 27) {
        result = 0;
      } else if (c == 8) {
        if (n > 0) {
          d->editText[n - 1] = '\0';
          ShowEditText(*in, d->editText, ColourScheme.dialog_fg);
        }
      } else if (c < 32 || c == 127) {
        // other control characters have no place in a field
      } else {
        if (replace) {
          d->editText[0] = '\0';
          n = 0;
          replace = false;
        }
        // The width is tested before the character is added: at width 10 and 8 pixels per
        // character, 7 characters (56 < 64) admit an eighth, and 8 refuse a ninth. n < 250 keeps
        // the terminator inside editText.
        if (TextWidth(d->editText) < (in->width - 2) * cw && n < 250) {
          d->editText[n] = static_cast<char>(c);
          d->editText[n + 1] = '\0';
        }
        ShowEditText(*in, d->editText, ColourScheme.dialog_fg);
      }
    }
    if (result < 0 && !changed && WaitForInput()) result = 0;
  }
  if (label) DrawTextBox(*label, 0);
  // The field is left lit as if the pointer were on it; RunDialog corrects that once it sees the
  // pointer elsewhere. DrawInput shows the old text again, so a caller that accepts the edit
  // passes editText to SetInputText.
  in->lit = 1;
  DrawInput(*in);
  return result;
}
