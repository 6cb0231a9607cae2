// Scripted input for the tests that run the program's dialogs and questions: steps queued one
// at a time, each when the program waits with nothing left to take, and clicks on the cells
// of a dialog box as the dialog engine places it.
#pragma once

#include <functional>
#include <string>
#include <vector>

using Step = std::function<void()>;

// Feeds the steps from the next wait on; StopScript ends it (the fixture's TearDown).
void RunScript(std::vector<Step> steps);
void StopScript();

// A dialog box of CAPTION(width, height), as placed on the screen.
struct DialogBox {
  int width, height;
  // A click on the cell (col, row) of the box.
  Step Click(int col, int row) const;
};

Step Type(const std::string& text);  // "\r" is Enter
Step CtrlC();

// The elements of the shipped browser.dlg.
namespace browser {
Step Row(int i);  // list row 0..9
Step NameField();
Step DirField();
Step Up10();
Step Down10();
Step Down1();
Step Pattern(int mode);  // the pattern box of mode 0..4
Step Ok();
Step Cancel();
}  // namespace browser
