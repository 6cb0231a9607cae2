// Scripted dialog sessions for the editing tests: a list of steps, each queued when the
// program has taken everything queued before (a dialog's wait takes the keys queued before a
// click, so a field's text must come after the click that opens it).
#pragma once

#include <functional>
#include <string>
#include <vector>

using Step = std::function<void()>;

// Types text and Enter (at a prompt or into the field being edited).
Step Type(const std::string& text);
// A left click on element id (INPUT, CHECK or BUTTON) of a support dialog file.
Step Click(const char* file, int id);
// Clicks row of the GRAPH id of the file, with the left or the right button.
Step ClickRow(const char* file, int id, int row, int button);
// A left click on the cell (col, row) of a box of width x height cells built in code.
Step ClickBox(int width, int height, int col, int row);
// Ctrl-C, which cancels a dialog.
Step CtrlC();

// Points WorkDir at a new empty directory (the work textures and the list file go there).
std::string UseTempWorkDir();

// Runs the command loop on the steps, then EXIT; returns the console transcript.
std::string RunDialogSteps(std::vector<Step> steps);
