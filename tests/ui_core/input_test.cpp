// The keyboard side of the input loop: the typed line, the function keys and hot keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
};

// A button held in a viewport with a key typed meanwhile: the wait for the release sleeps
// until the pointer moves (it never spins on the key, which it does not read), and the key
// is typed once the button is up.
bool ReleaseSeen = false;
TEST_F(InputTest, HeldButtonWithAKeyQueuedSleepsUntilTheRelease) {
  ReleaseSeen = false;
  const int stalls = HeadlessStalledWaits();
  std::string t = RunSteps({[] {
                              HeadlessQueueMotion(200, 200);
                              HeadlessQueueButton(kButtonLeft, 1);
                              HeadlessQueueText("EXIT");
                            },
                            [] {
                              ReleaseSeen = true;
                              HeadlessQueueButton(kButtonLeft, 0);
                              HeadlessQueueText("\r");
                            }});
  EXPECT_TRUE(ReleaseSeen);
  EXPECT_EQ(HeadlessStalledWaits(), stalls);
  EXPECT_EQ(LastCommand, 101) << t;
}

TEST_F(InputTest, TypedLineEndsAtTheScreenEdgeOrAt126Characters) {
  // ASSIGN takes free text. At 640 pixels with 8-pixel characters after "INPUT: " the line
  // holds 73; on a screen wide enough for more the 127th character is dropped.
  std::string script = "ASSIGN\r" + std::string(130, 'a') + "\rEXIT\r";
  RunScript(script.c_str());
  ASSERT_EQ(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].text, std::string(73, 'a'));

  StartSession();
  ScreenInfo.maxX = 4000;
  RunScript(script.c_str());
  ASSERT_EQ(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].result, kAnswerText);
  EXPECT_EQ(Answers[0].text, std::string(126, 'a'));
}

TEST_F(InputTest, BackSpaceEscAndControlCodes) {
  // BackSpace on an empty line does nothing; ESC does nothing; Tab is part of the text.
  RunScript("ASSIGN\r\b\x1b" "ab\bc\td\rEXIT\r");
  ASSERT_EQ(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].text, "ac\td");
}

TEST_F(InputTest, FunctionKeysToggleAndReportKeepingTheTypedLine) {
  static int grid, axis, centre, label, snap, ortho;
  grid = WorkView.showGrid;
  axis = WorkView.showAxis;
  centre = WorkView.showCenter;
  label = WorkView.showLabel;
  snap = WorkView.snapOn;
  ortho = OrthoMode;
  std::string t = RunSteps({
      [] { HeadlessQueueText("ASSIGN\rxy"); },
      [] {
        for (int f = 1; f <= 12; ++f) HeadlessQueueKey(KeyF(f));
        HeadlessQueueKey(KeyF(5));
        HeadlessQueueText("z\rEXIT\r");
      },
  });
  const std::string p = "\nASSIGN> Texture name: ";
  const std::string want = p + "\nLargest available block (in bytes): (enough...) bytes" +
                           "\nSwitching to ACTUAL coordinates" + p + "\nSwitching to POLAR coordinates" + p +
                           "\nSwitching to RELATIVE coordinates" + p + "\nGRID = " + (grid ? "OFF" : "ON") + p +
                           "\nCENTER = " + (centre ? "OFF" : "ON") + p + "\nAXIS = " + (axis ? "OFF" : "ON") + p +
                           "\nTEXT = " + (label ? "OFF" : "ON") + p + "\nGRID = " + (grid ? "ON" : "OFF") + p;
  EXPECT_NE(t.find(want), std::string::npos) << t;
  EXPECT_EQ(CoordDisplayMode, 2);
  EXPECT_NE(OrthoMode, ortho);
  EXPECT_NE(WorkView.snapOn, snap);
  ASSERT_EQ(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].text, "xyz");
}

TEST_F(InputTest, SnapRefusedInSelectMode) {

  SelectMode = 1;
  const int snap = WorkView.snapOn;
  std::string t = RunSteps({[] { HeadlessQueueKey(KeyF(9)); }});
  SelectMode = 0;
  EXPECT_NE(t.find("Unable to set SNAP in Select Mode"), std::string::npos) << t;
  EXPECT_EQ(WorkView.snapOn, snap);
}

TEST_F(InputTest, InsertMaximisesAndRestores) {
  SetViewportLayout(4);
  RunSteps({[] { HeadlessQueueKey(kKeyInsert); }});
  EXPECT_EQ(LayoutSwapped, 1);
  StartSession();
  SetViewportLayout(4);
  RunSteps({[] {
    HeadlessQueueKey(kKeyInsert);
    HeadlessQueueKey(kKeyInsert);
  }});
  EXPECT_EQ(LayoutSwapped, 0);
}

// A hot key is looked up before anything else, letters included.
TEST_F(InputTest, HotKeysComeFirst) {
  CommandTable[0].key = 'l';
  CommandTable[0].number = 201;  // POLYLINE's handler
  std::string t = RunScript("ASSIGN\rl\r\rEXIT\r");
  EXPECT_NE(t.find("*cancel* \nPOLYLINE> From point: "), std::string::npos) << t;
  ASSERT_GE(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].ok, 0);
  ResetCommandTable();
}

}  // namespace
