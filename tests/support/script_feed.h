// Scripted input for the tests on the headless platform: one queue of steps fed through the
// platform's idle hook, one step each time the program waits with nothing left to take, and
// the record of the question that stood at every such wait. Each test harness (typed command
// scripts, answer lines, dialog clicks, steps of a session) is a thin layer on this.
//
// Header only, so that every test binary that compiles one of the harnesses gets the feed
// with it, whatever sources its CMakeLists lists.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/vector3.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/screen.h"

// The question standing when the program waited: its prompt, rubber band and base point.
struct AskedQuestion {
  std::string prompt;
  int band;
  Vector3 base;
};

// The absolute cell of element id (an INPUT, CHECK or BUTTON) of a support dialog file;
// -1 and -1 when the file has none.
inline void DialogElementCell(const char* file, int id, int* col, int* row) {
  *col = *row = -1;
  Dialog d;
  if (!LoadSupportDialog(&d, file)) return;
  for (int i = 0; i < d.inputCount; ++i)
    if (d.inputs[i].id == id) *col = d.inputs[i].col, *row = d.inputs[i].row;
  for (int i = 0; i < d.checkCount; ++i)
    if (d.checks[i].id == id) *col = d.checks[i].col, *row = d.checks[i].row;
  for (int i = 0; i < d.buttonCount; ++i)
    if (d.buttons[i].id == id) *col = d.buttons[i].col, *row = d.buttons[i].row;
  CloseDialog(&d);
}

// The names below live in namespace feed, so that a test file that brings a harness header
// in keeps its own short names for its own helpers.
namespace feed {

// One step: queues some input when it runs.
using Step = std::function<void()>;

struct State {
  std::vector<Step> steps;
  size_t next = 0;
  Step atEnd;  // runs at every wait once the steps are used up (when set)
  std::vector<AskedQuestion> asked;
};
inline State Feed;

// Records the question and queues the next step (the idle hook; a harness may call it itself
// to queue the first step before the program starts).
inline void Next() {
  Feed.asked.push_back({PromptText, RubberBandShape, BasePoint});
  // A copy: the step may start another script.
  Step step = Feed.next < Feed.steps.size() ? Feed.steps[Feed.next++] : Feed.atEnd;
  if (step) step();
}

// Feeds the steps from the next wait on; forgets the questions of the script before.
inline void Start(std::vector<Step> steps, Step atEnd = nullptr) {
  Feed.steps = std::move(steps);
  Feed.next = 0;
  Feed.atEnd = std::move(atEnd);
  Feed.asked.clear();
  HeadlessSetIdleHook(Next);
}

// Stops feeding; the questions asked stay readable until the next Start.
inline void Stop() {
  HeadlessSetIdleHook(nullptr);
  Feed.steps.clear();
  Feed.atEnd = nullptr;
}

// ---- step makers ----

// The keys of text, one per character ("\r" is Enter).
inline Step Keys(std::string text) {
  return [text = std::move(text)] { HeadlessQueueText(text.c_str()); };
}
// The text, then Enter.
inline Step Line(const std::string& text) {
  return Keys(text + "\r");
}
inline Step Key(int keyWord) {
  return [keyWord] { HeadlessQueueKey(keyWord); };
}
inline Step CtrlC() {
  return Key(3);
}
inline Step Pixel(int x, int y, int button = kButtonLeft) {
  return [=] { HeadlessQueueClick(x, y, button); };
}

// The pixel centre of a character cell of the screen, by the metrics at the time of the call.
inline int CellX(int col) {
  return col * ScreenInfo.charWidth + ScreenInfo.charWidth / 2;
}
inline int CellY(int row) {
  return row * LineHeight + LineHeight / 2;
}
inline void QueueCellClick(int col, int row, int button = kButtonLeft) {
  HeadlessQueueClick(CellX(col), CellY(row), button);
}
// The metrics are read when the step runs: the screen may not be set up when it is made.
inline Step Cell(int col, int row, int button = kButtonLeft) {
  return [=] { QueueCellClick(col, row, button); };
}

// A click on element id of the dialog file, looked up when the step runs (nothing is queued
// when the file has no such element).
inline Step Element(std::string file, int id) {
  return [file = std::move(file), id] {
    int col, row;
    DialogElementCell(file.c_str(), id, &col, &row);
    if (col >= 0) QueueCellClick(col, row);
  };
}

// One line of a typed script: "click X Y" (a pixel), "cell C R" (a character cell), "key N"
// (one key word), "^C" (Ctrl-C); anything else is typed with Enter.
inline Step FromLine(const std::string& line) {
  int x, y, key;
  if (sscanf(line.c_str(), "click %d %d", &x, &y) == 2) return Pixel(x, y);
  if (sscanf(line.c_str(), "cell %d %d", &x, &y) == 2) return Cell(x, y);
  if (sscanf(line.c_str(), "key %d", &key) == 1) return Key(key);
  if (line == "^C") return CtrlC();
  return Line(line);
}

}  // namespace feed
