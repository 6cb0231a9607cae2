// Giving way during long work: a redraw, an export or an import brackets itself with
// BeginBreakableWork and EndBreakableWork, the line and face sinks poll PollUserBreak as
// they go, and the work stops (" Terminated...") once UserBreak is set. The break key
// (Ctrl-C) sets it, and so does a pending exit request (a terminating signal or the window's
// close), so that the program ends soon whatever it was doing: the work unwinds and the input
// loop performs the exit.
#pragma once

// Cheap enough to call per line or face: most calls only count; every few hundred a clock is
// read, and some twenty times a second the event queue and the exit request are looked at.
// 1 while UserBreak is set; always 0 outside breakable work.
inline int PollUserBreak();
// The outermost Begin clears UserBreak, and the first look then comes after the first few
// hundred polls (however recent the last look was); brackets nest (a redraw of several viewports
// holds the redraws of each, so one break ends them all).
void BeginBreakableWork();
void EndBreakableWork();

// ---- the poll's counters (read inline by PollUserBreak) ----
extern int UserBreak;       // model/walks.h
extern int BreakableDepth;  // brackets open
extern int BreakPollsLeft;  // polls until the clock is read
// The clock, and every twentieth of a second the exit request and the break key.
int PollUserBreakLook();
// Whether the next PollUserBreak does more than count (it reads the clock, or the break is
// already asked for): work that holds back its output flushes it first.
inline bool PollUserBreakLooks() { return BreakableDepth && (UserBreak || BreakPollsLeft <= 1); }
inline int PollUserBreak() {
  if (!BreakableDepth) return 0;
  if (UserBreak) return 1;
  if (--BreakPollsLeft > 0) return 0;
  return PollUserBreakLook();
}
