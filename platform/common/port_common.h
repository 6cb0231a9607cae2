// What the Xlib adapter and the headless adapter share: the video-mode table, the mouse
// driver's state and its clamping, the key-word table, the palette conversion and the
// reaping of finished children. Only platform/ and its tests include this header.
#pragma once

#include <string>

// Width and height of a video mode: 18, 256, 257 give 640 x 480, 258 and 259 800 x 600,
// 260 and 261 1024 x 768. Any other mode number gives 640 x 480 (the first row) instead of
// reading past the table.
void VideoModeSize(int mode, int* width, int* height);

// A colour index as the adapters keep it: the low byte, so it always names a table entry.
inline int ColourIndex(int index) { return index & 0xFF; }

// The mouse driver's state (one per program).
struct MouseState {
  int x, y;        // position in window pixels, inside the limits
  int buttons;     // kButtonLeft | kButtonMiddle | kButtonRight
  int xmin, ymin;  // x stays in xmin..xmax-1, y in ymin..ymax-1
  int xmax, ymax;
  int ratioX, ratioY;  // stored, read by nobody
};
extern MouseState PortMouse;

// Centre position, no buttons, limits the whole window, ratios 1 and 1.
void ResetMouseState(int width, int height);
// Keeps the stored position inside the limits.
void ClampMouse();
// The stored position and buttons, as X11_GetMouse hands them out.
void ReadMouseState(int* x, int* y, int* buttons);
// The stored position becomes (x, y), held inside the limits.
void PlaceMouse(int x, int y);
// Sets (down) or clears the button bits of bit.
void SetMouseButton(int bit, bool down);
// Bit of an X pointer button 1..3; 0 for the others (the wheel).
int ButtonBit(unsigned xButton);

// X keysym values the key-word table names (protocol constants).
enum : unsigned {
  kKeysymBackSpace = 0xff08,
  kKeysymInsert = 0xff63,
  kKeysymDelete = 0xffff,
  kKeysymF1 = 0xffbe,
  kKeysymF12 = 0xffc9,
};

// The DOS key word of a key press: F1..F12, Insert, Delete and BackSpace by their keysym;
// any other key its first translated character as a signed byte (so 128..255 come out
// negative); a key with no character 0.
int KeyWordFor(unsigned keysym, const char* bytes, int count);

// The 16-bit X colour components of a palette entry 0x00BBGGRR of 6-bit values (c << 10).
void PaletteComponents(long entry, unsigned short* red, unsigned short* green,
                       unsigned short* blue);

// Reaps at most one finished child process without waiting; returns its pid or 0.
int ReapOneChild();

// The directory, name and extension parts of a path, unbounded (the rules of X11_SplitPath).
void SplitPathParts(const char* path, std::string* dir, std::string* fname, std::string* ext);

// The pixels of a zero-width line from (x1, y1) to (x2, y2), both end points included, each
// once, chosen as the X server's frame-buffer code chooses them (Bresenham, with its rule for
// the points that lie exactly half-way between two pixels). plot(x, y) is called per pixel.
enum : int { kZeroLineBias = 0 };
template <class Plot>
void ZeroWidthLine(int x1, int y1, int x2, int y2, Plot plot) {
  int adx = x2 - x1, ady = y2 - y1, sx = 1, sy = 1, octant = 0;
  if (adx < 0) {
    adx = -adx;
    sx = -1;
    octant |= 4;
  }
  if (ady < 0) {
    ady = -ady;
    sy = -1;
    octant |= 2;
  }
  bool xMajor = adx > ady;
  int len = xMajor ? adx : ady;
  int minor = xMajor ? ady : adx;
  if (!xMajor) octant |= 1;
  int e1 = 2 * minor, e2 = e1 - 2 * len, e = e1 - len;
  e -= (kZeroLineBias >> octant) & 1;
  int x = x1, y = y1;
  for (int i = 0; i <= len; ++i) {
    plot(x, y);
    if (e >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      e += e2;
    } else {
      e += e1;
    }
    if (xMajor)
      x += sx;
    else
      y += sy;
  }
}
