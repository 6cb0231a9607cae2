// Closing the window while a dialog, a field edit or a drop-down is open: the open thing goes
// away and the one close request reaches the command loop, which runs EXIT. The user never
// has to close the window twice.
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/dialog.h"
#include "ui/menu_bar.h"
#include "ui/screen_save.h"
#include "ui/startup.h"

namespace {

void CloseRequest() { HeadlessQueueCloseRequest(); }
// Reached only when the loop waits for more after the close: a REDRAW that must not run.
void TypeRedraw() { HeadlessQueueText("REDRAW\r"); }
void TypeAbout() { HeadlessQueueText("ABOUT\r"); }
void TypeTorus() { HeadlessQueueText("TORUS\r"); }
void MenuView() { HeadlessQueueClick(270, 6, kButtonLeft); }

// TORUS stands in for a command with a form: a field edit, then the form run again.
int EditResult = -2, RunAfterEdit = -2;
int FormCommand() {
  PendingCommand = 0;
  Dialog d;
  if (AddCaption(&d, 30, 6) || AddInput(&d, 2, 2, 12, 5) || AddButton(&d, " OK ", 2, 4, 1))
    return 0;
  SetInputText(&d, 5, "old");
  EditResult = EditInput(&d, 5);
  DialogResult r;
  RunDialog(&d, &r);
  RunAfterEdit = r.id;
  return r.id == 1;
}

class CloseRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }

  // EXIT ran on the one close: the step queued after it was never taken.
  void ExpectExitOnTheFirstClose(const std::string& t) {
    EXPECT_EQ(LastCommand, kCommandExit) << t;
    EXPECT_EQ(t.find("\nRedrawing..."), std::string::npos) << "the close was taken by the dialog\n"
                                                           << t;
    EXPECT_EQ(HeadlessQueueLength(), 7) << "REDRAW\\r still queued";
    EXPECT_EQ(X11_ClosePending(), 0) << "the command loop took the request";
    EXPECT_EQ(ScreenSaveDepth, 0) << "the screen under the box is back";
  }
};

TEST_F(CloseRequestTest, CloseDuringADialogRunsExit) {
  std::string t = RunSteps({TypeAbout, CloseRequest, TypeRedraw});
  EXPECT_EQ(Count(t, "*cancel*"), 0) << t;
  ExpectExitOnTheFirstClose(t);
}

TEST_F(CloseRequestTest, CloseDuringAFieldEditRunsExit) {
  SetCommandHandler(221, FormCommand);
  EditResult = RunAfterEdit = -2;
  std::string t = RunSteps({TypeTorus, CloseRequest, TypeRedraw});
  EXPECT_EQ(EditResult, 0) << "the edit is abandoned";
  EXPECT_EQ(RunAfterEdit, -1) << "the form leaves at once, as on Ctrl-C";
  EXPECT_EQ(Count(t, "*cancel*"), 1) << t;
  ExpectExitOnTheFirstClose(t);
}

// A terminating signal while a dialog or a field edit waits ends the program at once, as at
// the Command prompt: the program never waits for another event first.
void TypeViewport() {
  HeadlessQueueText("VIEWPORT\r");
}
void Terminate() {
  SignalExitRequest = SIGTERM;
  X11_WakeFromSignal();
}
void StillRunning() {
  _exit(3);
}

TEST_F(CloseRequestTest, SignalDuringADialogEndsTheProgramAtOnce) {
  SetCommandHandler(221, FormCommand);
  for (void (*open)() : {TypeAbout, TypeViewport, TypeTorus}) {
    EXPECT_EXIT(RunSteps({open, Terminate, StillRunning}), testing::ExitedWithCode(0), "");
  }
}

// The drop-down is the input loop's own: the loop takes the close at once.
TEST_F(CloseRequestTest, CloseWithADropDownOpenClosesItAndRunsExit) {
  std::string t = RunSteps({MenuView, CloseRequest});
  EXPECT_EQ(LastCommand, kCommandExit) << t;
  EXPECT_EQ(MenuDropDownShown, 0) << "the drop-down is still open";
  EXPECT_EQ(ScreenSaveDepth, 0) << "the screen under the drop-down is back";
}

}  // namespace
