// The command table: command names and hot keys from "command.dat" in the support directory,
// mapped to command numbers. One row per line:
//
//     CMD(SPHERE, 220)          // name and number
//     CMD(REDRAW, 401, 18)      // with a hot key (a control code, here Ctrl-R)
//
// The keyword is not read. The table is loaded by the first CommandNumber call.
#pragma once

constexpr int kCommandNameSize = 40;  // at most 39 characters
constexpr int kCommandTableSize = 200;

struct CommandEntry {
  char name[kCommandNameSize];
  int number;
  int key;  // character code of the hot key, -1 when none
};

extern CommandEntry CommandTable[kCommandTableSize];
extern int CommandCount;
extern int CommandTableUnloaded;

// The number of the first row named name (case ignored); loads the table on the first call.
// 0 when the name is unknown or the file cannot be read.
int CommandNumber(const char* name);
// The number of the first row whose hot key is key; 0 when none. Does not load the table.
int CommandForKey(int key);

// Reads the table from the file at path into the rows (replacing what they held). Returns 1
// when the file could be read. Rows past the capacity, duplicate names and over-long lines
// are reported on the console and standard error.
int LoadCommandTable(const char* path);
// Forgets the table; the next CommandNumber loads it again.
void ResetCommandTable();
