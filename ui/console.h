// The console: the two text rows at the bottom of the window, below "INPUT:", where every
// prompt and message appears. New text goes to the bottom row after what it shows; a newline
// moves the bottom row up (the older row is lost) and starts an empty one.
#pragma once

#include <string>

constexpr int kConsoleLineSize = 256;  // one formatted message: at most 255 characters

extern int CmdCursorX;  // x of the next text on the bottom row
// The cursor, the console rectangle and the transcript back to their start values (the
// transcript file named by QVB_TRANSCRIPT stays open).
void ResetConsoleState();

// Records the console rectangle, sets CmdCursorX to 0 and clears the strip.
void InitCmdArea();
// printf-style message to the console. A message longer than 255 characters is cut.
void CmdPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Everything CmdPrintf showed since start (or the last clear), as formatted, when the platform
// asks for it (X11_KeepsTranscript: the tests' headless platform); else empty, as the program
// keeps no more of the console than its rows show. When the environment names a file in
// QVB_TRANSCRIPT, every message is also appended to it and flushed at once (the end-to-end tests
// read it).
const std::string& CmdTranscript();
void CmdTranscriptClear();
