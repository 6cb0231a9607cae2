// The parts of the adapter that do not depend on the display: video-mode table, shift
// state, mouse limits, key words, palette conversion, child reaping and the stub calls of
// the DOS graphics library.
#include "platform/common/port_common.h"

#include <sys/wait.h>

#include <cerrno>

#include "platform/x11.h"

int BiosShiftState = 0;
// The same state that ResetMouseState(640, 480) gives, so the mouse is usable before a window size
// is known.
MouseState PortMouse = {320, 240, 0, 0, 0, 640, 480, 1, 1};

namespace {

struct ModeRow {
  int16_t width, height;
};
// Rows 0..6: modes 18, 256, 257, 258, 259, 260, 261.
const ModeRow kVideoModeTable[7] = {{640, 480}, {640, 480}, {640, 480}, {800, 600},
                                    {800, 600}, {1024, 768}, {1024, 768}};

}  // namespace

void VideoModeSize(int mode, int* width, int* height) {
  // Mode 256 gives row 1 and 261 gives row 6. Mode 18 lies outside that run and is mapped to row 0
  // by itself.
  int row = mode == 18 ? 0 : mode - 255;
  if (row < 0 || row > 6) row = 0;
  *width = kVideoModeTable[row].width;
  *height = kVideoModeTable[row].height;
}

void ResetMouseState(int width, int height) {
  PortMouse.x = width / 2;
  PortMouse.y = height / 2;
  PortMouse.buttons = 0;
  PortMouse.xmin = 0;
  PortMouse.ymin = 0;
  PortMouse.xmax = width;
  PortMouse.ymax = height;
  PortMouse.ratioX = 1;
  PortMouse.ratioY = 1;
}

void ClampMouse() {
  MouseState& m = PortMouse;
  if (m.x < m.xmin) m.x = m.xmin;
  // The upper limits are exclusive: an xmax of 640 holds x at 639. The result lies inside the
  // limits only if each minimum is below its maximum.
  if (m.x >= m.xmax) m.x = m.xmax - 1;
  if (m.y < m.ymin) m.y = m.ymin;
  if (m.y >= m.ymax) m.y = m.ymax - 1;
}

void ReadMouseState(int* x, int* y, int* buttons) {
  *x = PortMouse.x;
  *y = PortMouse.y;
  *buttons = PortMouse.buttons;
}

void PlaceMouse(int x, int y) {
  PortMouse.x = x;
  PortMouse.y = y;
  ClampMouse();
}

void SetMouseButton(int bit, bool down) {
  if (down)
    PortMouse.buttons |= bit;
  else
    PortMouse.buttons &= ~bit;
}

int ButtonBit(unsigned xButton) {
  switch (xButton) {
    case 1: return kButtonLeft;
    case 2: return kButtonMiddle;
    case 3: return kButtonRight;
    default: return 0;
  }
}

int KeyWordFor(unsigned keysym, const char* bytes, int count) {
  // The function keys have consecutive keysyms, so 0xffc0 is 2 past F1 and gives KeyF(3).
  if (keysym >= kKeysymF1 && keysym <= kKeysymF12) return KeyF(int(keysym - kKeysymF1) + 1);
  if (keysym == kKeysymInsert) return kKeyInsert;
  if (keysym == kKeysymDelete) return kKeyDelete;
  // The named keys are tested before the bytes because BackSpace and Delete also translate to
  // control characters, which would be returned instead.
  if (keysym == kKeysymBackSpace) return kKeyBackSpace;
  if (count <= 0 || !bytes) return 0;
  // The byte 0xE9 comes out as -23, not 233.
  return static_cast<signed char>(bytes[0]);
}

// Each component is masked to 6 bits and moved to the top of 16. The entry 0x003F2010 gives red
// 16384, green 32768 and blue 64512, so full intensity stays a little below 65535.
void PaletteComponents(long entry, unsigned short* red, unsigned short* green,
                       unsigned short* blue) {
  *red = static_cast<unsigned short>((entry & 0x3F) << 10);
  *green = static_cast<unsigned short>(((entry >> 8) & 0x3F) << 10);
  *blue = static_cast<unsigned short>(((entry >> 16) & 0x3F) << 10);
}

void (*ChildReapedHook)(int pid, int status) = nullptr;

int ReapOneChild() {
  int status = 0;
  // waitpid sets errno when there are no children, so the caller's value is kept across the call.
  int saved = errno;
  // The -1 accepts any child of the process, so a later wait for that particular pid finds
  // nothing. To collect several finished children, call this until it returns 0.
  pid_t pid = waitpid(-1, &status, WNOHANG);
  errno = saved;
  if (pid > 0 && ChildReapedHook) ChildReapedHook(pid, status);
  // Both 0 (none finished) and -1 (no children or an error) are reported as 0.
  return pid > 0 ? pid : 0;
}

// ---- shift state --------------------------------------------------------------------------

void X11_UpdateShiftState(int keysym, int pressed) {
  int bit = 0;
  switch (keysym) {
    case kKeysymShiftR: bit = kShiftRight; break;
    case kKeysymShiftL: bit = kShiftLeft; break;
    case kKeysymControlL:
    case kKeysymControlR: bit = kShiftCtrl; break;
    case kKeysymAltL:
    case kKeysymAltR: bit = kShiftAlt; break;
    case kKeysymCapsLock: bit = kShiftCaps; break;
    // Other keys leave before the state is touched.
    default: return;
  }
  if (pressed)
    BiosShiftState |= bit;
  else
    BiosShiftState &= ~bit;
}

int X11_IsModifierKey(int keysym) {
  // Relies on the modifier keysyms forming one unbroken run from Shift_L to Hyper_R. It takes in
  // Meta and Super too, which X11_UpdateShiftState does not track.
  return keysym >= kKeysymShiftL && keysym <= kKeysymHyperR ? 1 : 0;
}

// ---- mouse driver calls that only store ------------------------------------------------------

void X11_SetMouseLimits(int xmin, int xmax, int ymin, int ymax) {
  // The stored position is not moved here; new limits take effect at the next ClampMouse, for
  // example through PlaceMouse.
  PortMouse.xmin = xmin;
  PortMouse.xmax = xmax;
  PortMouse.ymin = ymin;
  PortMouse.ymax = ymax;
}

void X11_SetMouseRatio(int rx, int ry) {
  PortMouse.ratioX = rx;
  PortMouse.ratioY = ry;
}

int X11_MouseReset() { return 4095; }

// ---- stubs of the DOS graphics library -------------------------------------------------------

int X11_ImageSize() { return 4; }

// The caller's buffer must hold at least two entries; the same pointer is handed back.
int16_t* X11_GetFontInfo(int16_t* buffer) {
  buffer[0] = 8;
  buffer[1] = 16;
  return buffer;
}

int X11_RegisterFonts(const char*) { return 1; }

int X11_SetFont(const char*) { return 0; }
