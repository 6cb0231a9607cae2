/*
 * Wraps the script feed and makes clicks and keys into steps that act when the feed runs them.
 */
#include "scripted_input.h"

#include "tests/support/script_feed.h"

void RunScript(std::vector<Step> steps) {
  feed::Start(std::move(steps));
}

void StopScript() {
  feed::Stop();
}

Step DialogBox::Click(int col, int row) const {
  // Copied to locals, so the step holds the numbers and not a pointer to the box.
  int w = width, h = height;
  // Placed as the dialog engine centres a box, when the step runs.
  return [=] {
    // On an 80 by 25 screen a 70 by 21 box gets left 40 - 35 - 1 = 4 and top 13 - 10 - 1 = 2.
    int left = (ScreenInfo.textColumns + 1) / 2 - w / 2 - 1;
    int top = (ScreenInfo.textRows + 1) / 2 - h / 2 - 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    feed::QueueCellClick(left + col, top + row);
  };
}

Step Type(const std::string& text) {
  return feed::Keys(text);
}

Step CtrlC() {
  return feed::CtrlC();
}

namespace browser {
namespace {
const DialogBox Box{70, 21};
}
Step Row(int i) {
  return Box.Click(3, 7 + i);
}
Step NameField() {
  return Box.Click(25, 3);
}
Step DirField() {
  return Box.Click(14, 5);
}
Step Up10() {
  return Box.Click(27, 7);
}
Step Down10() {
  return Box.Click(27, 16);
}
Step Down1() {
  return Box.Click(27, 14);
}
Step Pattern(int mode) {
  return Box.Click(41, 7 + mode);
}
Step Ok() {
  return Box.Click(23, 19);
}
Step Cancel() {
  return Box.Click(39, 19);
}
}  // namespace browser
