// The command loop and the transparent dispatcher, driven through the real input loop with
// scripted keys on the headless platform.
#include <gtest/gtest.h>

#include "model/layer.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/startup.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

namespace {

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
};

const char* const kCentre = "\nSPHERE> Center point: ";

TEST_F(CommandLoopTest, TransparentCommandInsideAPointPromptAsksItAgain) {
  // Typed name, then the hot key Ctrl-R of the same command.
  std::string t = RunScript("SPHERE\rREDRAW\r\x12" "1,2,3\r4\rEXIT\r");
  EXPECT_EQ(Count(t, kCentre), 3) << t;
  EXPECT_EQ(Count(t, "*cancel* "), 0) << t;
  ASSERT_EQ(Answers.size(), 2u);
  EXPECT_EQ(Answers[0].result, kAnswerPoint);
  EXPECT_DOUBLE_EQ(Answers[0].point.x, 1);
  EXPECT_DOUBLE_EQ(Answers[0].point.z, 3);
  EXPECT_EQ(Answers[1].result, kAnswerNumber);
  EXPECT_EQ(Answers[1].text, "4");
  EXPECT_EQ(LastCommand, 101);
}

TEST_F(CommandLoopTest, AnotherCommandCancelsThePromptAndRunsNext) {
  std::string t = RunScript("SPHERE\rPOLYLINE\r\rEXIT\r");
  size_t cancel = t.find("*cancel* ");
  ASSERT_NE(cancel, std::string::npos) << t;
  size_t poly = t.find("\nPOLYLINE> From point: ", cancel);
  ASSERT_NE(poly, std::string::npos) << t;
  EXPECT_EQ(t.substr(cancel, poly - cancel).find("Command: "), std::string::npos) << t;
  ASSERT_GE(Answers.size(), 2u);
  EXPECT_EQ(Answers[0].command, 220);
  EXPECT_EQ(Answers[0].ok, 0);
}

TEST_F(CommandLoopTest, SpaceAndEmptyEnterRepeatTheLastCommand) {
  // Enter before any command does nothing; Space after ERASE repeats it; Enter at the Command
  // prompt repeats it as well.
  std::string t = RunScript("\rERASE\ryes\r NO\r\rno\rEXIT\r");
  EXPECT_EQ(Count(t, "\nERASE> Erase Objects <Yes,No>? <Y>:"), 3) << t;
  ASSERT_EQ(Answers.size(), 3u);
  EXPECT_EQ(Answers[0].result, 1);
  EXPECT_EQ(Answers[1].result, 2);
  EXPECT_EQ(Answers[2].result, 2);
}

TEST_F(CommandLoopTest, EmptyEnterByInputMode) {
  // In the centre prompt (Enter repeats) an empty Enter chooses SPHERE again: the prompt
  // fails and SPHERE starts over. In the radius prompt it is the empty answer.
  std::string t = RunScript("SPHERE\r\r5,5\r\rEXIT\r");
  EXPECT_EQ(Count(t, "*cancel* "), 1) << t;
  EXPECT_EQ(Count(t, kCentre), 2) << t;
  ASSERT_EQ(Answers.size(), 3u);
  EXPECT_EQ(Answers[0].ok, 0);
  EXPECT_EQ(Answers[2].result, kAnswerEmpty);
}

TEST_F(CommandLoopTest, CtrlCCancelsACommandAndIsSwallowedAtTheCommandPrompt) {
  std::string t = RunScript("\x03SPHERE\r\x03" "EXIT\r");
  EXPECT_EQ(Count(t, "*cancel* "), 1) << t;
  EXPECT_EQ(LastCommand, 101);
}

TEST_F(CommandLoopTest, UnknownNamesAndAbsentHandlers) {
  const int beeps = HeadlessBeeps();
  // RENDER with its handler unbound: nothing happens, the Command prompt comes back.
  SetCommandHandler(801, nullptr);
  std::string t = RunScript("NOSUCH\rRENDER\rEXIT\r");
  EXPECT_EQ(Count(t, "\nUnknown Command"), 1) << t;
  EXPECT_EQ(HeadlessBeeps(), beeps + 1);
  EXPECT_EQ(Count(t, "\nCommand: "), 3) << t;
  EXPECT_EQ(Count(t, "*cancel* "), 0) << t;
}

TEST_F(CommandLoopTest, SnapsOnlyInsideACommand) {
  // END at the Command prompt: silent, but it becomes the last command.
  std::string t = RunScript("END\r");
  EXPECT_EQ(t.find("(End point of)"), std::string::npos) << t;
  EXPECT_EQ(LastCommand, 101);  // EXIT from the idle close

  StartSession();
  t = RunScript("SPHERE\rEND\r");
  EXPECT_NE(t.find(std::string(kCentre) + "(End point of) " + kCentre), std::string::npos) << t;
}

TEST_F(CommandLoopTest, ExitReturningZeroIsCancelled) {
  static int calls = 0;
  calls = 0;
  SetCommandHandler(101, [] {
    PendingCommand = 0;
    return ++calls == 1 ? 0 : 1;
  });
  std::string t = RunScript("EXIT\rEXIT\r");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Count(t, "*cancel* "), 1) << t;
}

TEST_F(CommandLoopTest, NewEndsTheLoopAndAsksForARestart) {

  RestartRequested = 0;
  SetCommandHandler(102, [] {
    PendingCommand = 0;
    return 1;
  });
  RunScript("NEW\r");
  EXPECT_EQ(RestartRequested, 1);
  RestartRequested = 0;
}

TEST_F(CommandLoopTest, HandlerWithoutPromptIsNotRunAgain) {
  static int calls = 0;
  calls = 0;
  SetCommandHandler(150, [] { return ++calls, 1; });
  RunScript("CLEAR\rEXIT\r");
  EXPECT_EQ(calls, 1);
}

TEST_F(CommandLoopTest, CancelDeselectsWhenDeselectAfterIsSet) {
  FreeAllLayers();
  ASSERT_NE(NewLayerAtHead(), nullptr);
  ObjectNode* n = NewObjectNode(new FaceRecord(), KIND_FACE);
  ASSERT_NE(n, nullptr);
  for (int deselect : {0, 1}) {
    n->selected = 1;
    SelectedCount = 1;
    DeselectAfter = deselect;
    // SPHERE cancelled with Ctrl-C; SELLAYER (no handler yet) never prints "*cancel* ".
    std::string t = RunScript("SPHERE\r\x03SELLAYER\rEXIT\r");
    EXPECT_EQ(Count(t, "*cancel* "), 1) << t;
    EXPECT_EQ(SelectedCount, deselect ? 0 : 1);
    EXPECT_EQ(n->selected, deselect ? 0 : 1);
  }
  DeselectAfter = 1;
  FreeAllLayers();
}

TEST_F(CommandLoopTest, ViewCommandCancelledByAnotherViewCommand) {
  // ZOOMIN inside SPHERE's prompt, then REDRAW during its corner prompt: ZOOMIN is
  // cancelled, REDRAW runs, and SPHERE's prompt comes back.
  std::string t = RunScript("SPHERE\rZOOMIN\rREDRAW\r1,1\r\rEXIT\r");
  EXPECT_NE(t.find("\nZOOMIN>> Upper/Left Corner: *cancel* "), std::string::npos) << t;
  EXPECT_EQ(Count(t, "*cancel* "), 1) << t;
  EXPECT_EQ(Count(t, kCentre), 2) << t;
  ASSERT_GE(Answers.size(), 1u);
  EXPECT_EQ(Answers[0].ok, 1);
  EXPECT_EQ(Answers[0].result, kAnswerPoint);
}

// A view command that fails by itself (nothing to zoom to in an empty scene) does not take
// the interrupted command down with it.
TEST_F(CommandLoopTest, FailingViewCommandKeepsThePrompt) {
  std::string t = RunScript("SPHERE\rZOOMALL\r1,1\r\rEXIT\r");
  EXPECT_EQ(Count(t, kCentre), 2) << t;
  ASSERT_EQ(Answers.size(), 2u) << t;
  EXPECT_EQ(Answers[0].ok, 1);
}

// The last command as it stands at the Command prompt after each script, before the idle
// close runs EXIT over it.
int SeenLast = -1;
void QueueScript(const char* text) {
  HeadlessQueueText(text);
}
void NoteLastThenExit() {
  SeenLast = LastCommand;
  HeadlessQueueText("EXIT\r");
}

TEST_F(CommandLoopTest, ViewCommandAtTheCommandPromptBecomesTheLastCommand) {
  SeenLast = -1;
  std::string t = RunSteps({[] { QueueScript("TOP\r "); }, NoteLastThenExit});
  EXPECT_EQ(WorkView.viewType, kViewTop);
  // Space ran TOP again and left it the last command; then EXIT ended the loop.
  EXPECT_EQ(SeenLast, 423) << t;
  EXPECT_EQ(Count(t, "\nCommand: "), 3) << t;
}

TEST_F(CommandLoopTest, LastCommandAfterViewCommandsAndSnapsAtTheCommandPrompt) {
  struct Case {
    void (*queue)();
    int last;
  } cases[] = {
      {[] { QueueScript("TOP\r"); }, 423},
      {[] { QueueScript("END\r"); }, 701},
      {[] { QueueScript("TOP\rEND\r"); }, 701},
      {[] { QueueScript("END\rTOP\r"); }, 423},
  };
  for (const Case& c : cases) {
    StartSession();
    SeenLast = -1;
    std::string t = RunSteps({c.queue, NoteLastThenExit});
    EXPECT_EQ(SeenLast, c.last) << t;
  }
}

TEST_F(CommandLoopTest, EveryTableNumberIsTransparentOrDispatched) {
  for (int n : {401, 402, 403, 404, 405, 407, 408, 410, 421, 422, 423, 424, 425, 426, 427, 428, 430, 602,
                603, 604, 901})
    EXPECT_EQ(IsTransparentCommand(n), 1) << n;
  for (int n : {1, 101, 102, 220, 420, 501, 701, 705, 710, 951, 957})
    EXPECT_EQ(IsTransparentCommand(n), 0) << n;
}

}  // namespace
