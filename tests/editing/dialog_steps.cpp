/*
 * Plays a scripted user against the command loop on the headless platform. The step functions
 * return closures that queue text, keys or clicks when called, so a cell is worked out only when
 * its turn comes. RunDialogSteps stores them in Steps, and Feed, set as the idle hook, calls the
 * next one each time.
 */
#include "dialog_steps.h"

#include <cstdlib>

#include "base/text.h"
#include "dialog_script.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/config.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace {

std::vector<Step> Steps;
size_t Next = 0;

void Feed() {
  if (Next < Steps.size()) Steps[Next++]();
}

void ClickCell(int col, int row, int button) {
  HeadlessQueueClick(col * ScreenInfo.charWidth + ScreenInfo.charWidth / 2,
                     row * LineHeight + LineHeight / 2, button);
}

}  // namespace

Step Type(const std::string& text) {
  return [text] {
    HeadlessQueueText(text.c_str());
    HeadlessQueueKey('\r');
  };
}

Step Click(const char* file, int id) {
  return [file, id] {
    int col, row;
    DialogElementCell(file, id, &col, &row);
    // A negative column means there is no cell to click, so the step queues nothing.
    if (col >= 0) ClickCell(col, row, kButtonLeft);
  };
}

Step ClickRow(const char* file, int id, int row, int button) {
  return [file, id, row, button] {
    Dialog d;
    if (!LoadSupportDialog(&d, file)) return;
    int col = -1, top = 0;
    for (int i = 0; i < d.graphCount; ++i)
      if (d.graphs[i].id == id) col = d.graphs[i].x1 + 1, top = d.graphs[i].y1;
    CloseDialog(&d);
    if (col >= 0) ClickCell(col, top + row, button);
  };
}

Step ClickBox(int width, int height, int col, int row) {
  return [width, height, col, row] {
    // Boxes are centred as the dialog engine's caption places them.
    int left = (ScreenInfo.textColumns + 1) / 2 - width / 2 - 1;
    // In 30 rows a box 14 high starts at 31 / 2 - 7 - 1 = 7.
    int top = (ScreenInfo.textRows + 1) / 2 - height / 2 - 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    ClickCell(left + col, top + row, kButtonLeft);
  };
}

Step CtrlC() {
  return [] { HeadlessQueueKey(3); };
}

std::string RunDialogSteps(std::vector<Step> steps) {
  steps.push_back(Type("EXIT"));
  Steps = std::move(steps);
  Next = 0;
  HeadlessSetIdleHook(Feed);
  std::string t = RunQueued();
  HeadlessSetIdleHook(nullptr);
  Steps.clear();
  return t;
}

std::string UseTempWorkDir() {
  char dir[] = "/tmp/qvb-editing-XXXXXX";
  // mkdtemp writes the chosen name over the X's, hence the writable array; if it fails, WorkDir
  // stays as it was.
  if (!mkdtemp(dir)) return "";
  CopyText(WorkDir, dir);
  return dir;
}
