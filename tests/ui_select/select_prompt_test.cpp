// The selection prompts through the real command and input loops: scripted keys and clicks on
// the headless platform, over a small scene of cubes in the FRONT view.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "tests/support/script_feed.h"
#include "ui/command_loop.h"
#include "ui/selection_prompt.h"
#include "ui/viewport.h"

namespace {

// ---- the scene ----
// Layer "ONE": cubes A at (0,0,0) and B at (4,0,0); layer "TWO": cube C at (-4,0,0); a hidden
// layer "GONE": cube D at (0,-4,0). Every cube is 1 x 1 x 1 from its position; a click on a
// cube's position hits its corner, where three of its edges meet.
ObjectNode *A, *B, *C, *D;
Layer *One, *Two, *Gone;

ObjectNode* AddCube(double x, double y) {
  PrimitiveRecord r;
  r.kind = PRIM_CUBE;
  r.position = Vector3(x, y, 0);
  r.size = Vector3(1, 1, 1);
  r.scale = Vector3(1, 1, 1);
  return NewPrimitiveObject(&r);
}

Layer* AddLayer(const char* name) {
  Layer* l = NewLayerAtHead();
  snprintf(l->name, sizeof l->name, "%s", name);
  return l;
}

void BuildScene() {
  FreeAllLayers();
  SelectedCount = 0;
  Gone = AddLayer("GONE");
  D = AddCube(0, -4);
  Gone->visible = 0;
  Two = AddLayer("TWO");
  C = AddCube(-4, 0);
  One = AddLayer("ONE");
  B = AddCube(4, 0);
  A = AddCube(0, 0);
}

// ---- the test commands that ask "Select Objects>" ----
struct Selection {
  int returned;  // SelectObjects' result
  int count;     // SelectedCount right after it
  int single;    // SingleSelectMode right after it
};
std::vector<Selection> Selections;

int Finish(int n) {
  Selections.push_back({n, SelectedCount, SingleSelectMode});
  // Another command was chosen: give up, as every editing command does.
  if (n == 0 && PendingCommand > 0 && PendingCommand != RunningCommand) return 0;
  PendingCommand = 0;
  return 1;
}

int TestMove() { return Finish(SelectObjects()); }  // MOVE (303)
int TestEdit() {                                    // COPY (304): one object only
  SingleSelectMode = 1;
  return Finish(SelectObjects());
}

// ---- the script: keys and clicks, each fed once everything before it was taken ----
int PixelX(const Vector3& p) {
  WorldToScreen(&WorkView, &p);
  return PixelOf(WorkView.screenX);
}
int PixelY(const Vector3& p) {
  WorldToScreen(&WorkView, &p);
  return PixelOf(WorkView.screenY);
}

feed::Step Keys(const char* text) { return feed::Keys(text); }
// A click on a world point, placed in the view as it stands when the step runs.
feed::Step Click(double x, double y) {
  return [at = Vector3(x, y, 0)] { HeadlessQueueClick(PixelX(at), PixelY(at), kButtonLeft); };
}

std::string Play(std::vector<feed::Step> steps) { return RunFeed(std::move(steps)); }

class SelectPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartSession();
    SetCommandHandler(303, TestMove);
    SetCommandHandler(304, TestEdit);
    Selections.clear();
    BuildScene();
  }
  void TearDown() override {
    FreeAllLayers();
    SelectedCount = 0;
  }
};

// The scene lies inside the viewport, and the cubes are far enough apart for the pick box.
TEST_F(SelectPromptTest, SceneIsInsideTheViewport) {
  for (double x : {-4.0, 0.0, 4.0, 5.0}) {
    Vector3 p(x, 0, 0);
    EXPECT_TRUE(PointInWorkView(PixelX(p), PixelY(p))) << x;
  }
  EXPECT_GT(PixelX(Vector3(1, 0, 0)) - PixelX(Vector3(0, 0, 0)), 8);
}

TEST_F(SelectPromptTest, PickSelectsTheObjectUnderThePickBox) {
  std::string t = Play({Keys("MOVE\r"), Click(0, 0), Click(2, 2), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(A->selected, 1);
  EXPECT_EQ(B->selected + C->selected + D->selected, 0);
  EXPECT_NE(t.find("\nSelect Objects> \nStatus <Found: 1, Total: 1> "), std::string::npos) << t;
  // The empty spot finds nothing and the prompt goes on.
  EXPECT_NE(t.find("\nStatus <Found: 0, Total: 1> "), std::string::npos) << t;
  EXPECT_NE(t.find("Done!"), std::string::npos) << t;
}

TEST_F(SelectPromptTest, TypedPointPicksToo) {
  std::string t = Play({Keys("MOVE\r4,0,0\rE\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(B->selected, 1);
  EXPECT_EQ(A->selected, 0);
}

// Exit before anything was selected is refused; the prompt goes on.
TEST_F(SelectPromptTest, ExitNeedsASelection) {
  std::string t = Play({Keys("MOVE\rE\r"), Click(-4, 0), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_NE(t.find("Must Select an Object First!"), std::string::npos) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(C->selected, 1);
}

TEST_F(SelectPromptTest, WindowSelectsEverythingItTouches) {
  // A window round A and B, not C; the hidden D lies inside it too.
  std::string t = Play({Keys("MOVE\rW\r"), Click(-1, -5), Click(6, 2), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_NE(t.find("\nWindow> Upper/Left corner <Cancel>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nWindow> Lower/Right corner <Cancle>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nStatus <Found: 2, Total: 2> "), std::string::npos) << t;
  EXPECT_EQ(Selections[0].returned, 2);
  EXPECT_EQ(A->selected + B->selected, 2);
  EXPECT_EQ(C->selected + D->selected, 0);
}

// "C", or an empty answer, at either corner gives the window up; the prompt goes on.
TEST_F(SelectPromptTest, WindowCancelled) {
  std::string t = Play({Keys("MOVE\rW\rC\rW\r\rW\r"), Click(-1, -1), Keys("C\r"), Click(0, 0), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_EQ(Count(t, "*Cancle*"), 3) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(A->selected, 1);
  EXPECT_EQ(B->selected, 0);
}

TEST_F(SelectPromptTest, RemoveDeselectsAndIgnoresUnselected) {
  std::string t = Play({Keys("MOVE\r"), Click(0, 0), Click(4, 0), Keys("R\r"), Click(-4, 0), Click(0, 0),
                       Keys("A\r"), Click(-4, 0), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_NE(t.find("\nRemove Objects> "), std::string::npos) << t;
  // In remove mode the unselected C is passed over, the selected A is taken off.
  EXPECT_NE(t.find("\nRemove Objects> \nStatus <Found: 0, Total: 2> "), std::string::npos) << t;
  EXPECT_NE(t.find("\nStatus <Found: 1, Total: 1> "), std::string::npos) << t;
  // Back in add mode C is taken.
  EXPECT_EQ(Selections[0].returned, 2);
  EXPECT_EQ(A->selected, 0);
  EXPECT_EQ(B->selected + C->selected, 2);
}

TEST_F(SelectPromptTest, NothingToRemove) {
  std::string t = Play({Keys("MOVE\rR\r"), Click(0, 0), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_NE(t.find("Nothing to Remove!"), std::string::npos) << t;
  EXPECT_EQ(t.find("\nRemove Objects> "), std::string::npos) << t;
  // Still in add mode: the click selects.
  EXPECT_EQ(A->selected, 1);
}

TEST_F(SelectPromptTest, ByLayerTakesTheWholeLayer) {
  std::string t = Play({Keys("MOVE\rB\r"), Click(0, 0), Keys("B\r"), Click(-4, 0), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_NE(t.find("Select by LAYER = ON"), std::string::npos) << t;
  EXPECT_NE(t.find("Select by LAYER = OFF"), std::string::npos) << t;
  EXPECT_NE(t.find("\nStatus <Found: 1, Total: 2> "), std::string::npos) << t;
  EXPECT_EQ(Selections[0].returned, 3);
  EXPECT_EQ(A->selected + B->selected + C->selected, 3);
}

// Single-select mode: B is refused, and the first object ends the prompt (no E needed).
TEST_F(SelectPromptTest, SingleSelectEndsAtOneObject) {
  std::string t = Play({Keys("COPY\rB\r"), Click(4, 0), Keys("MOVE\r"), Click(2, 2), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 2u) << t;
  EXPECT_NE(t.find("Can only select ONE object!"), std::string::npos) << t;
  EXPECT_EQ(t.find("Select by LAYER"), std::string::npos) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(Selections[0].count, 1);
  EXPECT_EQ(Selections[0].single, 0);
  // The next SelectObjects is a plain one again: a click on nothing leaves it open.
  EXPECT_NE(t.find("\nStatus <Found: 0, Total: 0> "), std::string::npos) << t;
  EXPECT_EQ(Count(t, "Must Select an Object First!"), 1) << t;
}

// A window in single-select mode takes one object, even where it covers two.
TEST_F(SelectPromptTest, SingleSelectWindowTakesOne) {
  std::string t = Play({Keys("COPY\rW\r"), Click(-1, -1), Click(6, 2)});
  ASSERT_GE(Selections.size(), 1u) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(Selections[0].count, 1);
  EXPECT_EQ(A->selected + B->selected, 1);
}

// Another command chosen during "Select Objects>" (here typed, and Ctrl-C) clears the selection
// and SelectObjects returns 0.
TEST_F(SelectPromptTest, AnotherCommandClearsTheSelection) {
  std::string t = Play({Keys("MOVE\r"), Click(0, 0), Keys("REDRAW\r"), Click(4, 0), Keys("ERASE\r"),
                       Keys("No\rMOVE\r"), Click(0, 0), Keys("\x03")});
  ASSERT_EQ(Selections.size(), 2u) << t;
  for (const Selection& s : Selections) {
    EXPECT_EQ(s.returned, 0);
    EXPECT_EQ(s.count, 0);
  }
  EXPECT_EQ(A->selected + B->selected, 0);
  // REDRAW runs inside the prompt and the selection goes on across it.
  EXPECT_NE(t.find("\nStatus <Found: 1, Total: 2> "), std::string::npos) << t;
}

// An empty Enter repeats the running command: the prompt ends with the selection kept.
TEST_F(SelectPromptTest, EmptyEnterEndsWithTheSelection) {
  std::string t = Play({Keys("MOVE\r"), Click(0, 0), Keys("\r")});
  ASSERT_GE(Selections.size(), 1u) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(Selections[0].count, 1);
}

// Hidden layers take no part: neither a pick nor a window finds D.
TEST_F(SelectPromptTest, HiddenLayersTakeNoPart) {
  std::string t = Play({Keys("MOVE\r"), Click(0, -4), Keys("W\r"), Click(-0.5, -4.5), Click(1.5, -2.5),
                       Keys("E\r")});
  EXPECT_EQ(D->selected, 0);
  EXPECT_EQ(Count(t, "\nStatus <Found: 0, Total: 0> "), 2) << t;
  Gone->visible = 1;
  Selections.clear();
  t = Play({Keys("MOVE\r"), Click(0, -4), Keys("E\r")});
  ASSERT_EQ(Selections.size(), 1u) << t;
  EXPECT_EQ(Selections[0].returned, 1);
  EXPECT_EQ(D->selected, 1);
}

// ---- the selection commands ----

TEST_F(SelectPromptTest, PickCommandsSelectAndDeselect) {
  std::string t = Play({Keys("SELECT\r"), Click(2, 2), Click(0, 0), Keys("SELLAYER\r"), Click(-4, 0)});
  EXPECT_NE(t.find("\nSelect an Object> \nNo Objects found\nSelect an Object> "), std::string::npos) << t;
  EXPECT_NE(t.find("Status <Found: 1, Total: 1> "), std::string::npos) << t;
  EXPECT_NE(t.find("Status <Found: 1, Total: 2> "), std::string::npos) << t;
  EXPECT_EQ(A->selected + C->selected, 2);
  EXPECT_EQ(B->selected, 0);
  EXPECT_EQ(t.find("*cancel*"), std::string::npos) << t;

  // SELECT adds B; DESELLAYER on A takes all of ONE off; DESELECT passes over the
  // unselected B and finds nothing.
  t = Play({Keys("SELECT\r"), Click(4, 0), Keys("DESELLAYER\r"), Click(0, 0), Keys("DESELECT\r"), Click(4, 0)});
  EXPECT_EQ(A->selected + B->selected, 0);
  EXPECT_EQ(C->selected, 1);
  EXPECT_EQ(SelectedCount, 1);
  EXPECT_NE(t.find("Status <Found: 1, Total: 1> "), std::string::npos) << t;
  EXPECT_NE(t.find("\nNo Objects found"), std::string::npos) << t;
}

TEST_F(SelectPromptTest, WindowCommands) {
  std::string t = Play({Keys("SELWINDOW\r"), Click(-5, -5), Click(1.5, 2), Keys("DESELWINDOW\r"),
                       Click(-0.5, -0.5), Click(1.5, 2), Keys("SELWINDOW\rC\r")});
  EXPECT_NE(t.find("\nSELECT> Upper/Left corner of Window <Cancel>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nStatus <Found: 2, Total: 2> "), std::string::npos) << t;
  EXPECT_NE(t.find("\nStatus <Found: 1, Total: 1> "), std::string::npos) << t;
  EXPECT_NE(t.find("\nNo Objects found"), std::string::npos) << t;
  EXPECT_EQ(C->selected, 1);
  EXPECT_EQ(A->selected + B->selected + D->selected, 0);
  EXPECT_EQ(t.find("*cancel*"), std::string::npos) << t;
}

TEST_F(SelectPromptTest, DeselectAllClearsEverything) {
  std::string t = Play({Keys("SELWINDOW\r"), Click(-5, -1), Click(6, 2), Keys("DESELECTALL\r")});
  EXPECT_NE(t.find("\nStatus <Found: 3, Total: 3> "), std::string::npos) << t;
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(A->selected + B->selected + C->selected, 0);
  EXPECT_EQ(t.find("*cancel*"), std::string::npos) << t;
}

}  // namespace
