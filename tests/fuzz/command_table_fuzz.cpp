// Fuzz target of the command table: every input is read as command.dat from the support
// directory, by the first lookup (odd sizes) or by LoadCommandTable itself, then the rows
// are checked and looked up by name and by hot key.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/text.h"
#include "fuzz_files.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

std::string TablePath;

// The number the first row of that name carries (the lookup's promise), 0 when none.
int FirstNumberOf(const char* name) {
  for (int i = 0; i < CommandCount; ++i)
    if (SameString(CommandTable[i].name, name)) return CommandTable[i].number;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStdout();
  fuzz::MakeDir("commands");
  // No window: the console keeps its transcript only (its drawing is fuzzed elsewhere).
  SetDefaults();
  CopyText(SupportDir, fuzz::Dir().c_str());
  TablePath = fuzz::PathOf("command.dat");
  fuzz::Seed("shipped.dat", fuzz::SourceFile("support/command.dat"));
  fuzz::Seed("small.dat",
             "CMD(SPHERE, 220)\r\nCMD( \"RE DRAW\" , 401, 18) // c\nCMD(sphere,1)\n// x\n"
             "CMD(BIG, 99999999999, -5)\nCMD(NOCLOSE, 3\nCMD(,)\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CmdTranscriptClear();
  ResetCommandTable();
  if (!fuzz::WriteFile(TablePath, data, size)) return 0;
  std::string asName(reinterpret_cast<const char*>(data),
                     strnlen(reinterpret_cast<const char*>(data), size));
  if (asName.size() >= kCommandNameSize) asName.resize(kCommandNameSize - 1);
  if (size % 2) {
    const int n = CommandNumber(asName.c_str());
    FUZZ_CHECK(!CommandTableUnloaded);
    FUZZ_CHECK(n == FirstNumberOf(asName.c_str()));
  } else {
    FUZZ_CHECK(LoadCommandTable(TablePath.c_str()) == 1);
  }
  FUZZ_CHECK(CommandCount >= 0 && CommandCount <= kCommandTableSize);
  // Every name is bounded; the lookups (each a walk of the table) are checked on at most 64
  // entries spread over it, which keeps a full table's input linear instead of quadratic.
  const int stride = CommandCount > 64 ? CommandCount / 64 + 1 : 1;
  for (int i = 0; i < CommandCount; ++i)
    FUZZ_CHECK(strnlen(CommandTable[i].name, sizeof CommandTable[i].name) <
               sizeof CommandTable[i].name);
  for (int i = (size + 0u) % unsigned(stride); i < CommandCount; i += stride) {
    const CommandEntry& e = CommandTable[i];
    FUZZ_CHECK(CommandNumber(e.name) == FirstNumberOf(e.name));
    if (e.key != -1) {
      const int byKey = CommandForKey(e.key);
      int j = 0;
      while (CommandTable[j].key != e.key) ++j;
      FUZZ_CHECK(byKey == CommandTable[j].number);
    }
  }
  CommandNumber(nullptr);
  CommandForKey(-1);
  return 0;
}
