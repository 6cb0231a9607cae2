// Command table loader and lookups.
#include "ui/command_table.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "ui/console.h"
#include "ui/definition.h"
#include "ui/sysvars.h"

CommandEntry CommandTable[kCommandTableSize];
int CommandCount = 0;
int CommandTableUnloaded = 1;

namespace {

// The longest definition line the readers take (the 255-byte line buffer, newline included).
constexpr size_t kLongestLine = kDefinitionLineSize - 3;

// A decimal number as atoi reads it, but clamped to the int range instead of overflowing.
int DecimalValue(const char* text) {
  errno = 0;
  long v = strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

void Warn(const char* path, int line, const char* what, const char* name) {
  // Skipped lines are silent on the console; the diagnostic is for whoever edits the file.
  fprintf(stderr, "%s line %d: %s%s%s\n", path, line, what, name ? " " : "", name ? name : "");
}

}  // namespace

void ResetCommandTable() {
  memset(CommandTable, 0, sizeof CommandTable);
  CommandCount = 0;
  CommandTableUnloaded = 1;
}

int LoadCommandTable(const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  CommandCount = 0;
  std::string line;
  int lineNumber = 0;
  bool full = false;
  // The names so far, case folded as SameString compares them: a duplicate is found in one
  // look-up instead of a walk of every earlier row.
  std::unordered_set<std::string> seen;
  char* raw = nullptr;  // one line at a time, the newline cut off
  size_t rawSize = 0;
  for (;;) {
    const ssize_t got = getline(&raw, &rawSize, f);
    if (got <= 0) break;
    line.assign(raw, static_cast<size_t>(got));
    if (line.back() == '\n') line.pop_back();
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLongestLine) {
      Warn(path, lineNumber, "line too long, skipped", nullptr);
      continue;
    }
    char name[kDefinitionLineSize];
    char number[kDefinitionLineSize];
    char key[kDefinitionLineSize];
    if (!ParseDefinitionLine(name, line.c_str(), 1) || !ParseDefinitionLine(number, line.c_str(), 2)) {
      // Blank and comment lines are skipped quietly; anything else is reported.
      size_t first = line.find_first_not_of(" \t");
      if (first != std::string::npos && line.compare(first, 2, "//") != 0)
        Warn(path, lineNumber, "not a command definition, skipped", nullptr);
      continue;
    }
    if (CommandCount >= kCommandTableSize) {
      if (!full) Warn(path, lineNumber, "more than 200 commands; the rest are ignored", nullptr);
      full = true;
      continue;
    }
    CommandEntry& e = CommandTable[CommandCount];
    CopyText(e.name, name);
    std::string folded(e.name);
    for (char& ch : folded) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    if (!seen.insert(std::move(folded)).second)
      Warn(path, lineNumber, "duplicate command name (the first row holds):", e.name);
    e.number = DecimalValue(number);
    e.key = ParseDefinitionLine(key, line.c_str(), 3) ? DecimalValue(key) : -1;
    ++CommandCount;
  }
  free(raw);
  fclose(f);
  CommandTableUnloaded = 0;
  return 1;
}

int CommandNumber(const char* name) {
  if (CommandTableUnloaded) {
    char path[kDefinitionLineSize * 2];
    char dir[kDefinitionLineSize];
    if (!GetVarString("SUPPORT_DIR", dir, sizeof dir)) return 0;
    snprintf(path, sizeof path, "%s/command.dat", dir);
    if (!LoadCommandTable(path)) return 0;
  }
  if (!name) return 0;
  for (int i = 0; i < CommandCount; ++i)
    if (SameString(CommandTable[i].name, name)) return CommandTable[i].number;
  return 0;
}

int CommandForKey(int key) {
  for (int i = 0; i < CommandCount; ++i)
    if (CommandTable[i].key != -1 && CommandTable[i].key == key) return CommandTable[i].number;
  return 0;
}
