// The console printer on the headless display (640 x 480, 8-pixel characters).
#include "ui/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_state.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/screen.h"

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ResetProgramState();
    X11_SetVideoMode(18);
    SetScreenMetrics(640, 480, 256, 8, 96);
    ColourScheme.background = 1;
    ColourScheme.foreground = 15;
    InitCmdArea();
    HeadlessClearTextLog();
    CmdTranscriptClear();
  }
  static constexpr int kBottomY = 480 - 15 + 1;  // text top of the bottom row
  const std::vector<HeadlessText>& Log() { return HeadlessTextLog(); }
};

TEST_F(Console, SetUpClearsTheStrip) {
  EXPECT_EQ(CmdCursorX, 0);
  EXPECT_EQ(HeadlessPixel(0, 450), 1);
  EXPECT_EQ(HeadlessPixel(639, 479), 1);
  EXPECT_EQ(HeadlessPixel(0, 449), 0);  // the input line above is not the console's
}

TEST_F(Console, TextContinuesTheBottomRow) {
  CmdPrintf("abc");
  CmdPrintf("%s", "def");
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].text, "abc");
  EXPECT_EQ(Log()[0].x, 0);
  EXPECT_EQ(Log()[0].y, kBottomY);
  EXPECT_EQ(Log()[0].colour, 15);
  EXPECT_EQ(Log()[1].x, 24);
  EXPECT_EQ(CmdCursorX, 48);
  CmdPrintf("%s", "");
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_EQ(CmdCursorX, 48);
  EXPECT_EQ(CmdTranscript(), "abcdef");
}

TEST_F(Console, NewlineScrollsTheBottomRowUp) {
  CmdPrintf("XY");
  int inkBefore = 0, inkUpper = 0, inkBottom = 0;
  for (int y = 465; y < 480; ++y)
    for (int x = 0; x < 16; ++x) inkBefore += HeadlessPixel(x, y) == 15;
  ASSERT_GT(inkBefore, 0);
  CmdPrintf("\n");
  for (int y = 450; y < 465; ++y)
    for (int x = 0; x < 16; ++x) inkUpper += HeadlessPixel(x, y) == 15;
  for (int y = 465; y < 480; ++y)
    for (int x = 0; x < 640; ++x) inkBottom += HeadlessPixel(x, y) != 1;
  EXPECT_EQ(inkUpper, inkBefore);  // the row moved up whole
  EXPECT_EQ(inkBottom, 0);         // and the bottom row is cleared
  EXPECT_EQ(CmdCursorX, 0);

  CmdPrintf("\n\nZ");  // two scrolls: the upper row is empty, Z at the left
  int upper = 0;
  for (int y = 450; y < 465; ++y)
    for (int x = 0; x < 640; ++x) upper += HeadlessPixel(x, y) != 1;
  EXPECT_EQ(upper, 0);
  EXPECT_EQ(Log().back().text, "Z");
  EXPECT_EQ(Log().back().x, 0);
  EXPECT_EQ(CmdCursorX, 8);
}

// A character is moved to the next row when it would not fit whole: 80 characters of 8 pixels
// fill a 640-pixel row exactly.
TEST_F(Console, WrapsByCharacterAtTheRightEdge) {
  std::string text(100, 'a');
  for (int i = 0; i < 100; ++i) text[i] = char('a' + i % 26);
  CmdPrintf("%s", text.c_str());
  ASSERT_EQ(Log().size(), 2u);
  EXPECT_EQ(Log()[0].text, text.substr(0, 80));
  EXPECT_EQ(Log()[1].text, text.substr(80));
  EXPECT_EQ(Log()[1].x, 0);
  EXPECT_EQ(CmdCursorX, 160);
  EXPECT_EQ(CmdTranscript(), text);  // the transcript holds the text as formatted

  // A continued row breaks where its own characters reach the edge.
  CmdPrintf("%s", std::string(70, 'b').c_str());
  EXPECT_EQ(Log()[2].text, std::string(60, 'b'));
  EXPECT_EQ(Log()[3].text, std::string(10, 'b'));
  EXPECT_EQ(CmdCursorX, 80);
}

TEST_F(Console, LongMessagesAreCutAndStopWrapping) {
  std::string text(300, 'q');
  CmdPrintf("%s", text.c_str());
  // Cut to 255 characters; with 254 or more no break is inserted and the row is cut by the
  // window.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].text.size(), 255u);
  EXPECT_EQ(CmdTranscript().size(), 255u);
  EXPECT_EQ(CmdCursorX, 255 * 8);

  SetUp();
  CmdPrintf("%s", std::string(200, 'r').c_str());
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[2].text.size(), 40u);
}

TEST_F(Console, DrawingColourIsRestored) {
  X11_SetColor(9);
  CmdPrintf("\nhello\nworld");
  EXPECT_EQ(X11_GetColor(), 9);
}

TEST_F(Console, TranscriptFileGetsEveryMessage) {
  char name[] = "/tmp/qvb-transcript-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("QVB_TRANSCRIPT", name, 1);
  CmdPrintf("\nCommand: ");
  CmdPrintf("%d", 42);
  unsetenv("QVB_TRANSCRIPT");
  CmdPrintf("not in the file");
  std::ifstream in(name);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "\nCommand: 42");
  remove(name);
}

// Unless a transcript is asked for, as on the real display, the console keeps none of the
// lines it shows (a long session would hold every one), while they are still drawn and still
// go to a transcript file.
TEST_F(Console, NoTranscriptKeptUnlessAskedFor) {
  char name[] = "/tmp/qvb-transcript-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  setenv("QVB_TRANSCRIPT", name, 1);
  HeadlessKeepTranscript(0);
  for (int i = 0; i < 100; ++i) CmdPrintf("\nline %d", i);
  unsetenv("QVB_TRANSCRIPT");
  EXPECT_EQ(CmdTranscript(), "");
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().back().text, "line 99");
  std::ifstream in(name);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str().rfind("\nline 0\nline 1\n", 0), 0u);
  EXPECT_EQ(all.str().find("\nline 99"), all.str().size() - 8);
  remove(name);
  HeadlessKeepTranscript(1);
  CmdPrintf("kept");
  EXPECT_EQ(CmdTranscript(), "kept");
}

TEST_F(Console, BeforeTheWindowOnlyTheTranscript) {
  HeadlessReset();
  CmdPrintf("early");
  EXPECT_EQ(CmdTranscript(), "early");
  EXPECT_TRUE(Log().empty());
}

}  // namespace
