// The Xlib adapter's program-wide state, shared by its display half (x11_display.cpp) and
// its keyboard and mouse half (x11_input.cpp). Nothing outside platform/x11 includes it.
#pragma once

#include <X11/Xlib.h>

#include <csignal>

struct X11PortState {
  Display* display;
  int screen;
  Window window;
  Pixmap pixmap;
  GC gc;      // follows the write mode, the colour and the background
  GC copyGc;  // GXcopy, all planes, no graphics exposures: Expose repaints and PutImage
  Colormap colormap;
  XFontStruct* font;
  Cursor cursor;
  unsigned long pixel[256];  // X pixel of each colour index
  bool allocated[256];       // the cell of the entry was allocated (and is freed again)
  int colour;                // colour index last given to X11_SetColor
  int curX, curY;            // current position
  int width, height;
  int opened;    // 1 once X11_SetVideoMode ran (it never opens twice)
  int live;      // 1 while the display is open: every call is a no-op otherwise
  int paletteAllocated;
  Atom wmProtocols, wmDeleteWindow;
  int closePending;  // the window manager asked to close the window
  // TrueColor decoding for pixels that no table entry holds (drawn in XOR, OR or AND).
  int trueColour;
  unsigned long redMask, greenMask, blueMask;
  unsigned short rgb[256][3];  // the colour asked for each index
  // Lines queued for the pixmap (sent as one request) and the pixmap area drawn since the
  // window last showed it; see X11PortFlushLines.
  int lineCount;
  int dirty;  // 1 while the window lags the pixmap inside dirtyX1..dirtyY2
  int dirtyX1, dirtyY1, dirtyX2, dirtyY2;
  int unbatched;  // 1 sends every line at once to both drawables (the plain road)
  int coloursOneByOne;  // 1 allocates the palette with one XAllocColor per entry
};
extern X11PortState Port;

// The read end and the write end of the signal self-pipe (-1 while closed).
extern volatile sig_atomic_t WakePipeRead, WakePipeWrite;

// Sends the queued lines to the pixmap and copies the area they touched to the window, so
// both hold exactly what drawing every line on both would have left. Called before anything
// that reads pixels, changes the line GC, draws otherwise, or lets events (an Expose repaint)
// or a peer see the screen: every wait, poll and pointer warp.
void X11PortFlushLines();
// Line batching on (the default) or off; for the tests and benchmarks that compare the two.
void X11PortSetLineBatching(int on);
// The palette's colours allocated one request and reply at a time (on) or all requests sent
// before the replies are read (the default); for the test that compares the two.
void X11PortSetColoursOneByOne(int on);

// The reason a wait ended.
enum : int { kWaitInput = 1, kWaitSignal = 2, kWaitClose = 3, kWaitClosed = 0 };
// Blocks until an input event is queued (and leaves it queued), a signal byte arrived in the
// self-pipe (taken) or a close request is pending; drains events nobody takes.
// pointerOnly: only pointer events (buttons, motion, exposure) queued anywhere end the wait.
int X11PortWait(bool pointerOnly = false);
// Takes a queued WM_DELETE_WINDOW message into closePending; ignores other client messages.
void X11PortHandleClient(const XEvent& ev);
