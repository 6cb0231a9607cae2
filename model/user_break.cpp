#include "model/user_break.h"

#include <chrono>

#include "model/hooks.h"
#include "model/walks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallsPerClockRead = 256;
constexpr Clock::duration kLookInterval = std::chrono::milliseconds(50);

int breakableDepth = 0;
int callsLeft = kCallsPerClockRead;
Clock::time_point lastLook;

}  // namespace

int PollUserBreak() {
  if (!breakableDepth) return 0;
  if (UserBreak) return 1;
  if (--callsLeft > 0) return 0;
  callsLeft = kCallsPerClockRead;
  const Clock::time_point now = Clock::now();
  if (now - lastLook < kLookInterval) return 0;
  lastLook = now;
  if ((Hooks.exitPending && Hooks.exitPending()) || (Hooks.takeBreakKey && Hooks.takeBreakKey()))
    UserBreak = 1;
  return UserBreak;
}

void BeginBreakableWork() {
  if (breakableDepth++ > 0) return;
  UserBreak = 0;
  // A fresh piece of work looks once its first few hundred steps are done.
  callsLeft = kCallsPerClockRead;
  lastLook = Clock::time_point();
}

void EndBreakableWork() {
  if (breakableDepth > 0) --breakableDepth;
}
