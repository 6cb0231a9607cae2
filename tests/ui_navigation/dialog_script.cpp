#include "dialog_script.h"

void ScriptDialog(const char* file, std::vector<DialogAction> actions, void (*after)()) {
  std::vector<feed::Step> steps;
  // A field's text is its own step, after the click.
  for (const DialogAction& a : actions) {
    if (a.id != 0) steps.push_back(feed::Element(file, a.id));
    if (!a.text.empty()) steps.push_back(feed::Line(a.text));
    if (a.id == 0 && a.text.empty()) steps.push_back(nullptr);  // a wait with nothing queued
  }
  feed::Step once;
  if (after)
    once = [after, done = false]() mutable {
      if (!done) after();
      done = true;
    };
  feed::Start(std::move(steps), std::move(once));
}

void StopDialogScript() {
  feed::Stop();
}
