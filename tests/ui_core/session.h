// A headless session for the integration tests: the real start-up of the screen, the menus
// and the command table from the shipped support files, the program's handler table, and
// small test-only command handlers bound to command numbers whose real modules come later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/vector3.h"

// Answers the test handlers received, in order.
struct Answer {
  int command;      // the number of the handler that asked
  int ok;           // GetPoint's result
  int result;       // InputResult
  Vector3 point;    // the point, for a point answer
  std::string text; // InputText
};
extern std::vector<Answer> Answers;

// Starts the session: headless display, defaults, support files, handlers. Clears the
// transcript.
void StartSession();
// Queues text (one key per character; "\r" is Enter) and runs the command loop until EXIT.
// Returns the console transcript of the run.
std::string RunScript(const char* text);
// Runs the loop on whatever the test queued.
std::string RunQueued();

// Runs the loop on a script of steps: the first is queued at once, each next one when the
// program has taken everything queued before (so pointer events, which the platform takes
// ahead of queued keys, come in their place).
std::string RunSteps(std::vector<void (*)()> steps);
// The same for steps of any kind (feed::Step of tests/support/script_feed.h).
std::string RunFeed(std::vector<std::function<void()>> steps);

// The count of non-overlapping occurrences of needle in hay.
int Count(const std::string& hay, const std::string& needle);
