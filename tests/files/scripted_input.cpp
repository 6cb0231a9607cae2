#include "scripted_input.h"

#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/screen.h"

namespace {
std::vector<Step> Steps;
size_t Next = 0;
void Feed() {
  if (Next < Steps.size()) Steps[Next++]();
}
}  // namespace

void RunScript(std::vector<Step> steps) {
  Steps = std::move(steps);
  Next = 0;
  HeadlessSetIdleHook(Feed);
}

void StopScript() {
  HeadlessSetIdleHook(nullptr);
  Steps.clear();
}

Step DialogBox::Click(int col, int row) const {
  int w = width, h = height;
  return [=] {
    int left = (ScreenInfo.textColumns + 1) / 2 - w / 2 - 1;
    int top = (ScreenInfo.textRows + 1) / 2 - h / 2 - 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    HeadlessQueueClick((left + col) * ScreenInfo.charWidth + ScreenInfo.charWidth / 2,
                       (top + row) * LineHeight + LineHeight / 2, kButtonLeft);
  };
}

Step Type(const std::string& text) {
  return [=] { HeadlessQueueText(text.c_str()); };
}

Step CtrlC() {
  return [] { HeadlessQueueKey(3); };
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
