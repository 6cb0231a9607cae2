#include "dialog_script.h"

#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/dialog.h"
#include "ui/screen.h"

void DialogElementCell(const char* file, int id, int* col, int* row) {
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

namespace {

const char* File = nullptr;
std::vector<DialogAction> Actions;
size_t Next = 0;
void (*After)() = nullptr;

void Feed() {
  if (Next >= Actions.size()) {
    if (After) After();
    After = nullptr;
    return;
  }
  const DialogAction a = Actions[Next++];
  if (a.id != 0) {
    int col, row;
    DialogElementCell(File, a.id, &col, &row);
    if (col >= 0)
      HeadlessQueueClick(col * ScreenInfo.charWidth + ScreenInfo.charWidth / 2,
                         row * LineHeight + LineHeight / 2, kButtonLeft);
  }
  if (!a.text.empty()) {
    HeadlessQueueText(a.text.c_str());
    HeadlessQueueKey('\r');
  }
}

}  // namespace

void ScriptDialog(const char* file, std::vector<DialogAction> actions, void (*after)()) {
  File = file;
  Actions.clear();
  // A field's text is its own action, after the click.
  for (DialogAction& a : actions) {
    if (a.id != 0 && !a.text.empty()) {
      Actions.push_back({a.id, ""});
      Actions.push_back({0, a.text});
    } else {
      Actions.push_back(a);
    }
  }
  Next = 0;
  After = after;
  HeadlessSetIdleHook(Feed);
}

void StopDialogScript() {
  HeadlessSetIdleHook(nullptr);
  Actions.clear();
}
