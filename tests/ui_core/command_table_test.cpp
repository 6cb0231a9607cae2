// The command table: loading command.dat, lookups by name and hot key, bad files, and the
// shipped command.dat against the command numbers the loop knows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/program_state.h"
#include "base/text.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"

namespace fs = std::filesystem;

namespace {

class CommandTableTest : public ::testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    char tmpl[] = "/tmp/qvb_cmdtab_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ResetProgramState();
    CopyText(SupportDir, dir.c_str());
  }
  void TearDown() override {
    ResetCommandTable();
    fs::remove_all(dir);
  }
  void Write(const std::string& text) { std::ofstream(dir / "command.dat") << text; }
};

TEST_F(CommandTableTest, NamesNumbersAndHotKeys) {
  Write(
      "// comment\n"
      "CMD(SPHERE, 220)\n"
      "\n"
      "ANYWORD( Zoom All , 405, 1)\n"
      "CMD(\"" + std::string(45, 'L') + "\", 7)\n"
      "CMD(SPHERE, 999, 2)\n"
      "CMD(OTHER, 12, 1)\n"
      "CMD(NOTANUMBER, abc)\n"
      "CMD(LONELY)\n"
      "CMD(WIN, 3)\r\n");
  EXPECT_EQ(CommandForKey(1), 0);  // not loaded before the first name lookup
  testing::internal::CaptureStderr();
  EXPECT_EQ(CommandNumber("sphere"), 220);  // first row wins, case ignored
  const std::string t = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CommandNumber("ZOOMALL"), 405);  // unquoted spaces dropped
  EXPECT_EQ(CommandNumber(std::string(39, 'L').c_str()), 7);
  EXPECT_EQ(CommandNumber(std::string(45, 'L').c_str()), 0);
  EXPECT_EQ(CommandNumber("NOTANUMBER"), 0);  // stored with number 0: unknown
  EXPECT_EQ(CommandNumber("LONELY"), 0);
  EXPECT_EQ(CommandNumber("WIN"), 3);  // CR LF line ends
  EXPECT_EQ(CommandNumber("nosuch"), 0);
  EXPECT_EQ(CommandForKey(1), 405);  // first row with the key
  EXPECT_EQ(CommandForKey(2), 999);
  EXPECT_EQ(CommandForKey(-1), 0);   // a row without a key has none
  EXPECT_EQ(CommandForKey(220), 0);
  EXPECT_EQ(CmdTranscript(), "");  // skipped lines are silent on the console
  EXPECT_NE(t.find("duplicate command name (the first row holds): SPHERE"), std::string::npos) << t;
  EXPECT_NE(t.find("line 9: not a command definition, skipped"), std::string::npos) << t;
}

TEST_F(CommandTableTest, MissingFileIsRetried) {
  EXPECT_EQ(CommandNumber("SPHERE"), 0);
  EXPECT_EQ(CommandTableUnloaded, 1);
  Write("CMD(SPHERE, 220)\n");
  EXPECT_EQ(CommandNumber("SPHERE"), 220);
  EXPECT_EQ(CommandTableUnloaded, 0);
}

TEST_F(CommandTableTest, MoreRowsThanTheTableHoldsAndOverlongLines) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += "CMD(C" + std::to_string(i) + ", " + std::to_string(i + 1) + ")\n";
  text += "CMD(LONG, 5, \"" + std::string(300, 'x') + "\")\n";
  text += "CMD(BIG, 99999999999999999999)\n";
  Write(text);
  testing::internal::CaptureStderr();
  EXPECT_EQ(CommandNumber("C0"), 1);
  const std::string t = testing::internal::GetCapturedStderr();
  EXPECT_EQ(CommandNumber("C199"), 200);
  EXPECT_EQ(CommandNumber("C200"), 0);
  EXPECT_EQ(CommandCount, kCommandTableSize);
  EXPECT_EQ(CmdTranscript(), "");
  EXPECT_NE(t.find("more than 200 commands; the rest are ignored"), std::string::npos) << t;
  EXPECT_NE(t.find("line too long, skipped"), std::string::npos) << t;
}

// The shipped table names every command number the loop dispatches, each name once; hot keys
// sit only on control codes that cannot be typed text and are not taken by the input loop.
TEST_F(CommandTableTest, ShippedCommandFile) {
  CopyText(SupportDir, QVB_SOURCE_DIR "/support");
  ASSERT_NE(CommandNumber("EXIT"), 0);
  const int numbers[] = {
      1,   101, 102, 103, 104, 105, 106, 107, 108, 120, 121, 122, 150, 201, 202, 203, 204, 205, 206,
      207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225,
      226, 227, 228, 229, 230, 231, 232, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312,
      313, 314, 315, 316, 317, 420, 501, 502, 503, 510, 511, 512, 801, 802, 803, 804, 810, 820, 951,
      952, 953, 954, 955, 956, 957, 401, 402, 403, 404, 405, 407, 408, 410, 421, 422, 423, 424, 425,
      426, 427, 428, 430, 602, 603, 604, 901, 701, 702, 705, 710, 711, 712, 713, 714, 715};
  std::set<int> named;
  std::set<std::string> names;
  for (int i = 0; i < CommandCount; ++i) {
    const CommandEntry& e = CommandTable[i];
    named.insert(e.number);
    std::string upper;
    for (const char* c = e.name; *c; ++c) upper += char(toupper(*c));
    EXPECT_TRUE(names.insert(upper).second) << "duplicate " << e.name;
    EXPECT_EQ(strpbrk(e.name, " ,"), nullptr) << e.name;
    if (e.key != -1) {
      EXPECT_TRUE(e.key >= 1 && e.key < 32) << e.name;
      EXPECT_TRUE(e.key != 3 && e.key != 8 && e.key != 9 && e.key != 13 && e.key != 27) << e.name;
    }
  }
  for (int n : numbers) EXPECT_TRUE(named.count(n)) << "no name for " << n;
  for (int n : named) EXPECT_TRUE(std::find(std::begin(numbers), std::end(numbers), n) != std::end(numbers)) << n;
  EXPECT_EQ(CmdTranscript().find("command.dat"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(CommandNumber("SPHERE"), 220);
  EXPECT_EQ(CommandNumber("ExportPov"), 108);
}

}  // namespace
