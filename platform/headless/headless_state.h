// The headless adapter's program-wide state, shared by its display half and its input half.
// Nothing outside platform/headless includes it.
#pragma once

#include <deque>
#include <vector>

#include "platform/headless/headless.h"

// One scripted input event.
enum : int { kItemKey, kItemModifier, kItemMotion, kItemButton, kItemClose };
struct HeadlessItem {
  int kind;
  int a, b;  // key word | keysym, pressed | x, y | button bit, pressed
};

struct HeadlessState {
  int opened;  // 1 once X11_SetVideoMode ran (until HeadlessReset)
  int live;    // 1 between X11_SetVideoMode and X11_Shutdown
  int width, height;
  std::vector<unsigned char> frame;
  long palette[256];
  int writeMode, colour, curX, curY;
  std::deque<HeadlessItem> queue;
  std::vector<HeadlessText> textLog;
  int transcriptOff;  // 1: X11_KeepsTranscript answers 0, as on the real display
  void (*idleHook)();
  int closePending;
  int emptyWaits;  // waits in a row that found nothing to do
  long pushed;     // items queued since the reset (pushed - queue size: items taken)
  long takenAtWait;  // items taken when the last wait came back with the queue not empty
  int stalledWaits, stallRun;
  volatile int woken;
  int beeps;
};
extern HeadlessState Headless;

// One wait on the scripted queue (the rules of HeadlessSetIdleHook); 1 when the queue holds
// something afterwards.
int HeadlessWait();
