// The keyboard and mouse half of the Xlib adapter: the BIOS keyboard service and the mouse
// driver over the window's event queue. Each call takes only the event types it answers for
// and leaves the others queued; the pointer poll also repaints exposed areas from the
// backing pixmap and reaps one finished child.
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include "platform/common/port_common.h"
#include "platform/x11.h"
#include "platform/x11/x11_port.h"

namespace {

const long kKeyMask = KeyPressMask | KeyReleaseMask;
const long kPointerMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ExposureMask;

Bool IsKeyEvent(Display*, XEvent* ev, XPointer) {
  return ev->type == KeyPress || ev->type == KeyRelease;
}

// Translates a key event: its keysym (for the current modifiers) and key word.
int Translate(XEvent* ev, int* word) {
  char bytes[8];
  KeySym sym = NoSymbol;
  int n = XLookupString(&ev->xkey, bytes, sizeof bytes, &sym, nullptr);
  *word = KeyWordFor(unsigned(sym), bytes, n);
  return int(sym);
}

// Looks at the first queued key event: a modifier updates the shift state and a release is
// dropped (both consumed, answer 0); a press of another key is put back and answers 1.
int PeekKey() {
  XEvent ev;
  if (!XCheckWindowEvent(Port.display, Port.window, kKeyMask, &ev)) return 0;
  int word;
  int sym = Translate(&ev, &word);
  if (X11_IsModifierKey(sym)) {
    X11_UpdateShiftState(sym, ev.type == KeyPress);
    return 0;
  }
  if (ev.type != KeyPress) return 0;
  XPutBackEvent(Port.display, &ev);
  return 1;
}

// Waits for and takes the next press of a non-modifier key.
int ReadKey() {
  for (;;) {
    XEvent ev;
    if (!XCheckWindowEvent(Port.display, Port.window, kKeyMask, &ev)) {
      // Block (not spin) until a key event is queued; other events stay queued.
      XPeekIfEvent(Port.display, &ev, IsKeyEvent, nullptr);
      continue;
    }
    int word;
    int sym = Translate(&ev, &word);
    if (X11_IsModifierKey(sym)) {
      X11_UpdateShiftState(sym, ev.type == KeyPress);
      continue;
    }
    if (ev.type == KeyPress) return word;
  }
}

}  // namespace

int X11_BiosKeyboard(int service) {
  if (!Port.live) return service == 2 ? BiosShiftState : 0;
  X11PortFlushLines();
  switch (service) {
    case 0: return ReadKey();
    case 1: return PeekKey();
    case 2:
      PeekKey();
      return BiosShiftState;
    default: return 0;
  }
}

namespace {

Bool IsBreakKey(Display*, XEvent* ev, XPointer arg) {
  return ev->type == KeyPress && ev->xkey.keycode == *reinterpret_cast<KeyCode*>(arg) &&
         (ev->xkey.state & ControlMask);
}

}  // namespace

int X11_TakeBreakKey() {
  if (!Port.live) return 0;
  X11PortFlushLines();
  Display* d = Port.display;
  // The key code is looked up here: the predicate must not talk to the server.
  KeyCode c = XKeysymToKeycode(d, XK_c);
  if (!c) return 0;
  XEvent ev;
  return XCheckIfEvent(d, &ev, IsBreakKey, reinterpret_cast<XPointer>(&c)) ? 1 : 0;
}

void X11_PumpMouseEvents() {
  ReapOneChild();
  if (!Port.live) return;
  X11PortFlushLines();
  Display* d = Port.display;
  XEvent ev;
  while (XCheckWindowEvent(d, Port.window, kPointerMask, &ev)) {
    switch (ev.type) {
      case ButtonPress:
      case ButtonRelease: {
        int bit = ButtonBit(ev.xbutton.button);
        if (!bit) continue;  // the wheel and other buttons
        SetMouseButton(bit, ev.type == ButtonPress);
        return;
      }
      case MotionNotify:
        PortMouse.x = ev.xmotion.x;
        PortMouse.y = ev.xmotion.y;
        break;
      case Expose: {
        const XExposeEvent& e = ev.xexpose;
        XCopyArea(d, Port.pixmap, Port.window, Port.copyGc, e.x, e.y, unsigned(e.width),
                  unsigned(e.height), e.x, e.y);
        break;
      }
      default:
        continue;  // GraphicsExpose, NoExpose
    }
    ClampMouse();
  }
}

void X11_GetMouse(int* x, int* y, int* buttons) {
  X11_PumpMouseEvents();
  ReadMouseState(x, y, buttons);
}

void X11_SetMousePos(int x, int y) {
  // The driver's position is the new one at once, also when the X pointer is already there
  // (then the server reports no motion).
  PlaceMouse(x, y);
  if (!Port.live) return;
  X11PortFlushLines();
  Display* d = Port.display;
  XWarpPointer(d, None, Port.window, 0, 0, 0, 0, x, y);
  XSync(d, False);  // the warp's motion event is queued before the old ones are dropped
  XEvent ev;
  while (XCheckTypedWindowEvent(d, Port.window, MotionNotify, &ev)) {
    if (ev.xmotion.x == x && ev.xmotion.y == y) {
      XPutBackEvent(d, &ev);
      break;
    }
  }
}

void X11_WaitPointerEvent() {
  X11PortWait(true);
}

void X11_Beep() {
  ssize_t r = write(2, "\a", 1);
  (void)r;
}
