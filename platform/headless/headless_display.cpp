// The display calls over an in-memory frame buffer of 8-bit colour indices: the DOS write
// modes act on the indices, lines and outlines follow Xlib's zero-width rules (both end points,
// no pixel twice), text is drawn as a fixed 8-pixel-wide pattern and recorded.
#include <cstring>
#include <new>

#include "platform/common/port_common.h"
#include "platform/headless/headless_state.h"
#include "platform/x11.h"

HeadlessState Headless = {};

struct X11ImageHolder {
  int width, height;
  std::vector<unsigned char> pixels;
};

namespace {

const int kCharWidth = 8;  // the real program's font: 8 pixels wide, ascent 11

void Plot(int x, int y) {
  HeadlessState& h = Headless;
  if (x < 0 || y < 0 || x >= h.width || y >= h.height) return;
  unsigned char& p = h.frame[size_t(y) * size_t(h.width) + size_t(x)];
  unsigned char c = static_cast<unsigned char>(h.colour);
  switch (h.writeMode) {
    case kWriteOr: p = static_cast<unsigned char>(p | c); break;
    case kWriteAnd: p = static_cast<unsigned char>(p & c); break;
    case kWriteXor: p = static_cast<unsigned char>(p ^ c); break;
    default: p = c; break;
  }
}

// One character cell: a stem and a pattern that depends on the character, inside the 8 x 13
// pixels the real font's ascent and descent cover.
void DrawGlyph(int x0, int y0, unsigned char ch) {
  if (ch == ' ' || ch == 0) return;
  unsigned bits = ch * 2654435761u;
  for (int r = 2; r <= 10; ++r) {
    Plot(x0 + 1, y0 + r);
    for (int c = 2; c <= 6; ++c)
      if ((bits >> ((r * 5 + c) % 32)) & 1) Plot(x0 + c, y0 + r);
  }
}

void Order(int* a, int* b) {
  if (*b < *a) {
    int t = *a;
    *a = *b;
    *b = t;
  }
}

}  // namespace

// ---- test control ---------------------------------------------------------------------------

void HeadlessReset() {
  Headless.opened = Headless.live = 0;
  Headless.width = Headless.height = 0;
  Headless.frame.clear();
  memset(Headless.palette, 0, sizeof Headless.palette);
  Headless.writeMode = kWriteCopy;
  Headless.colour = 0;
  Headless.curX = Headless.curY = 0;
  Headless.queue.clear();
  Headless.textLog.clear();
  Headless.transcriptOff = 0;
  Headless.idleHook = nullptr;
  Headless.closePending = 0;
  Headless.emptyWaits = 0;
  Headless.pushed = 0;
  Headless.takenAtWait = -1;
  Headless.stalledWaits = Headless.stallRun = 0;
  Headless.woken = 0;
  Headless.beeps = 0;
  BiosShiftState = 0;
  ResetMouseState(640, 480);
}

int HeadlessWidth() { return Headless.width; }
int HeadlessHeight() { return Headless.height; }

int HeadlessPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= Headless.width || y >= Headless.height) return -1;
  return Headless.frame[size_t(y) * size_t(Headless.width) + size_t(x)];
}

const std::vector<unsigned char>& HeadlessFrame() { return Headless.frame; }
const long* HeadlessPalette() { return Headless.palette; }
const std::vector<HeadlessText>& HeadlessTextLog() { return Headless.textLog; }
void HeadlessClearTextLog() { Headless.textLog.clear(); }
void HeadlessKeepTranscript(int keep) { Headless.transcriptOff = !keep; }
int HeadlessBeeps() { return Headless.beeps; }

// ---- opening and closing -------------------------------------------------------------------

int X11_SetVideoMode(int mode) {
  if (Headless.opened) return 1;
  Headless.opened = Headless.live = 1;
  VideoModeSize(mode, &Headless.width, &Headless.height);
  Headless.frame.assign(size_t(Headless.width) * size_t(Headless.height), 0);
  ResetMouseState(Headless.width, Headless.height);
  return 1;
}

void X11_Shutdown() { Headless.live = 0; }
int X11_IsOpen() { return Headless.live; }

int X11_KeepsTranscript() { return !Headless.transcriptOff; }
unsigned long X11_WindowId() { return 0; }

// ---- drawing --------------------------------------------------------------------------------

void X11_SetWriteMode(int mode) { Headless.writeMode = mode & 3; }
void X11_SetColor(int index) { Headless.colour = ColourIndex(index); }
int X11_GetColor() { return Headless.colour; }
int X11_SetBkColor(int) { return 0; }

void X11_SetPixel(int x, int y) {
  if (Headless.live) Plot(x, y);
}

int X11_GetPixel(int x, int y) {
  if (!Headless.live) return 0;
  int p = HeadlessPixel(x, y);
  return p < 0 ? 0 : p;
}

void X11_MoveTo(int x, int y) {
  Headless.curX = x;
  Headless.curY = y;
}

void X11_LineTo(int x, int y) {
  if (Headless.live) ZeroWidthLine(Headless.curX, Headless.curY, x, y, Plot);
  Headless.curX = x;
  Headless.curY = y;
}

void X11_LinesTo(const int* xy, int n) {
  for (int k = 0; k < n; ++k) X11_LineTo(xy[2 * k], xy[2 * k + 1]);
}

void X11_Rectangle(int control, int x1, int y1, int x2, int y2) {
  if (!Headless.live) return;
  Order(&x1, &x2);
  Order(&y1, &y2);
  // Loops run over the part inside the buffer only; Plot drops the rest.
  int lx = x1 < 0 ? 0 : x1, hx = x2 > Headless.width - 1 ? Headless.width - 1 : x2;
  int ly = y1 < 0 ? 0 : y1, hy = y2 > Headless.height - 1 ? Headless.height - 1 : y2;
  if (control == 3) {
    // Row by row: the frame buffer stands in for the screen of every test and fuzz input,
    // and the console scrolls a band of it for each line.
    if (hx < lx || hy < ly) return;
    const unsigned char c = static_cast<unsigned char>(Headless.colour);
    const size_t n = size_t(hx - lx + 1);
    for (int y = ly; y <= hy; ++y) {
      unsigned char* row = Headless.frame.data() + size_t(y) * size_t(Headless.width) + size_t(lx);
      switch (Headless.writeMode) {
        case kWriteOr: for (size_t i = 0; i < n; ++i) row[i] |= c; break;
        case kWriteAnd: for (size_t i = 0; i < n; ++i) row[i] &= c; break;
        case kWriteXor: for (size_t i = 0; i < n; ++i) row[i] ^= c; break;
        default: memset(row, c, n); break;
      }
    }
    return;
  }
  // The outline x1..x2, y1..y2, every pixel once (so XOR twice restores).
  for (int x = lx; x <= hx; ++x) {
    Plot(x, y1);
    if (y2 != y1) Plot(x, y2);
  }
  for (int y = (y1 + 1 > ly ? y1 + 1 : ly); y <= (y2 - 1 < hy ? y2 - 1 : hy); ++y) {
    Plot(x1, y);
    if (x2 != x1) Plot(x2, y);
  }
}

// ---- images ---------------------------------------------------------------------------------

X11ImageHolder* X11_AllocImage() { return new (std::nothrow) X11ImageHolder{0, 0, {}}; }

void* X11_GetImage(int x1, int y1, int x2, int y2, X11ImageHolder* holder) {
  if (!Headless.live || !holder) return nullptr;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > Headless.width - 1) x2 = Headless.width - 1;
  if (y2 > Headless.height - 1) y2 = Headless.height - 1;
  if (x2 < x1 || y2 < y1) return nullptr;
  holder->width = x2 - x1 + 1;
  holder->height = y2 - y1 + 1;
  // Row by row onto the end: no zero fill of an area that is copied over at once.
  holder->pixels.clear();
  holder->pixels.reserve(size_t(holder->width) * size_t(holder->height));
  for (int y = 0; y < holder->height; ++y) {
    const auto row = Headless.frame.begin() +
                     std::ptrdiff_t(size_t(y1 + y) * size_t(Headless.width) + size_t(x1));
    holder->pixels.insert(holder->pixels.end(), row, row + holder->width);
  }
  return holder->pixels.data();
}

void X11_PutImage(int x, int y, X11ImageHolder* holder, int) {
  if (!Headless.live || !holder) return;
  // The columns of the image that land inside the buffer, copied row by row.
  const int c0 = x < 0 ? -x : 0;
  const int c1 = x + holder->width > Headless.width ? Headless.width - x : holder->width;
  if (c1 <= c0) return;
  for (int r = 0; r < holder->height; ++r) {
    int ty = y + r;
    if (ty < 0 || ty >= Headless.height) continue;
    memcpy(Headless.frame.data() + size_t(ty) * size_t(Headless.width) + size_t(x + c0),
           holder->pixels.data() + size_t(r) * size_t(holder->width) + size_t(c0),
           size_t(c1 - c0));
  }
}

void X11_FreeImage(X11ImageHolder* holder) { delete holder; }

int16_t* X11_GetVideoConfig(int16_t* buffer) {
  buffer[0] = static_cast<int16_t>(Headless.opened ? Headless.width : 640);
  buffer[1] = static_cast<int16_t>(Headless.opened ? Headless.height : 480);
  buffer[2] = 256;
  return buffer;
}

// ---- text and palette -----------------------------------------------------------------------

int X11_GetTextExtent(const char* text) { return text ? kCharWidth * int(strlen(text)) : 0; }

void X11_OutText(const char* text) {
  if (!Headless.live || !text) return;
  Headless.textLog.push_back({Headless.curX, Headless.curY, Headless.colour, text});
  for (size_t i = 0; text[i]; ++i)
    DrawGlyph(Headless.curX + kCharWidth * int(i), Headless.curY,
              static_cast<unsigned char>(text[i]));
}

int X11_RemapAllPalette(const long colours[256]) {
  if (Headless.live) memcpy(Headless.palette, colours, sizeof Headless.palette);
  return 0;
}
