// The colour chooser: picks a named colour of the colour list "colors.dat" (support
// directory), eight names at a time, in the dialog "ccolor.dlg". One colour per line:
//
//     NavyBlue(0, 0, 0.5)            // name, red, green, blue
//     Glass(1, 1, 1, 0.9)            // ... and a filter
//
// Every line is one entry of the list, so the file holds colour lines only.
#pragma once

#include "files/texture.h"

struct Dialog;

// Element ids of "ccolor.dlg".
enum : int {
  kColourOk = 1,
  kColourPageUp = 6,
  kColourLineUp = 7,
  kColourPageDown = 8,
  kColourLineDown = 9,
  kColourFirstRow = 10,  // 10..17: the eight rows of names
  kColourName = 20,      // the chosen or typed name
};
constexpr int kColourRows = 8;

// Runs the chooser. On OK with a line selected, *colour receives the line's red, green, blue
// and (when the line has it) filter, and that value is returned; otherwise *colour is
// unchanged and returned.
ColorRGBF ChooseColorDialog(ColorRGBF* colour);
// Shows eight names from line offset on (fields 10..17) and returns the number of lines of
// the colour file (0 when it cannot be read).
int FillColorList(Dialog* d, int offset);

// The colour of one line of the file: 1 when it has a name and its components are finite
// numbers (missing ones count 0; *hasFilter tells whether a fourth was given).
int ParseColourLine(const char* line, char* name, int nameSize, ColorRGBF* colour, int* hasFilter);
