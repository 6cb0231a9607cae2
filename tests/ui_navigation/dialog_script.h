// Scripted input for dialogs on the headless platform: clicks on elements found by their id
// in the shipped dialog file, and the text typed into a field after its click.
#pragma once

#include <string>
#include <vector>

// DialogElementCell (the cell of an element by its id) comes with the feed.
#include "tests/support/script_feed.h"

// One action of a script: a click on element id of the file (id 0: none), then, when text is
// not empty, the text and Enter.
struct DialogAction {
  int id;
  std::string text;
};

// Installs the idle hook that queues one action each time the program waits on an empty
// queue (so a field's text comes after the click that opened it: a dialog's wait takes the
// keys queued before a click). After the last action, after() runs once (when set).
void ScriptDialog(const char* file, std::vector<DialogAction> actions, void (*after)());
void StopDialogScript();
