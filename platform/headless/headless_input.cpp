// The keyboard, mouse and wait calls over a scripted queue. The services take items the way
// the Xlib adapter takes events: the keyboard the first key item, the pointer poll the first
// pointer item, each leaving the other kind queued; a close request acts at the head only.
#include <cstdio>
#include <cstdlib>

#include "platform/common/port_common.h"
#include "platform/headless/headless_state.h"
#include "platform/x11.h"

namespace {

const int kMaxEmptyWaits = 1000;

bool IsKeyItem(const HeadlessItem& i) { return i.kind == kItemKey || i.kind == kItemModifier; }
bool IsPointerItem(const HeadlessItem& i) {
  return i.kind == kItemMotion || i.kind == kItemButton;
}

void TakeHeadCloses() {
  while (!Headless.queue.empty() && Headless.queue.front().kind == kItemClose) {
    Headless.queue.pop_front();
    Headless.closePending = 1;
  }
}

void Push(const HeadlessItem& item) {
  Headless.queue.push_back(item);
  ++Headless.pushed;
}

// The wait comes back with the queue not empty: counts it as stalled when nothing was taken
// since the last such wait.
void NoteBusyWait() {
  const long taken = Headless.pushed - static_cast<long>(Headless.queue.size());
  if (taken == Headless.takenAtWait) {
    ++Headless.stalledWaits;
    if (++Headless.stallRun >= 1000) {
      fputs("headless: a loop waits for input it never takes (1000 stalled waits)\n", stderr);
      Headless.closePending = 1;
      Headless.stallRun = 0;
    }
  } else {
    Headless.stallRun = 0;
  }
  Headless.takenAtWait = taken;
}

// A signal's wake-up ends a wait at once; the wait takes it.
bool TakeWake() {
  if (!Headless.woken) return false;
  Headless.woken = 0;
  return true;
}

void CountEmptyWait() {
  if (++Headless.emptyWaits >= kMaxEmptyWaits) {
    fputs("headless: the input script ran dry (1000 waits with nothing queued)\n", stderr);
    abort();
  }
}

// Looks at the first key item: a modifier updates the shift state and is consumed (0); a
// key stays queued (1).
int PeekKey() {
  auto& q = Headless.queue;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!IsKeyItem(*it)) continue;
    if (it->kind == kItemKey) return 1;
    X11_UpdateShiftState(it->a, it->b);
    q.erase(it);
    return 0;
  }
  return 0;
}

// Takes modifiers up to the first key and the key itself; 1 with *word set, 0 when none.
int TakeKey(int* word) {
  for (;;) {
    auto& q = Headless.queue;
    auto it = q.begin();
    while (it != q.end() && !IsKeyItem(*it)) ++it;
    if (it == q.end()) return 0;
    HeadlessItem item = *it;
    q.erase(it);
    if (item.kind == kItemKey) {
      *word = item.a;
      return 1;
    }
    X11_UpdateShiftState(item.a, item.b);
  }
}

}  // namespace

int X11_TakeBreakKey() {
  auto& q = Headless.queue;
  for (auto it = q.begin(); it != q.end(); ++it)
    if (it->kind == kItemKey && it->a == 3) {
      q.erase(it);
      return 1;
    }
  return 0;
}

// ---- the script -----------------------------------------------------------------------------

void HeadlessQueueKey(int keyWord) {
  Push({kItemKey, keyWord, 0});
}

void HeadlessQueueText(const char* text) {
  for (const char* p = text; p && *p; ++p) HeadlessQueueKey(static_cast<signed char>(*p));
}

void HeadlessQueueModifier(int keysym, int pressed) {
  Push({kItemModifier, keysym, pressed ? 1 : 0});
}

void HeadlessQueueMotion(int x, int y) {
  Push({kItemMotion, x, y});
}

void HeadlessQueueButton(int buttonBit, int pressed) {
  Push({kItemButton, buttonBit, pressed ? 1 : 0});
}

void HeadlessQueueClick(int x, int y, int buttonBit) {
  HeadlessQueueMotion(x, y);
  HeadlessQueueButton(buttonBit, 1);
  HeadlessQueueButton(buttonBit, 0);
}

void HeadlessQueueCloseRequest() {
  Push({kItemClose, 0, 0});
}
int HeadlessQueueLength() { return int(Headless.queue.size()); }
void HeadlessSetIdleHook(void (*hook)()) { Headless.idleHook = hook; }

// ---- waiting --------------------------------------------------------------------------------

int HeadlessStalledWaits() {
  return Headless.stalledWaits;
}

int HeadlessWait() {
  TakeHeadCloses();
  if (!Headless.queue.empty()) {
    Headless.emptyWaits = 0;
    NoteBusyWait();
    return 1;
  }
  Headless.takenAtWait = -1;
  if (Headless.idleHook) {
    Headless.idleHook();
    TakeHeadCloses();
    if (!Headless.queue.empty()) {
      Headless.emptyWaits = 0;
      return 1;
    }
    // A signal during the wait ends it, and the wait takes the wake-up, as the real one does.
    if (TakeWake()) return 0;
  }
  // Nothing more to do: the window manager closes the window, and a program that keeps
  // waiting regardless is stopped.
  Headless.closePending = 1;
  CountEmptyWait();
  return 0;
}

void X11_WaitEvent() {
  if (!Headless.live || TakeWake()) return;
  HeadlessWait();
}

void X11_WaitPointerEvent() {
  if (!Headless.live || TakeWake()) return;
  TakeHeadCloses();
  if (Headless.closePending) return;
  auto pointerQueued = [] {
    for (const HeadlessItem& i : Headless.queue)
      if (IsPointerItem(i)) return true;
    return false;
  };
  // Keys queued meanwhile stay queued; the script is asked for more until a pointer item
  // comes, as the real wait sleeps until one arrives.
  for (;;) {
    if (pointerQueued()) {
      Headless.emptyWaits = 0;
      return;
    }
    const size_t before = Headless.queue.size();
    if (Headless.idleHook) Headless.idleHook();
    TakeHeadCloses();
    if (Headless.closePending || TakeWake()) return;
    if (Headless.queue.size() == before) break;
  }
  // Nothing the loop could use will come: the window manager closes the window.
  Headless.closePending = 1;
  CountEmptyWait();
}

void X11_WakeFromSignal() { Headless.woken = 1; }

int X11_ClosePending() {
  TakeHeadCloses();
  return Headless.closePending ? 1 : 0;
}

int X11_TakeCloseRequest() {
  TakeHeadCloses();
  if (!Headless.closePending) return 0;
  Headless.closePending = 0;
  return 1;
}

// ---- keyboard -------------------------------------------------------------------------------

int X11_BiosKeyboard(int service) {
  if (!Headless.live) return service == 2 ? BiosShiftState : 0;
  switch (service) {
    case 0: {
      int word = 0;
      if (TakeKey(&word)) return word;
      // A read with no key queued: let the script add one, else answer "no character".
      HeadlessWait();
      return TakeKey(&word) ? word : 0;
    }
    case 1: return PeekKey();
    case 2:
      PeekKey();
      return BiosShiftState;
    default: return 0;
  }
}

// ---- mouse and children ---------------------------------------------------------------------

void X11_PumpMouseEvents() {
  ReapOneChild();
  if (!Headless.live) return;
  auto& q = Headless.queue;
  for (auto it = q.begin(); it != q.end();) {
    if (!IsPointerItem(*it)) {
      ++it;
      continue;
    }
    HeadlessItem item = *it;
    it = q.erase(it);
    if (item.kind == kItemButton) {
      SetMouseButton(item.a, item.b != 0);
      return;
    }
    PlaceMouse(item.a, item.b);
  }
}

void X11_GetMouse(int* x, int* y, int* buttons) {
  X11_PumpMouseEvents();
  ReadMouseState(x, y, buttons);
}

void X11_SetMousePos(int x, int y) { PlaceMouse(x, y); }

void X11_Beep() { ++Headless.beeps; }
