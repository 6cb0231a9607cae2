// EXPORT RAW: every shown layer as its name line followed by one line of nine coordinates per
// triangle, every object in its own coordinates. Hidden layers are left out entirely.
#pragma once

#include "model/vector3.h"

// Command 121: WORK_DIR/WORK_FILENAME.raw. 1 written, 2 failed (the message says which).
int Com_ExportRaw();
// The whole file to ExportFile; 0 when the user broke off.
int WriteRawBody();
// 1 when a RAW reader takes the line for a line of numbers (or for a blank line), not a name:
// its first word starts with a digit, '.', '-' or '+', or is a number by itself ("nan",
// "inf"). The export writes a name that would read so with a '_' in front.
bool RawLineReadsAsNumbers(const char* line);

// One line of the nine coordinates of a triangle to ExportFile, each as "%g" writes it. The
// face sinks' RAW writer (Hooks.rawTriangle).
void WriteRawTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
