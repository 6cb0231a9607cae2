// The XOR pointer across commands that redraw the viewports, restore the screen under a
// dialog or change the layout: afterwards the viewports hold the one crosshair under the
// pointer and nothing of an earlier one. Each case measures at its last step: the picture
// with the crosshair erased must be the picture freshly redrawn.
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "model/vector3.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

std::vector<unsigned char> Shown, Erased, Clean;
int ShownInView = 0;

// The picture with the crosshair, with it erased, and freshly redrawn without one; then the
// crosshair is put back for the rest of the run.
void Measure() {
  Shown = Snapshot();
  ShownInView = PointerInView;
  DrawCursor(MouseX, MouseY, 0);
  Erased = Snapshot();
  RedrawAll();
  Clean = Snapshot();
  DrawCursor(MouseX, MouseY, 1);
}
void MeasureThenExit() {
  Measure();
  HeadlessQueueText("EXIT\r");
}
void MeasureThenCancel() {
  Measure();
  HeadlessQueueKey(3);
}
void Exit() { HeadlessQueueText("EXIT\r"); }

void InView() { HeadlessQueueMotion(300, 200); }
void Elsewhere() { HeadlessQueueMotion(350, 250); }
void TypeViewport() { HeadlessQueueText("VIEWPORT\r"); }
// Layout 6 (four quadrants) of the layout chooser: its picture box at cell (50, 14).
void PickLayout6() { QueueClickCell(50, 14); }
// In the new current viewport of layout 6 (slot 1, bottom right).
void InSlot1() { HeadlessQueueMotion(400, 350); }
void MenuView() { HeadlessQueueClick(270, 6, kButtonLeft); }
void MenuViewports() { HeadlessQueueClick(290, 277, kButtonLeft); }
void TypeAbout() { HeadlessQueueText("ABOUT\r"); }
// OK of the about box (CAPTION(46, 13) at column 16, row 9; OK at (10, 10)).
void ClickAboutOk() { QueueClickCell(26 + 3, 19); }
void KeyF10() { HeadlessQueueKey(KeyF(10)); }
void KeyInsert() { HeadlessQueueKey(kKeyInsert); }
// SPHERE's centre, then REDRAW typed at the radius prompt (a LINE band from the centre).
void TypeSphere() { HeadlessQueueText("SPHERE\r"); }
void ClickCentre() { HeadlessQueueClick(300, 200, kButtonLeft); }
void TypeRedraw() { HeadlessQueueText("REDRAW\r"); }

int ViewTop() { return LineHeight; }
int ViewRight() { return ScreenInfo.sidePanelX - 1; }
int ViewBottom() { return InputLineY - 1; }

// Erasing the one crosshair gives exactly the freshly drawn picture.
void ExpectOnlyTheCurrentCrosshair(const std::string& t) {
  EXPECT_EQ(ShownInView, 1) << t;
  EXPECT_GT(DiffIn(Shown, Erased, 0, ViewTop(), ViewRight(), ViewBottom()), 100)
      << "no crosshair under the pointer";
  EXPECT_EQ(DiffIn(Erased, Clean, 0, ViewTop(), ViewRight(), ViewBottom()), 0)
      << "pixels of an earlier crosshair are left in the viewports\n"
      << t;
}

class CursorBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }
};

struct Case {
  const char* name;
  std::vector<void (*)()> steps;
  int layout;         // the layout afterwards
  const char* shows;  // a text the run prints
};

TEST_F(CursorBalanceTest, RedrawsAndLayoutChangesLeaveOnlyTheCurrentCrosshair) {
  const Case cases[] = {
      {"typed VIEWPORT",
       {InView, TypeViewport, PickLayout6, InSlot1, MeasureThenExit}, 6, ""},
      {"VIEWPORT from the menu bar",
       {InView, MenuView, MenuViewports, PickLayout6, InSlot1, MeasureThenExit}, 6, ""},
      {"ABOUT", {InView, TypeAbout, ClickAboutOk, Elsewhere, MeasureThenExit}, 1, ""},
      {"F10 redraws all", {InView, KeyF10, Elsewhere, MeasureThenExit}, 1, "TEXT = "},
      {"Insert maximises",
       {InView, TypeViewport, PickLayout6, InSlot1, KeyInsert, Elsewhere, MeasureThenExit}, 1,
       ""},
      {"REDRAW inside a prompt with a band",
       {TypeSphere, ClickCentre, InView, TypeRedraw, Elsewhere, MeasureThenCancel, Exit}, 1,
       "Redrawing...\nSPHERE> Radius: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSession();
    std::string t = RunSteps(c.steps);
    EXPECT_EQ(ViewportLayout, c.layout) << t;
    EXPECT_NE(t.find(c.shows), std::string::npos) << t;
    ExpectOnlyTheCurrentCrosshair(t);
  }
}

// EXIT that asks a question the first time and is called off; the second EXIT ends the loop.
int ExitCalls = 0;
int AskingExit() {
  PendingCommand = 0;
  if (ExitCalls++ > 0) return 1;
  SetKeywords("Yes,No", 0, 0);
  SetInputMode(kInputNoPoints);
  Vector3 unused;
  GetPoint("\nSave changes? ", &unused);
  return 0;
}
void CloseRequest() { HeadlessQueueCloseRequest(); }

// The window closed while the crosshair is drawn runs EXIT; the crosshair goes first, so
// the question EXIT asks (and the loop after it is called off) starts on a clean picture.
TEST_F(CursorBalanceTest, CloseRequestErasesTheCrosshairBeforeExit) {
  ExitCalls = 0;
  SetCommandHandler(kCommandExit, AskingExit);
  std::string t = RunSteps({InView, CloseRequest, Elsewhere, MeasureThenCancel, Exit});
  EXPECT_EQ(ExitCalls, 2) << t;
  ExpectOnlyTheCurrentCrosshair(t);
}

}  // namespace
