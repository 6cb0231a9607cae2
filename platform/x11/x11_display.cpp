// The display half of the Xlib adapter: one fixed-size window, a backing pixmap that holds
// the whole picture (everything is drawn there first, then on the window, and read back
// from there), one GC that follows the DOS write mode and colour, a copy GC for repaints and
// image restores, one fixed-width font and 256 allocated colour cells.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/common/port_common.h"
#include "platform/x11.h"
#include "platform/x11/x11_port.h"

#if QVB_HAVE_XCB
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#endif

X11PortState Port = {};
volatile sig_atomic_t WakePipeRead = -1, WakePipeWrite = -1;

struct X11ImageHolder {
  XImage* image;
};

namespace {

const int kWriteFunction[4] = {GXor, GXand, GXcopy, GXxor};

Cursor BlankCursor(Display* d, Window w) {
  Pixmap bits = XCreatePixmap(d, w, 10, 10, 1);
  GC g = XCreateGC(d, bits, 0, nullptr);
  XFillRectangle(d, bits, g, 0, 0, 10, 10);
  XFreeGC(d, g);
  XColor black = {};
  black.flags = DoRed | DoGreen | DoBlue;
  Cursor c = XCreatePixmapCursor(d, bits, bits, &black, &black, 0, 0);
  XFreePixmap(d, bits);
  return c;
}

// Position of the lowest set bit and the width of a colour mask.
void MaskShape(unsigned long mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  if (!mask) return;
  while (!(mask & 1)) {
    mask >>= 1;
    ++*shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++*bits;
  }
}

// A component of a TrueColor pixel scaled to 0..65535.
long Component(unsigned long v, unsigned long mask) {
  int shift, bits;
  MaskShape(mask, &shift, &bits);
  if (!bits) return 0;
  unsigned long c = (v & mask) >> shift;
  return long(c * 65535 / ((1ul << bits) - 1));
}

// The colour index of an X pixel: the lowest entry that holds it, else (pixels drawn in XOR,
// OR or AND on a TrueColor screen) the entry of the nearest colour, else 0.
int IndexOfPixel(unsigned long v) {
  for (int i = 0; i < 256; ++i)
    if (Port.pixel[i] == v) return i;
  if (!Port.trueColour || !Port.paletteAllocated) return 0;
  long r = Component(v, Port.redMask), g = Component(v, Port.greenMask),
       b = Component(v, Port.blueMask);
  int best = 0;
  long long bestDist = -1;
  for (int i = 0; i < 256; ++i) {
    long long dr = r - Port.rgb[i][0], dg = g - Port.rgb[i][1], db = b - Port.rgb[i][2];
    long long dist = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  return best;
}

void OpenWakePipe() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  WakePipeRead = fds[0];
  WakePipeWrite = fds[1];
}

void DrainWakePipe() {
  char buf[64];
  while (WakePipeRead >= 0 && read(WakePipeRead, buf, sizeof buf) > 0) {
  }
}

}  // namespace

// ---- line batching -----------------------------------------------------------------------
// A redraw is hundreds of thousands of lines. Sent one by one to the pixmap and then the
// window, every line is a request of its own (Xlib merges consecutive lines only on one
// drawable). So lines of one GC state are queued and go to the pixmap as one request, and
// the window gets a copy of the touched area: the window holds what the pixmap holds
// wherever it is visible (Expose repaints copy from the pixmap), so the copy leaves on it
// the very pixels the lines would have drawn, in every write mode.

namespace {

constexpr int kMaxQueuedLines = 8192;
XSegment QueuedLines[kMaxQueuedLines];

// The queued lines go to the pixmap, and the window's lagging area grows by their box: a thin
// line never leaves the box of its end points (the box is clipped to the drawable when it is
// copied). Xlib keeps 16 bits of each coordinate, and the box follows what the server is sent.
void SendQueuedLines() {
  const int n = Port.lineCount;
  if (!n) return;
  XDrawSegments(Port.display, Port.pixmap, Port.gc, QueuedLines, n);
  Port.lineCount = 0;
  int lx = QueuedLines[0].x1, hx = lx, ly = QueuedLines[0].y1, hy = ly;
  for (int i = 0; i < n; ++i) {
    const XSegment& s = QueuedLines[i];
    lx = std::min(lx, std::min(int(s.x1), int(s.x2)));
    hx = std::max(hx, std::max(int(s.x1), int(s.x2)));
    ly = std::min(ly, std::min(int(s.y1), int(s.y2)));
    hy = std::max(hy, std::max(int(s.y1), int(s.y2)));
  }
  if (!Port.dirty) {
    Port.dirty = 1;
    Port.dirtyX1 = lx;
    Port.dirtyX2 = hx;
    Port.dirtyY1 = ly;
    Port.dirtyY2 = hy;
    return;
  }
  Port.dirtyX1 = std::min(Port.dirtyX1, lx);
  Port.dirtyX2 = std::max(Port.dirtyX2, hx);
  Port.dirtyY1 = std::min(Port.dirtyY1, ly);
  Port.dirtyY2 = std::max(Port.dirtyY2, hy);
}

inline void QueueLine(int x1, int y1, int x2, int y2) {
  if (Port.lineCount == kMaxQueuedLines) SendQueuedLines();
  XSegment& s = QueuedLines[Port.lineCount++];
  s.x1 = short(x1);
  s.y1 = short(y1);
  s.x2 = short(x2);
  s.y2 = short(y2);
}

}  // namespace

void X11PortFlushLines() {
  if (!Port.live) return;
  SendQueuedLines();
  if (!Port.dirty) return;
  Port.dirty = 0;
  const int x1 = std::max(Port.dirtyX1, 0), y1 = std::max(Port.dirtyY1, 0);
  const int x2 = std::min(Port.dirtyX2, Port.width - 1), y2 = std::min(Port.dirtyY2, Port.height - 1);
  if (x2 < x1 || y2 < y1) return;  // every line outside: nothing was drawn
  XCopyArea(Port.display, Port.pixmap, Port.window, Port.copyGc, x1, y1, unsigned(x2 - x1 + 1),
            unsigned(y2 - y1 + 1), x1, y1);
}

void X11PortSetLineBatching(int on) {
  X11PortFlushLines();
  Port.unbatched = on ? 0 : 1;
}

// ---- opening and closing -------------------------------------------------------------------

int X11_SetVideoMode(int mode) {
  if (Port.opened) return 1;
  Port.opened = 1;
  int w, h;
  VideoModeSize(mode, &w, &h);
  Port.width = w;
  Port.height = h;
  ResetMouseState(w, h);
  for (int i = 0; i < 256; ++i) Port.pixel[i] = static_cast<unsigned long>(i);

  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    fputs("Cannot connect to server\n", stderr);
    exit(1);
  }
  fcntl(ConnectionNumber(d), F_SETFD, FD_CLOEXEC);  // the ray tracer must not inherit it
  Port.display = d;
  Port.screen = DefaultScreen(d);
  Window root = RootWindow(d, Port.screen);
  int depth = DefaultDepth(d, Port.screen);
  unsigned long black = BlackPixel(d, Port.screen), white = WhitePixel(d, Port.screen);

  Port.window = XCreateSimpleWindow(d, root, 0, 0, w, h, 1, black, white);
  XStoreName(d, Port.window, "Quorvantelbrisamer");
  XClassHint cls = {const_cast<char*>("qvb"), const_cast<char*>("Qvb")};
  XSetClassHint(d, Port.window, &cls);

  Port.pixmap = XCreatePixmap(d, root, w, h, depth);
  XGCValues v = {};
  v.function = GXcopy;
  v.foreground = 1;
  v.background = 0;
  Port.gc = XCreateGC(d, Port.pixmap, GCFunction | GCForeground | GCBackground, &v);
  XGCValues c = {};
  c.function = GXcopy;
  c.plane_mask = AllPlanes;
  c.foreground = black;
  c.graphics_exposures = False;
  Port.copyGc = XCreateGC(d, Port.pixmap,
                          GCFunction | GCPlaneMask | GCForeground | GCGraphicsExposures, &c);
  // A new pixmap holds whatever the server had there: start from black.
  XFillRectangle(d, Port.pixmap, Port.copyGc, 0, 0, w, h);

  Port.font = XLoadQueryFont(d, "-misc-fixed-*-*-*-*-12-*-*-*-*-80-*-*");
  if (!Port.font) Port.font = XLoadQueryFont(d, "fixed");
  if (!Port.font) {
    fputs("Huh?  No font!  Bailing out\n", stderr);
    exit(1);
  }
  XSetFont(d, Port.gc, Port.font->fid);

  XSizeHints* hints = XAllocSizeHints();
  if (hints) {
    hints->flags = USSize | PMinSize | PMaxSize | PResizeInc;
    hints->width = hints->min_width = hints->max_width = w;
    hints->height = hints->min_height = hints->max_height = h;
    hints->width_inc = hints->height_inc = 0;
    XSetWMNormalHints(d, Port.window, hints);
    XFree(hints);
  }
  Port.colormap = DefaultColormap(d, Port.screen);
  Visual* vis = DefaultVisual(d, Port.screen);
  Port.trueColour = vis->c_class == TrueColor || vis->c_class == DirectColor;
  Port.redMask = vis->red_mask;
  Port.greenMask = vis->green_mask;
  Port.blueMask = vis->blue_mask;

  XSetWindowAttributes a = {};
  a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                 PointerMotionMask | ExposureMask;
  XChangeWindowAttributes(d, Port.window, CWEventMask, &a);

  Port.cursor = BlankCursor(d, Port.window);
  XDefineCursor(d, Port.window, Port.cursor);

  // The window manager's close button becomes a close request instead of a killed client.
  // Both atoms in one round trip.
  char* names[2] = {const_cast<char*>("WM_PROTOCOLS"), const_cast<char*>("WM_DELETE_WINDOW")};
  Atom atoms[2] = {};
  XInternAtoms(d, names, 2, False, atoms);
  Port.wmProtocols = atoms[0];
  Port.wmDeleteWindow = atoms[1];
  XSetWMProtocols(d, Port.window, &Port.wmDeleteWindow, 1);

  OpenWakePipe();
  XMapWindow(d, Port.window);
  XSync(d, False);
  Port.live = 1;
  atexit(X11_Shutdown);
  return 1;
}

void X11_Shutdown() {
  if (!Port.live) return;
  X11PortFlushLines();
  Port.live = 0;
  Display* d = Port.display;
  XFreeFont(d, Port.font);
  XFreeCursor(d, Port.cursor);
  XFreeGC(d, Port.gc);
  XFreeGC(d, Port.copyGc);
  XFreePixmap(d, Port.pixmap);
  XDestroyWindow(d, Port.window);
  XCloseDisplay(d);
  Port.display = nullptr;
  int r = WakePipeRead, w = WakePipeWrite;
  WakePipeWrite = -1;
  WakePipeRead = -1;
  if (w >= 0) close(w);
  if (r >= 0) close(r);
}

int X11_IsOpen() { return Port.live; }

int X11_KeepsTranscript() { return 0; }

unsigned long X11_WindowId() { return Port.live ? Port.window : 0; }

// ---- drawing --------------------------------------------------------------------------------

// The GC values last set: queued lines are drawn with them, so only a real change flushes.
namespace {
int GcFunction = GXcopy;
unsigned long GcForeground = 1;
}  // namespace

void X11_SetWriteMode(int mode) {
  if (!Port.live) return;
  int f = kWriteFunction[mode & 3];
  if (f != GcFunction) X11PortFlushLines();
  GcFunction = f;
  XSetFunction(Port.display, Port.gc, f);
}

void X11_SetColor(int index) {
  Port.colour = ColourIndex(index);
  if (!Port.live) return;
  unsigned long p = Port.pixel[Port.colour];
  if (p != GcForeground) X11PortFlushLines();
  GcForeground = p;
  XSetForeground(Port.display, Port.gc, p);
}

int X11_GetColor() { return Port.colour; }

int X11_SetBkColor(int index) {
  if (!Port.live) return 0;
  X11PortFlushLines();
  XSetBackground(Port.display, Port.gc, Port.pixel[ColourIndex(index)]);
  return 0;
}

void X11_SetPixel(int x, int y) {
  if (!Port.live) return;
  X11PortFlushLines();
  XDrawPoint(Port.display, Port.pixmap, Port.gc, x, y);
  XDrawPoint(Port.display, Port.window, Port.gc, x, y);
}

int X11_GetPixel(int x, int y) {
  if (!Port.live || x < 0 || y < 0 || x >= Port.width || y >= Port.height) return 0;
  X11PortFlushLines();
  XImage* img = XGetImage(Port.display, Port.pixmap, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long v = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return IndexOfPixel(v);
}

void X11_MoveTo(int x, int y) {
  Port.curX = x;
  Port.curY = y;
}

void X11_LineTo(int x, int y) {
  if (Port.live && !Port.unbatched) {
    QueueLine(Port.curX, Port.curY, x, y);
  } else if (Port.live) {
    XDrawLine(Port.display, Port.pixmap, Port.gc, Port.curX, Port.curY, x, y);
    XDrawLine(Port.display, Port.window, Port.gc, Port.curX, Port.curY, x, y);
  }
  Port.curX = x;
  Port.curY = y;
}

void X11_LinesTo(const int* xy, int n) {
  if (n <= 0) return;
  if (!Port.live || Port.unbatched) {
    for (int k = 0; k < n; ++k) X11_LineTo(xy[2 * k], xy[2 * k + 1]);
    return;
  }
  int x = Port.curX, y = Port.curY;
  for (int k = 0; k < n; ++k) {
    QueueLine(x, y, xy[2 * k], xy[2 * k + 1]);
    x = xy[2 * k];
    y = xy[2 * k + 1];
  }
  Port.curX = x;
  Port.curY = y;
}

void X11_Rectangle(int control, int x1, int y1, int x2, int y2) {
  if (!Port.live) return;
  X11PortFlushLines();
  // Corners in either order name the same rectangle (Xlib would take a negative size as huge).
  if (x2 < x1) {
    int t = x1;
    x1 = x2;
    x2 = t;
  }
  if (y2 < y1) {
    int t = y1;
    y1 = y2;
    y2 = t;
  }
  Display* d = Port.display;
  if (control == 3) {
    XSetFillStyle(d, Port.gc, FillSolid);
    unsigned w = unsigned(x2 - x1 + 1), h = unsigned(y2 - y1 + 1);
    XFillRectangle(d, Port.pixmap, Port.gc, x1, y1, w, h);
    XFillRectangle(d, Port.window, Port.gc, x1, y1, w, h);
  } else {
    unsigned w = unsigned(x2 - x1), h = unsigned(y2 - y1);
    XDrawRectangle(d, Port.pixmap, Port.gc, x1, y1, w, h);
    XDrawRectangle(d, Port.window, Port.gc, x1, y1, w, h);
  }
}

// ---- images ---------------------------------------------------------------------------------

X11ImageHolder* X11_AllocImage() { return new (std::nothrow) X11ImageHolder{nullptr}; }

void* X11_GetImage(int x1, int y1, int x2, int y2, X11ImageHolder* holder) {
  if (!Port.live || !holder) return nullptr;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > Port.width - 1) x2 = Port.width - 1;
  if (y2 > Port.height - 1) y2 = Port.height - 1;
  // Nothing left inside the window: Xlib would fail the request and end the program.
  if (x2 < x1 || y2 < y1) return nullptr;
  X11PortFlushLines();
  XImage* img = XGetImage(Port.display, Port.pixmap, x1, y1, unsigned(x2 - x1 + 1),
                          unsigned(y2 - y1 + 1), AllPlanes, ZPixmap);
  if (!img) return nullptr;
  if (holder->image) XDestroyImage(holder->image);
  holder->image = img;
  return img;
}

void X11_PutImage(int x, int y, X11ImageHolder* holder, int) {
  if (!Port.live || !holder || !holder->image) return;
  X11PortFlushLines();
  XImage* img = holder->image;
  unsigned w = unsigned(img->width), h = unsigned(img->height);
  XPutImage(Port.display, Port.pixmap, Port.copyGc, img, 0, 0, x, y, w, h);
  XPutImage(Port.display, Port.window, Port.copyGc, img, 0, 0, x, y, w, h);
}

void X11_FreeImage(X11ImageHolder* holder) {
  if (!holder) return;
  if (holder->image) XDestroyImage(holder->image);
  delete holder;
}

int16_t* X11_GetVideoConfig(int16_t* buffer) {
  buffer[0] = static_cast<int16_t>(Port.opened ? Port.width : 640);
  buffer[1] = static_cast<int16_t>(Port.opened ? Port.height : 480);
  buffer[2] = 256;
  return buffer;
}

// ---- text -----------------------------------------------------------------------------------

int X11_GetTextExtent(const char* text) {
  if (!text) return 0;
  int n = int(strlen(text));
  if (!Port.live) return 8 * n;
  return XTextWidth(Port.font, text, n);
}

void X11_OutText(const char* text) {
  if (!Port.live || !text) return;
  X11PortFlushLines();
  int n = int(strlen(text));
  int base = Port.curY + Port.font->ascent;
  XDrawString(Port.display, Port.pixmap, Port.gc, Port.curX, base, text, n);
  XDrawString(Port.display, Port.window, Port.gc, Port.curX, base, text, n);
}

// ---- palette --------------------------------------------------------------------------------

namespace {

// Each entry's colour in a cell of the colormap (Port.rgb holds what is asked), one
// XAllocColor after the other: a round trip each. A refused entry keeps its old pixel.
void AllocateColoursOneByOne(Display* d) {
  for (int i = 0; i < 256; ++i) {
    XColor c = {};
    c.red = Port.rgb[i][0];
    c.green = Port.rgb[i][1];
    c.blue = Port.rgb[i][2];
    c.flags = DoRed | DoGreen | DoBlue;
    Port.allocated[i] = XAllocColor(d, Port.colormap, &c) != 0;
    if (Port.allocated[i]) Port.pixel[i] = c.pixel;
  }
}

// The same 256 requests in the same order, all sent before the first reply is awaited: the
// table costs one round trip instead of 256 (at start-up that wait was most of the time to
// the first prompt). A refused entry (the colormap full) comes back as an error in its
// place and stays unallocated, as XAllocColor leaves it. False where Xlib has no XCB side.
bool AllocateColoursTogether(Display* d) {
#if QVB_HAVE_XCB
  xcb_connection_t* x = XGetXCBConnection(d);
  if (!x) return false;
  xcb_alloc_color_cookie_t cookie[256];
  for (int i = 0; i < 256; ++i)
    cookie[i] = xcb_alloc_color(x, xcb_colormap_t(Port.colormap), Port.rgb[i][0], Port.rgb[i][1],
                                Port.rgb[i][2]);
  for (int i = 0; i < 256; ++i) {
    xcb_generic_error_t* error = nullptr;
    xcb_alloc_color_reply_t* reply = xcb_alloc_color_reply(x, cookie[i], &error);
    Port.allocated[i] = reply != nullptr;
    if (reply) Port.pixel[i] = reply->pixel;
    free(reply);
    free(error);
  }
  return true;
#else
  (void)d;
  return false;
#endif
}

}  // namespace

void X11PortSetColoursOneByOne(int on) {
  Port.coloursOneByOne = on ? 1 : 0;
}

int X11_RemapAllPalette(const long colours[256]) {
  if (!Port.live) return 0;
  X11PortFlushLines();
  Display* d = Port.display;
  if (Port.paletteAllocated) {
    // Only the cells that were allocated: freeing a failed entry would be a protocol error.
    unsigned long cells[256];
    int n = 0;
    for (int i = 0; i < 256; ++i)
      if (Port.allocated[i]) cells[n++] = Port.pixel[i];
    if (n) XFreeColors(d, Port.colormap, cells, n, 0);
  }
  Port.paletteAllocated = 1;
  for (int i = 0; i < 256; ++i)
    PaletteComponents(colours[i], &Port.rgb[i][0], &Port.rgb[i][1], &Port.rgb[i][2]);
  if (Port.coloursOneByOne || !AllocateColoursTogether(d)) AllocateColoursOneByOne(d);
  GcForeground = Port.pixel[Port.colour];
  XSetForeground(d, Port.gc, GcForeground);
  return 0;
}

// ---- waiting --------------------------------------------------------------------------------

void X11PortHandleClient(const XEvent& ev) {
  if (ev.xclient.message_type == Port.wmProtocols && ev.xclient.format == 32 &&
      Atom(ev.xclient.data.l[0]) == Port.wmDeleteWindow)
    Port.closePending = 1;
}

namespace {

// An XCheckIfEvent predicate that takes nothing: it notes whether a pointer event is queued.
Bool NotePointerEvent(Display*, XEvent* ev, XPointer found) {
  if (ev->type == ButtonPress || ev->type == ButtonRelease || ev->type == MotionNotify ||
      ev->type == Expose)
    *reinterpret_cast<bool*>(found) = true;
  return False;
}

}  // namespace

int X11PortWait(bool pointerOnly) {
  if (!Port.live) return kWaitClosed;
  X11PortFlushLines();
  Display* d = Port.display;
  for (;;) {
    if (Port.closePending) return kWaitClose;
    if (pointerOnly) {
      // Keys (and whatever else) stay queued for the loops that read them; the socket is
      // then polled for what arrives next.
      XEvent ev;
      while (XCheckTypedWindowEvent(d, Port.window, ClientMessage, &ev)) X11PortHandleClient(ev);
      if (Port.closePending) return kWaitClose;
      bool found = false;
      XCheckIfEvent(d, &ev, NotePointerEvent, reinterpret_cast<XPointer>(&found));
      if (found) return kWaitInput;
    }
    while (!pointerOnly && XPending(d) > 0) {
      XEvent ev;
      XPeekEvent(d, &ev);
      switch (ev.type) {
        case KeyPress:
        case KeyRelease:
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case Expose:
          return kWaitInput;
        default:
          break;
      }
      // An event no service takes (keyboard mapping, no-expose, client message, ...) would
      // stay at the head of the queue and make every wait return at once.
      XNextEvent(d, &ev);
      if (ev.type == MappingNotify)
        XRefreshKeyboardMapping(&ev.xmapping);
      else if (ev.type == ClientMessage)
        X11PortHandleClient(ev);
      if (Port.closePending) return kWaitClose;
    }
    struct pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {WakePipeRead, POLLIN, 0}};
    int n = poll(fds, WakePipeRead >= 0 ? 2 : 1, -1);
    if (n < 0 && errno != EINTR) return kWaitSignal;
    if (WakePipeRead >= 0 && (fds[1].revents & POLLIN)) {
      DrainWakePipe();
      return kWaitSignal;
    }
  }
}

void X11_WaitEvent() { X11PortWait(); }

void X11_WakeFromSignal() {
  int saved = errno;
  int fd = WakePipeWrite;
  if (fd >= 0) {
    ssize_t r = write(fd, "w", 1);
    (void)r;
  }
  errno = saved;
}

namespace {

// Takes the client messages queued for the window (a close request among them).
void TakeClientMessages() {
  if (!Port.live) return;
  X11PortFlushLines();
  XEvent ev;
  while (XCheckTypedWindowEvent(Port.display, Port.window, ClientMessage, &ev))
    X11PortHandleClient(ev);
}

}  // namespace

int X11_ClosePending() {
  TakeClientMessages();
  return Port.closePending ? 1 : 0;
}

int X11_TakeCloseRequest() {
  TakeClientMessages();
  if (!Port.closePending) return 0;
  Port.closePending = 0;
  return 1;
}
