// The Xlib adapter on a private Xvfb (each test is its own process with its own server). A
// second connection plays the window manager and reads the window back; xdotool types.
// GoogleTest before Xlib: Xlib's macros (None, Bool, ...) break its templates.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on
#include <spawn.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/keysym.h>

#include <array>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/port_common.h"
#include "platform/x11.h"

// Runs the Xlib adapter against a live X server and checks it from both sides. The adapter draws
// and reads through its own connection, while a second one, peer, inspects the window, warps the
// pointer and sends events; key presses and clicks mostly come from xdotool. Everything the other
// clients do arrives asynchronously, so tests flush with XSync and then poll with a time limit or
// pause briefly. The fixture opens the window, installs a palette and clears the frame to index 0
// before it connects the peer.
extern char** environ;

namespace {

// Uses the monotonic clock, so a change of the system time cannot stretch or cut the timeouts.
double Now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs as a signal handler in the middle of other code, so it does nothing but the wake call.
void OnAlarm(int) { X11_WakeFromSignal(); }

// Wakes a blocked X11_WaitEvent after ms milliseconds (through the signal self-pipe).
void WakeAfter(int ms) {
  struct sigaction sa = {};
  sa.sa_handler = OnAlarm;
  sigaction(SIGALRM, &sa, nullptr);
  struct itimerval t = {};
  t.it_value.tv_sec = ms / 1000;
  // Seconds and the rest are split because tv_usec must stay below one million: 200 ms is 0 s and
  // 200000 us, 2000 ms is 2 s and 0 us. The repeat interval stays zero, so the alarm fires once.
  t.it_value.tv_usec = (ms % 1000) * 1000;
  setitimer(ITIMER_REAL, &t, nullptr);
}

// Runs xdotool with the given arguments and waits for it.
void Xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  // The pointers refer to the strings in args, which must not change from here until the spawn.
  // The program name goes in first as argv[0], and the list ends with a null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  // Passes the environment on, so xdotool finds the same server through DISPLAY.
  ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The next key word, INT_MIN when none arrives in time.
int NextKeyWord(double seconds = 2) {
  double end = Now() + seconds;
  while (Now() < end) {
    // Readiness is asked first because 0 is also a valid key word, for example for Left. INT_MIN
    // lies outside the range of key words, so it can stand for a timeout.
    if (X11_BiosKeyboard(1)) return X11_BiosKeyboard(0);
    X11_PumpMouseEvents();
    usleep(1000);
  }
  return INT_MIN;
}

// Distinct colours for every index, so each drawn index reads back as itself.
void DistinctPalette() {
  long pal[256];
  // The low six bits of the index go into red and the top two, times 20, into green. Index 85
  // gives red 21 and green 20, and 200 gives red 8 and green 60. Both stay within six bits and no
  // two indices share a colour.
  for (int i = 0; i < 256; ++i) pal[i] = (i & 63) | long((i >> 6) * 20) << 8;
  X11_RemapAllPalette(pal);
}

class X11Adapter : public ::testing::Test {
 protected:
  Display* peer = nullptr;  // a second client on the same server
  Window win = 0;
  // The palette is set before the first drawing, and the black fill gives each test a background
  // that reads as 0. The peer connects last, once the window exists.
  void SetUp() override {
    ASSERT_EQ(X11_SetVideoMode(18), 1);
    DistinctPalette();
    X11_SetColor(0);
    X11_Rectangle(3, 0, 0, 639, 479);
    win = Window(X11_WindowId());
    ASSERT_NE(win, 0u);
    peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
  }
  void TearDown() override {
    // The peer is still null if SetUp stopped before opening it.
    if (peer) XCloseDisplay(peer);
  }
  // The stored pointer position once it equals (x, y), or the last one after two seconds.
  void PointerSettles(int x, int y, int* gx, int* gy) {
    int b;
    double end = Now() + 2;
    // Reads at least once, and each read also takes waiting pointer events. A timeout is not
    // reported here: the caller compares the last position and fails with it.
    do {
      X11_GetMouse(gx, gy, &b);
      if (*gx == x && *gy == y) return;
      usleep(1000);
    } while (Now() < end);
  }
  // Returns raw server pixel values row by row, not colour indices, so results are only useful for
  // comparison with another read of the same window.
  std::vector<unsigned long> Pixels(Drawable d, int x, int y, int w, int h, Display* dpy) {
    XImage* img = XGetImage(dpy, d, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    std::vector<unsigned long> v;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) v.push_back(XGetPixel(img, i, j));
    XDestroyImage(img);
    return v;
  }
};

// ---- the window ---------------------------------------------------------------------------

class WindowSize : public ::testing::TestWithParam<std::array<int, 3>> {};

TEST_P(WindowSize, FollowsTheVideoMode) {
  auto [mode, w, h] = GetParam();
  ASSERT_EQ(X11_SetVideoMode(mode), 1);
  EXPECT_EQ(X11_SetVideoMode(260), 1);  // a second call changes nothing
  Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  Window root;
  int x, y;
  unsigned gw, gh, border, depth;
  ASSERT_TRUE(XGetGeometry(peer, Window(X11_WindowId()), &root, &x, &y, &gw, &gh, &border, &depth));
  EXPECT_EQ(int(gw), w);
  EXPECT_EQ(int(gh), h);
  // XGetGeometry reports the size without the border, so the inner area has exactly the size of
  // the mode.
  EXPECT_EQ(border, 1u);
  int16_t cfg[3];
  X11_GetVideoConfig(cfg);
  EXPECT_EQ(cfg[0], w);
  EXPECT_EQ(cfg[1], h);
  EXPECT_EQ(cfg[2], 256);
  char* name = nullptr;
  ASSERT_TRUE(XFetchName(peer, Window(X11_WindowId()), &name));
  EXPECT_STREQ(name, "Quorvantelbrisamer");
  XFree(name);
  XSizeHints hints;
  long supplied;
  ASSERT_TRUE(XGetWMNormalHints(peer, Window(X11_WindowId()), &hints, &supplied));
  // The minimum width and maximum height both equal the window size, which tells a window manager
  // not to resize it in those directions.
  EXPECT_EQ(hints.min_width, w);
  EXPECT_EQ(hints.max_height, h);
  XCloseDisplay(peer);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowSize,
                         ::testing::Values(std::array<int, 3>{18, 640, 480},
                                           std::array<int, 3>{256, 640, 480},
                                           std::array<int, 3>{257, 640, 480},
                                           std::array<int, 3>{258, 800, 600},
                                           std::array<int, 3>{259, 800, 600},
                                           std::array<int, 3>{260, 1024, 768},
                                           std::array<int, 3>{261, 1024, 768}));

TEST(X11Start, NoServerExitsWithStatusOne) {
  // The statement runs in a child process, so the changed DISPLAY and the exit do not reach the
  // other tests. The pattern must match the child's whole error output.
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4711", 1);
        X11_SetVideoMode(18);
      },
      ::testing::ExitedWithCode(1), "^Cannot connect to server\n$");
}

TEST(X11Start, TheFontHasTheEightPixelCell) {
  X11_SetVideoMode(18);
  EXPECT_EQ(X11_GetTextExtent("h"), 8);
  // Seven characters, including the colon and the space, at 8 pixels each make 56.
  EXPECT_EQ(X11_GetTextExtent("INPUT: "), 56);
}

// ---- drawing -------------------------------------------------------------------------------

TEST_F(X11Adapter, FillAndOutlineExtents) {
  X11_SetColor(5);
  X11_Rectangle(3, 10, 10, 10, 10);
  X11_SetColor(7);
  X11_Rectangle(2, 30, 10, 40, 15);
  // The first row surrounds the one-pixel fill with its four neighbours. The others check the
  // outline's corners, two of its edges, its hollow middle and the pixels just outside, so both
  // corners given to X11_Rectangle belong to the shape.
  struct Probe {
    int x, y, colour;
  } probes[] = {{10, 10, 5}, {9, 10, 0},  {11, 10, 0},  {10, 11, 0},  {10, 9, 0},
                {30, 10, 7}, {40, 10, 7}, {30, 15, 7},  {40, 15, 7},  {35, 10, 7},
                {30, 12, 7}, {35, 12, 0}, {41, 15, 0},  {40, 16, 0},  {29, 10, 0}};
  for (const Probe& p : probes) EXPECT_EQ(X11_GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  EXPECT_EQ(X11_GetPixel(-1, 5), 0);  // outside: no X error
  EXPECT_EQ(X11_GetPixel(640, 5), 0);
}

TEST_F(X11Adapter, LinesMatchTheHeadlessRule) {
  // The headless adapter draws lines with ZeroWidthLine; the server must agree pixel for pixel.
  unsigned seed = 7;
  // A fixed seed makes the same 200 lines in each run. Unsigned overflow wraps by definition, and
  // the result lies in 0..n-1, so the ends stay inside the 71 x 71 area that is read back.
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
  };
  X11ImageHolder* h = X11_AllocImage();
  for (int i = 0; i < 200; ++i) {
    int x1 = next(60), y1 = next(60), x2 = next(60), y2 = next(60);
    if (i < 8) {  // the exact diagonals and half-way cases in every octant
      // With a slope of one half, every second step falls exactly between two pixels. Which one is
      // chosen can depend on the direction, so each line is also drawn from its other end. The
      // offset of 20 keeps them clear of the edge.
      const int fixed[8][4] = {{0, 0, 10, 5},  {10, 5, 0, 0},  {0, 0, 5, 10}, {5, 10, 0, 0},
                               {0, 5, 10, 0},  {10, 0, 0, 5},  {0, 10, 5, 0}, {5, 0, 0, 10}};
      x1 = fixed[i][0] + 20, y1 = fixed[i][1] + 20, x2 = fixed[i][2] + 20, y2 = fixed[i][3] + 20;
    }
    // Wipes the previous line, which would otherwise count as extra pixels.
    X11_SetColor(0);
    X11_Rectangle(3, 0, 0, 70, 70);
    X11_SetColor(9);
    X11_MoveTo(x1, y1);
    X11_LineTo(x2, y2);
    bool expect[71][71] = {};
    ZeroWidthLine(x1, y1, x2, y2, [&](int x, int y) { expect[y][x] = true; });
    unsigned long ink = 0;
    // Corners are inclusive, so 0 to 70 gives the 71 columns and rows that expect has.
    auto* img = static_cast<XImage*>(X11_GetImage(0, 0, 70, 70, h));
    ASSERT_NE(img, nullptr);
    // The image holds server pixel values, not indices. The value of index 9 is therefore looked
    // up at the start point, which belongs to the line.
    if (X11_GetPixel(x1, y1) == 9) ink = XGetPixel(img, x1, y1);
    // Counts differences both ways: pixels the server drew that ZeroWidthLine did not, and pixels
    // it left out.
    int wrong = 0;
    for (int y = 0; y <= 70; ++y)
      for (int x = 0; x <= 70; ++x) wrong += (XGetPixel(img, x, y) == ink) != expect[y][x];
    EXPECT_EQ(wrong, 0) << x1 << "," << y1 << " -> " << x2 << "," << y2;
  }
  X11_FreeImage(h);
}

TEST_F(X11Adapter, XorTwiceRestoresAndRepaintsCopyUnderXor) {
  X11_SetColor(17);
  X11_Rectangle(3, 0, 0, 200, 100);
  X11_SetColor(40);
  X11_MoveTo(5, 5);
  X11_OutText("abc");
  X11ImageHolder* before = X11_AllocImage();
  ASSERT_NE(X11_GetImage(0, 0, 210, 110, before), nullptr);
  // A second snapshot through the peer shows what the window itself contains. It covers the same
  // area as the holder, 0..210 by 0..110.
  auto pixBefore = Pixels(win, 0, 0, 211, 111, peer);
  X11_SetWriteMode(kWriteXor);
  X11_SetColor(0x55);
  // The second pass repeats the first exactly, so each XOR is undone and the window must match the
  // snapshot.
  for (int pass = 0; pass < 2; ++pass) {
    X11_MoveTo(3, 90);
    X11_LineTo(190, 4);
    X11_Rectangle(2, 20, 20, 60, 21);
    X11_Rectangle(3, 150, 50, 180, 60);
    X11_SetPixel(1, 1);
    X11_MoveTo(40, 40);
    X11_OutText("X+|");
  }
  X11_GetPixel(0, 0);  // a round trip: everything drawn has reached the server
  EXPECT_TRUE(Pixels(win, 0, 0, 211, 111, peer) == pixBefore);
  // An Expose while XOR is the write mode repaints by copying, not by XOR.
  XClearArea(peer, win, 0, 0, 211, 111, True);
  // XSync makes sure the server has cleared the area. The pause lets the Expose reach the adapter,
  // the pump repaints, and the pixel read waits until the repaint is done.
  XSync(peer, False);
  usleep(20000);
  X11_PumpMouseEvents();
  X11_GetPixel(0, 0);
  EXPECT_TRUE(Pixels(win, 0, 0, 211, 111, peer) == pixBefore);
  // PutImage replaces what is there, whatever the write mode.
  X11_PutImage(300, 200, before, 0);
  // A second XOR on the black background would cancel the first and leave 0. Reading 17 after two
  // calls shows that the image was copied.
  X11_PutImage(300, 200, before, 0);
  EXPECT_EQ(X11_GetPixel(300 + 100, 200 + 50), 17);
  X11_FreeImage(before);
}

TEST_F(X11Adapter, GetImageOutsideGivesNullAndTheProgramLives) {
  X11ImageHolder* h = X11_AllocImage();
  const int outside[][4] = {{700, 500, 800, 600}, {640, 0, 650, 10}, {-50, -50, -10, -10},
                            {10, 10, 5, 20},      {0, 480, 5, 490}};
  // The first, second and fifth rectangles lie beyond the right or bottom edge, the third above
  // and left of the window, and the fourth has its corners reversed.
  for (const auto& r : outside) EXPECT_EQ(X11_GetImage(r[0], r[1], r[2], r[3], h), nullptr);
  X11_SetColor(3);
  X11_Rectangle(3, 0, 0, 4, 4);
  auto* img = static_cast<XImage*>(X11_GetImage(-5, -5, 9, 9, h));
  ASSERT_NE(img, nullptr);
  // Clipping -5..9 to the window leaves 0..9, which is 10 pixels. At the other corner 630..2000
  // becomes 630..639, again 10.
  EXPECT_EQ(img->width, 10);
  EXPECT_EQ(img->height, 10);
  img = static_cast<XImage*>(X11_GetImage(630, 470, 2000, 2000, h));
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, 10);
  // Xlib's default error handler ends the process, so a correct read after these calls shows that
  // none of them caused an X error.
  EXPECT_EQ(X11_GetPixel(2, 2), 3);  // still connected
  X11_FreeImage(h);
}

// ---- keyboard ------------------------------------------------------------------------------

TEST_F(X11Adapter, KeyWordsFromTheServer) {
  X11_SetMousePos(100, 100);  // no window manager: keys go to the window under the pointer
  struct Case {
    const char* key;
    int word;
  } cases[] = {{"F1", 0x3B00},    {"F5", 0x3F00},    {"F12", 0x4600}, {"Insert", 0x5200},
               {"Delete", 127},   {"BackSpace", 8},  {"Return", 13},  {"Escape", 27},
               {"Tab", 9},        {"ctrl+c", 3},     {"Left", 0},     {"a", 'a'},
               {"shift+a", 'A'}};
  // One xdotool run sends all the keys, and the loop afterwards reads them back in the same order,
  // so the test also covers queueing.
  std::vector<std::string> args = {"key", "--delay", "5"};
  for (const Case& c : cases) args.push_back(c.key);
  Xdotool(args);
  for (const Case& c : cases) EXPECT_EQ(NextKeyWord(), c.word) << c.key;
  // The releases of a and Shift are still queued; they are no key and clear the shift bit.
  EXPECT_EQ(X11_BiosKeyboard(1), 0);
  EXPECT_EQ(X11_BiosKeyboard(1), 0);
  EXPECT_EQ(X11_BiosKeyboard(2), 0);
  // A short limit is enough here, because the key events were sent before xdotool exited.
  EXPECT_EQ(NextKeyWord(0.1), INT_MIN);
}

TEST_F(X11Adapter, CharacterAbove127IsNegativeAfterAKeymapChange) {
  X11_SetMousePos(100, 100);
  // Give a spare keycode the e acute: every client gets a MappingNotify first.
  int minCode, maxCode, per;
  XDisplayKeycodes(peer, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(peer, KeyCode(minCode), maxCode - minCode + 1, &per);
  int spare = 0;
  // Searches from the highest keycode down for one with no symbols at all. The table has per
  // entries for each keycode, so those of k start at (k - minCode) * per.
  for (int k = maxCode; k >= minCode && !spare; --k) {
    bool empty = true;
    for (int i = 0; i < per; ++i) empty &= map[(k - minCode) * per + i] == NoSymbol;
    if (empty) spare = k;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  // The first symbol is for the plain key and the second for the key with Shift.
  KeySym eacute[2] = {XK_eacute, XK_Eacute};
  XChangeKeyboardMapping(peer, spare, 2, eacute, 1);
  XSync(peer, False);
  // The wait does not return for a mapping change, so the alarm has to end it.
  WakeAfter(200);
  X11_WaitEvent();  // takes the mapping change (and does not return for it)
  Xdotool({"key", "eacute"});
  int word = NextKeyWord();
  EXPECT_EQ(word, -23);
  // The word is the signed byte, 0xE9 - 256 = -23; masking with 0xFF gives the character code
  // back.
  EXPECT_EQ(word & 0xFF, 0xE9);
}

TEST_F(X11Adapter, ShiftBitsWhileHeld) {
  X11_SetMousePos(100, 100);
  struct Case {
    const char* key;
    int bit;
  } cases[] = {{"Shift_L", 0x02},   {"Shift_R", 0x01}, {"Control_L", 0x04},
               {"Control_R", 0x04}, {"Alt_L", 0x08},   {"Caps_Lock", 0x40}};
  auto send = [&](const char* key, bool press) {
    if (strcmp(key, "Shift_R") != 0) {
      Xdotool({press ? "keydown" : "keyup", key});
      return;
    }
    // xdotool presses Shift_L along with Shift_R: send this one as the server would.
    XEvent ev = {};
    // The event is filled in by hand with the window, root and keycode a real key press would
    // carry, and delivered straight to the window. Only the shift state taken from the event is
    // being tested.
    ev.xkey.type = press ? KeyPress : KeyRelease;
    ev.xkey.display = peer;
    ev.xkey.window = win;
    ev.xkey.root = DefaultRootWindow(peer);
    ev.xkey.keycode = XKeysymToKeycode(peer, XK_Shift_R);
    ev.xkey.same_screen = True;
    XSendEvent(peer, win, True, press ? KeyPressMask : KeyReleaseMask, &ev);
    XSync(peer, False);
  };
  for (const Case& c : cases) {
    send(c.key, true);
    // The event takes time to arrive, so the state is polled until the bit shows. The check after
    // the loop is what fails on a timeout.
    double end = Now() + 2;
    while (X11_BiosKeyboard(2) != c.bit && Now() < end) usleep(1000);
    EXPECT_EQ(X11_BiosKeyboard(2), c.bit) << c.key;
    EXPECT_EQ(X11_BiosKeyboard(1), 0);  // a modifier is no key
    // The bit must go away with the release, for Caps_Lock as well: the state follows the held key
    // and is not a toggle.
    send(c.key, false);
    end = Now() + 2;
    while (X11_BiosKeyboard(2) != 0 && Now() < end) usleep(1000);
    EXPECT_EQ(X11_BiosKeyboard(2), 0) << c.key;
  }
}

// ---- pointer -------------------------------------------------------------------------------

TEST_F(X11Adapter, PointerStaysInsideTheLimits) {
  struct Case {
    // Lower limits are inclusive and upper ones exclusive. With ymax 436 a pointer at 470 is
    // reported as 435, and (5, 6) is raised to the lower limits (100, 50).
    int xmin, xmax, ymin, ymax, toX, toY, x, y;
  } cases[] = {{0, 640, 0, 480, 639, 479, 639, 479},
               {0, 639, 0, 479, 639, 479, 638, 478},
               {0, 640, 0, 436, 300, 470, 300, 435},
               {100, 640, 50, 480, 5, 6, 100, 50}};
  for (const Case& c : cases) {
    X11_SetMouseLimits(c.xmin, c.xmax, c.ymin, c.ymax);
    // The peer moves the real pointer, so the position reaches the adapter as server motion and
    // not through its own calls.
    XWarpPointer(peer, None, win, 0, 0, 0, 0, c.toX, c.toY);
    XSync(peer, False);
    int x, y;
    PointerSettles(c.x, c.y, &x, &y);
    EXPECT_EQ(x, c.x) << c.toX << "," << c.toY;
    EXPECT_EQ(y, c.y) << c.toX << "," << c.toY;
  }
}

TEST_F(X11Adapter, SetMousePosWarpsAndDropsOlderMotion) {
  XWarpPointer(peer, None, win, 0, 0, 0, 0, 50, 60);
  XSync(peer, False);
  usleep(20000);  // the motion to (50, 60) is waiting, not yet taken
  X11_SetMousePos(200, 150);
  int x, y, b;
  // A single poll without a retry: if the waiting motion to (50, 60) were still used, it would
  // replace the new position here.
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
  Window r, c;
  int rx, ry, wx, wy;
  unsigned mask;
  // Asks the server where the pointer is, which shows that the call moved it and did not just
  // store new numbers.
  XQueryPointer(peer, win, &r, &c, &rx, &ry, &wx, &wy, &mask);
  EXPECT_EQ(wx, 200);
  EXPECT_EQ(wy, 150);
}

TEST_F(X11Adapter, OneButtonChangePerPoll) {
  X11_SetMousePos(100, 100);
  Xdotool({"click", "1"});
  int x, y, b;
  double end = Now() + 2;
  // Stops at the first poll that shows a button. The release must stay queued for the next poll,
  // or a fast click would never be seen as pressed.
  do {
    X11_GetMouse(&x, &y, &b);
  } while (b == 0 && Now() < end && usleep(1000) == 0);
  EXPECT_EQ(b, kButtonLeft);
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(b, 0);
}

// ---- children, waiting, closing ----------------------------------------------------------------

pid_t FinishedChild() {
  pid_t pid = fork();
  // _exit skips the exit handlers, so the child does not disturb the X connection it inherited
  // from the parent.
  if (pid == 0) _exit(0);
  siginfo_t info = {};
  waitid(P_PID, pid_t(pid), &info, WEXITED | WNOWAIT);
  return pid;
}

bool Reaped(pid_t pid) {
  siginfo_t info = {};
  // Only looks: WNOWAIT leaves a finished child in place, and ECHILD tells that a pump has already
  // collected it.
  return waitid(P_PID, pid_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
}

TEST_F(X11Adapter, EachPumpReapsOneFinishedChild) {
  pid_t a = FinishedChild(), b = FinishedChild();
  X11_PumpMouseEvents();
  // Which child goes first is open, so the test only asks that exactly one is gone after one pump.
  EXPECT_EQ(int(Reaped(a)) + int(Reaped(b)), 1);
  X11_PumpMouseEvents();
  EXPECT_TRUE(Reaped(a) && Reaped(b));
}

TEST_F(X11Adapter, EventsNobodyTakesDoNotMakeTheWaitSpin) {
  // Take what start-up queued (expose, motion).
  usleep(20000);
  X11_PumpMouseEvents();
  X11_BiosKeyboard(1);
  // A keyboard mapping change (MappingNotify) and a foreign client message.
  int minCode, maxCode, per;
  XDisplayKeycodes(peer, &minCode, &maxCode);
  KeySym* sym = XGetKeyboardMapping(peer, KeyCode(minCode + 10), 1, &per);
  // Writes back the symbols just read. The keyboard stays as it was, but each client still gets a
  // MappingNotify.
  XChangeKeyboardMapping(peer, minCode + 10, per, sym, 1);
  XFree(sym);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(peer, "QVB_OTHER", False);
  ev.xclient.format = 32;
  XSendEvent(peer, win, False, NoEventMask, &ev);
  XSync(peer, False);
  usleep(20000);
  // With only these two events around, the alarm is what should end the wait. An earlier return
  // would show as a time well below 300 ms; the lower bound of 0.25 s leaves some slack.
  WakeAfter(300);
  double t0 = Now();
  X11_WaitEvent();  // blocks until the timer's signal wakes it
  double waited = Now() - t0;
  EXPECT_GT(waited, 0.25);
  EXPECT_LT(waited, 2.0);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
}

TEST_F(X11Adapter, WindowManagerCloseBecomesACloseRequest) {
  Atom* protocols = nullptr;
  int n = 0;
  // The window must announce WM_DELETE_WINDOW as its only protocol. Without it a window manager
  // would not send a close message.
  ASSERT_TRUE(XGetWMProtocols(peer, win, &protocols, &n));
  Atom del = XInternAtom(peer, "WM_DELETE_WINDOW", False);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(protocols[0], del);
  XFree(protocols);
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win;
  ev.xclient.message_type = XInternAtom(peer, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  // The message type only says WM_PROTOCOLS; the first data word names the protocol, here the
  // close.
  ev.xclient.data.l[0] = long(del);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(peer, win, False, NoEventMask, &ev);
  XSync(peer, False);
  WakeAfter(2000);  // only so that a broken wait cannot hang the test
  double t0 = Now();
  // Other events may end a wait before the close arrives, so up to 20 rounds are allowed. The
  // limit of 1.5 s lies below the 2 s alarm, so a close noticed only because of the alarm fails
  // the test.
  for (int i = 0; i < 20 && Now() - t0 < 1.5; ++i) {
    X11_PumpMouseEvents();
    X11_WaitEvent();
    if (X11_ClosePending()) break;
    ASSERT_LT(i, 19);
  }
  EXPECT_LT(Now() - t0, 1.5);
  EXPECT_EQ(X11_ClosePending(), 1);  // the peek leaves it pending
  X11_WaitEvent();                   // and a wait comes back at once
  EXPECT_LT(Now() - t0, 1.5);
  EXPECT_EQ(X11_TakeCloseRequest(), 1);
  EXPECT_EQ(X11_ClosePending(), 0);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);  // once
  // A close request does not close the window; that is left to the program.
  EXPECT_EQ(X11_IsOpen(), 1);
}

TEST_F(X11Adapter, EveryCallIsANoOpAfterShutdown) {
  // Allocated while the display is open and freed after shutdown, so the holder must not depend on
  // the connection.
  X11ImageHolder* h = X11_AllocImage();
  X11_Shutdown();
  EXPECT_EQ(X11_IsOpen(), 0);
  EXPECT_EQ(X11_WindowId(), 0u);
  X11_SetColor(3);
  X11_SetWriteMode(kWriteXor);
  X11_Rectangle(3, 0, 0, 10, 10);
  X11_MoveTo(0, 0);
  X11_LineTo(5, 5);
  X11_OutText("x");
  X11_SetPixel(1, 1);
  EXPECT_EQ(X11_GetPixel(1, 1), 0);
  EXPECT_EQ(X11_GetImage(0, 0, 10, 10, h), nullptr);
  X11_PutImage(0, 0, h, 0);
  // No alarm is set, so this wait has to return by itself when there is no connection.
  X11_WaitEvent();
  X11_WakeFromSignal();
  X11_PumpMouseEvents();
  X11_SetMousePos(5, 5);
  EXPECT_EQ(X11_BiosKeyboard(1), 0);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
  long pal[256] = {};
  EXPECT_EQ(X11_RemapAllPalette(pal), 0);
  // A second shutdown must find nothing left to do.
  X11_Shutdown();
  X11_FreeImage(h);
  // The window is gone from the server.
  Window root, parent, *children;
  unsigned n;
  // The peer has its own connection, which outlives the adapter's and can still list the top-level
  // windows.
  XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &n);
  for (unsigned i = 0; i < n; ++i) EXPECT_NE(children[i], win);
  // XQueryTree allocates the list, and the pointer is null when the root has no children.
  if (children) XFree(children);
}

}  // namespace
