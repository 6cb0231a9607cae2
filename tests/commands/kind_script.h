// Scripted runs of object-module commands and editors on the headless program: each line
// of a script answers the next
// question (typed text and Enter, "click x y" for a pixel, "cell c r" for a character cell,
// "key n" for one key word such as 3 for Ctrl-C), and every question asked is recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/vector3.h"

struct Question {
  std::string prompt;
  int band;
  Vector3 base;
};

class KindScript : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The lines answered through the command loop; the console transcript of the run.
  std::string Run(std::vector<std::string> lines);
  // The same around one call that asks its own questions (an editor, a dialog): the call
  // runs as if command `running` did. Returns the call's result; the transcript is in *text.
  int Call(std::vector<std::string> lines, int (*fn)(void*), void* arg, std::string* text,
           int running = 302);
  std::vector<Question> asked;
};

bool Same(const Vector3& a, const Vector3& b, double tolerance = 1e-9);
// Records every line the model draws (through the viewport hooks) while it lives.
struct LineRecorder {
  LineRecorder();
  ~LineRecorder();
  struct Segment {
    Vector3 from, to;
  };
  std::vector<Segment> lines;
  int hitAfter = -1;  // LineTo3D reports a hit on this line (0-based); -1 never
};
