// The one line syntax of the program's text files (menus, side menu, dialogs, the command
// table, the colour list and the rewritten configuration lines):
//
//     KEYWORD(arg1, arg2, "quoted, text", ...)   // comment
//
// ParseDefinitionLine splits such a line; ExpandEnvironment replaces %NAME% references and
// tildes. SameString, the case-insensitive comparison every name match uses, lives in
// base/text.h and is re-exported here.
#pragma once

#include <cstddef>

#include "base/text.h"

// Size of the line buffers of every definition-file reader (and of the out buffer a caller
// hands to ParseDefinitionLine).
constexpr int kDefinitionLineSize = 256;

// n = 0 puts the keyword into out, n >= 1 the n-th argument. Returns 1 when that part
// exists; 0 for a comment line, an unclosed quote, a missing argument or a missing ")".
// out must hold kDefinitionLineSize bytes; the text is cut to fit, never written past.
int ParseDefinitionLine(char* out, const char* line, int n);
// The same with an explicit capacity of out (bytes, terminator included).
int ParseDefinitionLine(char* out, size_t outSize, const char* line, int n);

// Expands "%NAME%" (when NAME is set in the environment) and every "~" (when HOME is set) in
// place. text holds size bytes; an expansion that would not fit is cut at the buffer end.
// Returns 1 when everything fitted, 0 when the result was cut.
int ExpandEnvironment(char* text, size_t size);
// The form for the 256-byte line buffers.
inline int ExpandEnvironment(char* text) { return ExpandEnvironment(text, kDefinitionLineSize); }
