// Runs the real command loop on the headless platform with a script of answers: each line
// answers the next question when the program waits for a key: typed text and Enter, "click X Y"
// for a pixel, "cell C R" for a character cell, "key N" for one key word, "^C" for Ctrl-C.
// The questions asked on the way are recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/vector3.h"
#include "tests/support/script_feed.h"

using Question = AskedQuestion;

bool Same(const Vector3& a, const Vector3& b, double tolerance = 1e-9);

struct PolyObject;
// The polyline objects of the first layer, oldest first.
std::vector<PolyObject*> PolylinesMade();
// The points of a polyline object.
std::vector<Vector3> PolyPoints(const PolyObject* p);

// A point in the working view's plane: a along its first axis, b along its second.
Vector3 InViewPlane(double a, double b);
// The point as a typed answer, exact to the last bit.
std::string TypedPoint(const Vector3& v);

// The drawing saved to a temporary work file, loaded into an empty drawing (which stays) and
// saved again: the bytes of the two saves, empty where a step failed. The file is removed.
struct SavedTwice {
  std::string first, second;
  bool loaded = false;
};
SavedTwice SaveLoadSave();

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

// How often part occurs in text.
int CountText(const std::string& text, const std::string& part);
// Each of parts appears in text, in this order.
void ExpectInOrder(const std::string& text, const std::vector<const char*>& parts);
// Saves the drawing to a temporary work file, loads it into a fresh drawing (which stays) and
// saves again: the bytes of the two saves in *first and *second.
void SaveLoadSave(std::string* first, std::string* second);

// The loop run on its own (the handler table must be registered): returns the transcript.
std::string RunCommandScript(std::vector<std::string> lines);

class CommandScript : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs the lines and returns the console transcript.
  std::string Run(std::vector<std::string> lines);
  // The same around one call that asks its own questions (an editor, a dialog): the call
  // runs as if command `running` did. Returns the call's result; the transcript is in *text.
  int Call(std::vector<std::string> lines, int (*fn)(void*), void* arg, std::string* text,
           int running = 302);
  // The prompts asked, in order.
  std::vector<std::string> Prompts() const;
  const std::vector<AskedQuestion>& Asked() const;
  // The questions of the last run, as recorded.
  std::vector<AskedQuestion>& asked;
  CommandScript();
};
