// Key words, shift state, the mouse driver, the scripted wait and child reaping.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/common/port_common.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"

namespace {

// Drives keyboard, mouse, waiting and child reaping from a scripted queue instead of a real
// window. Tests put items in with the HeadlessQueue calls and take them out through
// X11_BiosKeyboard, X11_GetMouse and X11_WaitEvent. Keyboard and pointer calls share one queue,
// but each leaves the other's items in place. The fixture resets the adapter and sets mode 18
// before each test, while the key table tests need no display.
class HeadlessInput : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    X11_SetVideoMode(18);
  }
};

TEST(KeyWords, TableOfTheDosKeyboard) {
  // Function keys and Insert give a scan code in the high byte and zero below it. Keys that
  // produce a character give that character as a signed byte, so 0xE9 becomes 233 - 256 = -23.
  // Left and Home have no word and give 0.
  struct Case {
    unsigned keysym;
    const char* bytes;
    int count, word;
  } cases[] = {
      {0xffbe, "", 0, 0x3B00},     // F1
      {0xffc2, "", 0, 0x3F00},     // F5
      {0xffc9, "", 0, 0x4600},     // F12
      {0xff63, "", 0, 0x5200},     // Insert
      {0xffff, "\x7f", 1, 127},    // Delete
      {0xff08, "\x08", 1, 8},      // BackSpace
      {0xff0d, "\r", 1, 13},       // Return
      {0xff1b, "\x1b", 1, 27},     // Escape
      {0xff09, "\t", 1, 9},        // Tab
      {0x63, "\x03", 1, 3},        // Ctrl-C
      {0xff51, "", 0, 0},          // Left
      {0xff50, "", 0, 0},          // Home
      {0xe9, "\xe9", 1, -23},      // e acute: a signed byte
      {0x41, "A", 1, 65},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyWordFor(c.keysym, c.bytes, c.count), c.word) << std::hex << c.keysym;
  // The twelve function keysyms are consecutive, and so are their words: F1 is 0x3B00 and F12,
  // eleven steps later, is 0x4600.
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(KeyWordFor(0xffbe + n - 1, "", 0), KeyF(n));
}

TEST(KeyWords, ShiftBitsAndModifiers) {
  struct Case {
    int keysym, bit;
  } cases[] = {{kKeysymShiftR, 0x01},   {kKeysymShiftL, 0x02},   {kKeysymControlL, 0x04},
               {kKeysymControlR, 0x04}, {kKeysymAltL, 0x08},     {kKeysymAltR, 0x08},
               {kKeysymCapsLock, 0x40}, {kKeysymShiftLock, 0},   {kKeysymMetaL, 0},
               {kKeysymSuperR, 0},      {kKeysymHyperL, 0}};
  for (const Case& c : cases) {
    // The shift state is a global that outlasts each case, so it is cleared before the next bit is
    // checked.
    BiosShiftState = 0;
    EXPECT_EQ(X11_IsModifierKey(c.keysym), 1);
    X11_UpdateShiftState(c.keysym, 1);
    EXPECT_EQ(BiosShiftState, c.bit) << std::hex << c.keysym;
    X11_UpdateShiftState(c.keysym, 0);
    EXPECT_EQ(BiosShiftState, 0);
  }
  // 0xffe0 and 0xffef lie just outside the modifier keysyms 0xffe1 to 0xffee, which tests both
  // ends of the range.
  for (int sym : {0xff0d, 0xffe0, 0xffef, 0x61}) EXPECT_EQ(X11_IsModifierKey(sym), 0) << sym;
}

TEST_F(HeadlessInput, ShiftAloneIsNoKey) {
  HeadlessQueueModifier(kKeysymShiftL, 1);
  // Asking whether a key is ready takes the modifier item, updates the shift state and answers 0.
  // Function 2 then reads that state.
  EXPECT_EQ(X11_BiosKeyboard(1), 0);
  EXPECT_EQ(X11_BiosKeyboard(2), 0x02);
  HeadlessQueueModifier(kKeysymShiftL, 0);
  EXPECT_EQ(X11_BiosKeyboard(1), 0);
  EXPECT_EQ(X11_BiosKeyboard(2), 0);
  EXPECT_EQ(HeadlessQueueLength(), 0);
}

TEST_F(HeadlessInput, ReadyLeavesTheKeyAndReadTakesIt) {
  HeadlessQueueMotion(5, 5);  // pointer items do not hide a key from the keyboard
  HeadlessQueueModifier(kKeysymControlL, 1);
  HeadlessQueueKey(3);
  // Queues one key per byte; the second is read back as -23 because bytes are signed.
  HeadlessQueueText("a\xe9");
  EXPECT_EQ(X11_BiosKeyboard(1), 0);  // the Control press first
  EXPECT_EQ(X11_BiosKeyboard(1), 1);
  EXPECT_EQ(X11_BiosKeyboard(1), 1);
  EXPECT_EQ(X11_BiosKeyboard(2), kShiftCtrl);
  EXPECT_EQ(X11_BiosKeyboard(0), 3);
  EXPECT_EQ(X11_BiosKeyboard(0), 'a');
  EXPECT_EQ(X11_BiosKeyboard(0), -23);
  EXPECT_EQ(X11_BiosKeyboard(1), 0);
  EXPECT_EQ(HeadlessQueueLength(), 1);  // the motion is still there
}

TEST_F(HeadlessInput, OneButtonChangePerPoll) {
  HeadlessQueueMotion(10, 10);
  HeadlessQueueKey('k');
  HeadlessQueueMotion(20, 30);
  HeadlessQueueButton(kButtonLeft, 1);
  HeadlessQueueButton(kButtonLeft, 0);
  HeadlessQueueButton(kButtonRight, 1);
  int x, y, b;
  // The poll runs through both motions and stops after the first button change. The release and
  // the right press wait for the next two polls, so a quick click between polls is not lost.
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(b, kButtonLeft);
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(b, 0);
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(b, kButtonRight);
  EXPECT_EQ(X11_BiosKeyboard(0), 'k');  // the pointer poll left the key
}

TEST_F(HeadlessInput, PositionStaysInsideTheLimits) {
  struct Case {
    // The lower limits are inclusive and the upper ones exclusive: with xmax 640 the pointer stops
    // at 639, and with ymax 435 at 434.
    int xmin, xmax, ymin, ymax, toX, toY, x, y;
  } cases[] = {
      {0, 640, 0, 480, 700, 10, 639, 10},   {0, 639, 0, 479, 700, 500, 638, 478},
      {0, 639, 0, 435, 100, 450, 100, 434}, {100, 640, 50, 480, -3, 20, 100, 50},
      {0, 640, 0, 480, 320, 240, 320, 240},
  };
  for (const Case& c : cases) {
    X11_SetMouseLimits(c.xmin, c.xmax, c.ymin, c.ymax);
    HeadlessQueueMotion(c.toX, c.toY);
    int x, y, b;
    X11_GetMouse(&x, &y, &b);
    EXPECT_EQ(x, c.x) << c.toX;
    EXPECT_EQ(y, c.y) << c.toY;
  }
  X11_SetMouseLimits(0, 640, 0, 480);
  X11_SetMousePos(100, 100);
  int x, y, b;
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(X11_MouseReset(), 4095);
}

TEST_F(HeadlessInput, StartsAtTheCentreOfTheMode) {
  HeadlessReset();
  X11_SetVideoMode(260);
  int x, y, b;
  // The expected start is half the 1024 x 768 of mode 260.
  X11_GetMouse(&x, &y, &b);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 384);
  EXPECT_EQ(b, 0);
}

// Shared by the hook and the tests, which set it before installing the hook. FeedOnce queues its
// key only when the count is still zero, so a start at 5 makes it count without feeding.
int idleCalls = 0;
void FeedOnce() {
  if (idleCalls++ == 0) HeadlessQueueKey('z');
}

TEST_F(HeadlessInput, IdleHookThenCloseRequestWhenDry) {
  idleCalls = 0;
  HeadlessSetIdleHook(FeedOnce);
  // The queue is empty, so the wait calls the hook once. The hook supplies a key, which is why no
  // close request follows.
  X11_WaitEvent();
  EXPECT_EQ(idleCalls, 1);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
  EXPECT_EQ(X11_BiosKeyboard(0), 'z');
  X11_WaitEvent();  // the hook has nothing more: the window is closed
  EXPECT_EQ(idleCalls, 2);
  EXPECT_EQ(X11_TakeCloseRequest(), 1);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
}

TEST_F(HeadlessInput, ScriptedCloseActsAfterWhatWasQueuedBefore) {
  HeadlessQueueKey('q');
  HeadlessQueueCloseRequest();
  // The close request stands behind the key in the queue, so it takes effect only once 'q' has
  // been read.
  X11_WaitEvent();
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
  EXPECT_EQ(X11_BiosKeyboard(0), 'q');
  EXPECT_EQ(X11_TakeCloseRequest(), 1);
  EXPECT_EQ(HeadlessQueueLength(), 0);
}

TEST_F(HeadlessInput, SignalWakeSkipsTheHook) {
  idleCalls = 5;
  HeadlessSetIdleHook(FeedOnce);
  // The wake comes before the wait and must be remembered. The wait then returns without calling
  // the hook or turning the empty queue into a close request.
  X11_WakeFromSignal();
  X11_WaitEvent();
  EXPECT_EQ(idleCalls, 5);
  EXPECT_EQ(X11_TakeCloseRequest(), 0);
}

TEST_F(HeadlessInput, EndlessWaitingAborts) {
  // The death test runs its loop in a child process, so the waits counted there do not affect the
  // loop below.
  EXPECT_DEATH(
      {
        for (int i = 0; i < 2000; ++i) X11_WaitEvent();
      },
      "ran dry");
  // Input now and then keeps a script alive.
  for (int i = 0; i < 3000; ++i) {
    // The loop makes 3000 waits, more than the 2000 that end the child above. It survives because
    // a key every 500 rounds restarts the count.
    if (i % 500 == 0) HeadlessQueueKey('x');
    X11_WaitEvent();
    if (X11_BiosKeyboard(1)) X11_BiosKeyboard(0);
  }
}

TEST_F(HeadlessInput, BeepsAreCounted) {
  X11_Beep();
  X11_Beep();
  EXPECT_EQ(HeadlessBeeps(), 2);
  HeadlessReset();
  EXPECT_EQ(HeadlessBeeps(), 0);
}

// Forks a child that exits at once and waits until it is a zombie (not reaped).
pid_t FinishedChild() {
  // The child leaves through _exit, so it runs none of the test program's exit handlers. WNOWAIT
  // then waits for its end without collecting it.
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  siginfo_t info = {};
  waitid(P_PID, pid_t(pid), &info, WEXITED | WNOWAIT);
  return pid;
}

// Once a child has been collected, waitid fails with ECHILD. WNOHANG keeps the probe from
// blocking, and WNOWAIT keeps it from reaping the child itself.
bool Reaped(pid_t pid) {
  siginfo_t info = {};
  return waitid(P_PID, pid_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
}

TEST_F(HeadlessInput, EachPumpReapsOneFinishedChild) {
  pid_t a = FinishedChild(), b = FinishedChild();
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  X11_PumpMouseEvents();
  // Either child may go first, so only the sum is checked.
  EXPECT_EQ(int(Reaped(a)) + int(Reaped(b)), 1);
  X11_PumpMouseEvents();
  EXPECT_TRUE(Reaped(a));
  EXPECT_TRUE(Reaped(b));
}

}  // namespace
