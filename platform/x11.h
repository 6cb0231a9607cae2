// The display, keyboard, mouse, child-process and directory-search calls that the rest
// of the program draws and reads input through. Shaped like a DOS graphics library, the
// BIOS keyboard service, a mouse driver and the DOS find-first/find-next search.
//
// Two implementations link against this header: platform/x11 (Xlib, the program) and
// platform/headless (an in-memory 8-bit frame buffer and a scripted event queue, for tests
// and benchmarks). Nothing outside platform/x11 includes an Xlib header.
#pragma once

#include <sys/stat.h>

#include <cstdint>

// ---- display --------------------------------------------------------------------------

// Write modes for X11_SetWriteMode.
enum : int { kWriteOr = 0, kWriteAnd = 1, kWriteCopy = 2, kWriteXor = 3 };

// Opaque holder of one saved screen image.
struct X11ImageHolder;

int X11_SetVideoMode(int mode);  // opens display and window on the first call; returns 1
void X11_SetWriteMode(int mode);
void X11_SetColor(int index);    // index is kept inside 0..255
int X11_GetColor();
int X11_SetBkColor(int index);   // returns 0
void X11_SetPixel(int x, int y);
int X11_GetPixel(int x, int y);  // colour index 0..255 of the backing store
void X11_MoveTo(int x, int y);
void X11_LineTo(int x, int y);
// X11_LineTo to each of the n points (xy[2k], xy[2k + 1]) in turn: a chain of lines in one call.
void X11_LinesTo(const int* xy, int n);
// control 3 fills (x2-x1+1)x(y2-y1+1) pixels; any other control outlines x1..x2, y1..y2.
void X11_Rectangle(int control, int x1, int y1, int x2, int y2);
X11ImageHolder* X11_AllocImage();  // null when memory is short
// Copies the rectangle (clipped to the window) into the holder; null when nothing can be read
// (a rectangle wholly outside the window, or an empty one).
void* X11_GetImage(int x1, int y1, int x2, int y2, X11ImageHolder* holder);
void X11_PutImage(int x, int y, X11ImageHolder* holder, int action);
void X11_FreeImage(X11ImageHolder* holder);
int X11_ImageSize();  // 4
// Width, height and colour count (always 256) as three 16-bit values.
int16_t* X11_GetVideoConfig(int16_t* buffer);
// Character cell width and height (8, 16) as two 16-bit values.
int16_t* X11_GetFontInfo(int16_t* buffer);
int X11_RegisterFonts(const char* file);  // 1
int X11_SetFont(const char* options);     // 0
int X11_GetTextExtent(const char* text);
// Text with its top left at the current position; the position does not advance.
void X11_OutText(const char* text);
// 256 entries 0x00BBGGRR with 6-bit components. Returns 0.
int X11_RemapAllPalette(const long colours[256]);
// Blocks until an input event is queued (leaves it queued), a signal woke the program, or the
// window manager asked the window to close.
void X11_WaitEvent();
// The same for the loops that read only the pointer (waiting for a button's release): queued
// key events stay queued and do not end the wait; a pointer event, a signal or a close
// request does.
void X11_WaitPointerEvent();
void X11_Shutdown();  // exit handler; every call after it is a no-op

// ---- additions a real session needs ----------------------------------------------------

// Async-signal-safe: wakes a blocked X11_WaitEvent (the signal self-pipe).
void X11_WakeFromSignal();
// 1 once after the window manager asked to close the window (WM_DELETE_WINDOW); then 0.
int X11_TakeCloseRequest();
// 1 while a close request is pending, without taking it: the loops nested inside the command
// loop (dialogs, field edits, button waits) leave on it, and the command loop takes it and
// runs EXIT.
int X11_ClosePending();
// 1 while the display is open (after X11_SetVideoMode, before X11_Shutdown).
int X11_IsOpen();
// 1 when the console is to keep every line it prints for the caller to read back (the tests'
// headless platform, unless told otherwise); the Xlib adapter answers 0, so the program keeps
// no more of the console than its two rows show.
int X11_KeepsTranscript();
// The X id of the program's window (0 when not open; always 0 headless). For the tests that
// read the window back over a second connection.
unsigned long X11_WindowId();

// ---- keyboard ---------------------------------------------------------------------------

// Shift bits of BiosShiftState.
enum : int {
  kShiftRight = 0x01,
  kShiftLeft = 0x02,
  kShiftCtrl = 0x04,
  kShiftAlt = 0x08,
  kShiftCaps = 0x40,
};

// Key words other than plain characters.
enum : int {
  kKeyBackSpace = 8,
  kKeyTab = 9,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeySpace = 32,
  kKeyDelete = 127,
  kKeyInsert = 0x5200,
  kKeyF1 = 0x3B00,  // F1..F12 are 0x3B00..0x4600, scan code in the high byte
  kKeyF12 = 0x4600,
};
constexpr int KeyF(int n) { return (0x3B + n - 1) << 8; }

// X keysym values of the modifier keys (protocol constants).
enum : int {
  kKeysymShiftL = 0xffe1,
  kKeysymShiftR = 0xffe2,
  kKeysymControlL = 0xffe3,
  kKeysymControlR = 0xffe4,
  kKeysymCapsLock = 0xffe5,
  kKeysymShiftLock = 0xffe6,
  kKeysymMetaL = 0xffe7,
  kKeysymMetaR = 0xffe8,
  kKeysymAltL = 0xffe9,
  kKeysymAltR = 0xffea,
  kKeysymSuperL = 0xffeb,
  kKeysymSuperR = 0xffec,
  kKeysymHyperL = 0xffed,
  kKeysymHyperR = 0xffee,
};

extern int BiosShiftState;

// Service 0 read (waits), 1 ready (0/1), 2 shift state.
int X11_BiosKeyboard(int service);
// Takes a queued press of Ctrl-C, wherever it stands among the queued events, without waiting;
// 1 when one was taken. Other events stay queued. For long work that gives way to the break
// key; cheap enough to call a few times a second, not per line drawn.
int X11_TakeBreakKey();
void X11_UpdateShiftState(int keysym, int pressed);
int X11_IsModifierKey(int keysym);

// ---- mouse and children ----------------------------------------------------------------

enum : int { kButtonLeft = 0x01, kButtonMiddle = 0x02, kButtonRight = 0x04 };

void X11_PumpMouseEvents();  // reaps one finished child, takes pointer and expose events
// Called with the process id and wait status of every child the pump reaps (null: none),
// so that a layer above can say how a child it started ended.
extern void (*ChildReapedHook)(int pid, int status);
void X11_GetMouse(int* x, int* y, int* buttons);
void X11_SetMousePos(int x, int y);
void X11_SetMouseLimits(int xmin, int xmax, int ymin, int ymax);  // note the order
void X11_SetMouseRatio(int rx, int ry);
int X11_MouseReset();  // 4095: a mouse is present
void X11_Beep();       // BEL on standard error

// ---- directory search -------------------------------------------------------------------

struct SearchRecord;

// The caller's record of one search. The search state is a real pointer (not squeezed into
// the reserved bytes), so it survives on 64-bit machines.
struct FindData {
  char reserved[21];
  SearchRecord* search;  // private to the search
  uint8_t attrib;        // 16 for a directory, 0 otherwise
  uint16_t wrTime;       // not set
  uint16_t wrDate;       // not set
  int32_t size;
  char name[13];         // entry name cut to 12 characters
  char longName[256];    // the whole entry name (a Linux name has at most 255 bytes)
};

enum : unsigned { kFindDirectories = 16 };

// Each non-null output of X11_SplitPath must hold kSplitPathSize bytes. drive is always "";
// ext is the text from the last "." after the last "/"; fname the text after the last "/";
// dir what is left (no trailing "/"). Returns 0, or 1 when a part was cut to fit.
enum : int { kSplitPathSize = 256 };
int X11_SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext);
// 0 found, 1 none. The name part "*.*" matches every name, as on DOS. A record whose search
// is still open must be closed (X11_FindClose) before it is used for a new search.
int X11_FindFirst(const char* pattern, unsigned attrib, FindData* f);
int X11_FindNext(FindData* f);                                         // 0 found, 1 end
void X11_FindClose(FindData* f);  // releases a search abandoned before its end; harmless twice
int X11_Stat(const char* path, struct stat* st);
