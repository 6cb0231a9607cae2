// Three creators of helical shapes about an axis along the working view's viewing direction:
// a spiral staircase (a column mesh and one six-face box per stair), a screw (a core mesh and
// a helical thread mesh) and a spring (a helix stored as a pipe).
#pragma once

int Com_Staircase();    // 209
int Com_ScrewThread();  // 210
int Com_Spring();       // 211

// Most steps a spring's helix is built from.
constexpr int kMaxSpringSteps = 10000;

// The three commands in the handler table.
void RegisterHelixCommands();
