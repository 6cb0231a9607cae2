/*
 * Counts polls so that the clock is read once in 256 calls and the exit request and break key are
 * asked at most once per 50 ms, with one counter and one look time shared by nested brackets.
 */
#include "model/user_break.h"

#include <chrono>

#include "model/hooks.h"
#include "model/walks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallsPerClockRead = 256;
constexpr Clock::duration kLookInterval = std::chrono::milliseconds(50);

Clock::time_point lastLook;

}  // namespace

int BreakableDepth = 0;
int BreakPollsLeft = kCallsPerClockRead;

int PollUserBreakLook() {
  // Reset before the early return, so a look that comes too soon costs another 256 polls.
  BreakPollsLeft = kCallsPerClockRead;
  const Clock::time_point now = Clock::now();
  if (now - lastLook < kLookInterval) return 0;
  lastLook = now;
  if ((Hooks.exitPending && Hooks.exitPending()) || (Hooks.takeBreakKey && Hooks.takeBreakKey()))
    UserBreak = 1;
  return UserBreak;
}

void BeginBreakableWork() {
  if (BreakableDepth++ > 0) return;
  UserBreak = 0;
  // A fresh piece of work looks once its first few hundred steps are done.
  BreakPollsLeft = kCallsPerClockRead;
  lastLook = Clock::time_point();
}

void EndBreakableWork() {
  // An unmatched End leaves the depth at 0, so the next Begin is still the outermost.
  if (BreakableDepth > 0) --BreakableDepth;
}
