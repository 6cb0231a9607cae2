// AREA, ELEVATION, VPOINT and CAMERA typed at the prompt, and the variables and camera
// dialogs driven by clicks on their elements (found by id in the shipped dialog files).
#include "ui/drawing_aids.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "dialog_script.h"
#include "model/layer.h"
#include "model/selection.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/dialog.h"
#include "ui/screen.h"
#include "ui/sysvars.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// Angles wrap into one turn before the pitch rule steps off the vertical: 450 becomes 90 and then
// 89.9, -90 becomes 270 and then 269.9, while 89.95 is close to 90 yet passes unchanged. The
// segment rule drops the sign and the fraction (-7.9 gives 7), raises small or unreadable input to
// 2 and caps huge input at INT_MAX. An aspect of 0 becomes 1.333333.
TEST(DialogFieldRules, TypedTextsBecomeTheStoredValues) {
  struct Case {
    int (*rule)(const char*, double*);
    const char* text;
    int ok;
    double value;
  } cases[] = {
      {PitchFieldValue, "90", 1, 89.9},         {PitchFieldValue, "450", 1, 89.9},
      {PitchFieldValue, "270", 1, 269.9},       {PitchFieldValue, "-90", 1, 269.9},
      {PitchFieldValue, "89.95", 1, 89.95},     {PitchFieldValue, "nan", 0, 0},
      {HeadingFieldValue, "-30", 1, 330},       {HeadingFieldValue, "90", 1, 90},
      {HeadingFieldValue, "inf", 0, 0},         {SegmentFieldValue, "-7.9", 1, 7},
      {SegmentFieldValue, "1", 1, 2},           {SegmentFieldValue, "abc", 1, 2},
      {SegmentFieldValue, "1e300", 1, INT_MAX}, {AspectFieldValue, "0", 1, 1.333333},
      {AspectFieldValue, "2.5", 1, 2.5},        {AspectFieldValue, "-inf", 0, 0},
      {PlainFieldValue, "1e3", 1, 1000},        {PlainFieldValue, "1e999", 0, 0},
  };
  for (const Case& c : cases) {
    // No rule yields -12345, so finding it afterwards proves that a refused text (nan, inf, 1e999)
    // left the output untouched.
    double v = -12345;
    EXPECT_EQ(c.rule(c.text, &v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -12345) << c.text;
  }
}

// ---- the dialogs through the command loop ---------------------------------------------

void Exit() {
  // Passed as the script's after(), it runs once the last action is used up, so the command loop
  // gets an EXIT and RunQueued can return.
  HeadlessQueueText("EXIT\r");
}

// Types the command, then clicks the dialog's elements (and types into its fields).
std::string RunDialogScript(const char* file, const char* command,
                            std::vector<DialogAction> actions) {
  // Id 0 makes ScriptDialog skip the click and queue only a typed line, so the command goes in at
  // the prompt before any element of the dialog is clicked.
  actions.insert(actions.begin(), {0, command});
  ScriptDialog(file, actions, Exit);
  const std::string t = RunQueued();
  // The feed is stopped before the transcript is returned, so a later run in the same test starts
  // without this script's steps.
  StopDialogScript();
  return t;
}

class DrawingAidsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }
};

// The start value -99 is what the caller gets if GetVarInt writes nothing, so the result is never
// an uninitialised number.
int Int(const char* name) {
  int v = -99;
  GetVarInt(name, &v);
  return v;
}
double Real(const char* name) {
  double v = -99;
  GetVarReal(name, &v);
  return v;
}

TEST_F(DrawingAidsTest, VariablesDialogStoresEachFieldAndCheckByItsId) {
  // The checks toggle, so the expected results are the negated old values and must be read before
  // the dialog runs.
  const int world = Int("WORLD"), grid = Int("GRID");
  const double gridX = Real("GRIDX");
  const int erase = EraseNoConfirm, preview = DragPreview, redrawAll = RedrawAllOnAdd;
  // The log is emptied so that the search for redrawn field texts below sees only what is drawn
  // from here on.
  HeadlessClearTextLog();
  const std::string t = RunDialogScript("variable.dlg", "VARIABLES",
                                        {
                                            {11, "450"},   // PITCH
                                            {12, "-30"},   // HEADING
                                            {13, "-7.9"},  // SEG_VALUE
                                            {2, "nan"},    // GRIDX: refused
                                            {6, "0.25"},   // SNAPY
                                            {9, "4"},      // ELEVATION y
                                            {22, ""},      // WORLD
                                            {18, ""},      // erase, no asking
                                            {26, ""},      // drag preview
                                            {28, ""},      // redraw all on add
                                            {1, ""},
                                        });
  EXPECT_EQ(t.find("Can't find"), std::string::npos) << t;
  EXPECT_DOUBLE_EQ(Real("PITCH"), 89.9);
  EXPECT_DOUBLE_EQ(Real("HEADING"), 330);
  EXPECT_EQ(Int("SEG_VALUE"), 7);
  // "nan" was typed into this field, and a refused text has to leave the old value standing even
  // though the other edits are stored.
  EXPECT_DOUBLE_EQ(Real("GRIDX"), gridX);
  EXPECT_DOUBLE_EQ(Real("SNAPY"), 0.25);
  EXPECT_DOUBLE_EQ(WorkView.center.y, 4);
  EXPECT_EQ(Int("WORLD"), !world);
  // GRID was not clicked. A change here would mean that a click landed on the wrong element or
  // that a check is bound to the wrong variable.
  EXPECT_EQ(Int("GRID"), grid);
  EXPECT_EQ(EraseNoConfirm, !erase);
  EXPECT_EQ(DragPreview, !preview);
  EXPECT_EQ(RedrawAllOnAdd, !redrawAll);
  // Each accepted edit is shown again in its field's format at once.
  bool pitchShown = false, segShown = false;
  for (const HeadlessText& e : HeadlessTextLog()) {
    pitchShown |= e.text.rfind("89.90", 0) == 0;
    // A bare prefix "7" would also accept texts such as "70" or "7.9", so the digit must be
    // followed by a blank or stand alone.
    segShown |= e.text.rfind("7 ", 0) == 0 || e.text == "7";
  }
  EXPECT_TRUE(pitchShown);
  EXPECT_TRUE(segShown);
}

TEST_F(DrawingAidsTest, BreakingOffADialogChangesNothing) {
  const double pitch = Real("PITCH");
  const int grid = Int("GRID"), erase = EraseNoConfirm;
  // A field edit and two checks are made first, then element -1 ends the dialog instead of element
  // 1, so all three edits have to be dropped.
  const std::string t =
      RunDialogScript("variable.dlg", "VARIABLES", {{11, "30"}, {21, ""}, {18, ""}, {-1, ""}});
  EXPECT_DOUBLE_EQ(Real("PITCH"), pitch);
  EXPECT_EQ(Int("GRID"), grid);
  EXPECT_EQ(EraseNoConfirm, erase);
  EXPECT_EQ(t.find("*cancel*"), std::string::npos) << "the command itself is done";

  const Vector3 camera = WorkView.camera;
  // This second way out uses Ctrl-C while the dialog is still open. ScriptDialog is called
  // directly because RunDialogScript always passes the plain Exit, and here the key has to be
  // queued ahead of it.
  ScriptDialog("camera.dlg", {{0, "CAMSET"}, {2, "7"}}, [] {
    HeadlessQueueKey(3);  // Ctrl-C
    Exit();
  });
  RunQueued();
  StopDialogScript();
  EXPECT_DOUBLE_EQ(WorkView.camera.x, camera.x);
}

TEST_F(DrawingAidsTest, CameraDialogGivesEveryViewportTheCamera) {
  const int symbol = Int("CAMERA");
  RunDialogScript("camera.dlg", "CAMSET",
                  {{2, "1"},
                   {3, "2"},
                   {4, "-9"},
                   {5, "0.5"},
                   {7, "1"},
                   {8, "0.1"},
                   {12, "400"},  // normalised to 40
                   {13, "0"},
                   {11, ""},
                   {1, ""}});
  // Slots 0 and 3 are checked besides the working view because the dialog must write the camera to
  // the stored viewports as well, not just to the one being edited.
  for (const Viewport* v : {&WorkView, &ViewportSlots[0], &ViewportSlots[3]}) {
    EXPECT_DOUBLE_EQ(v->camera.x, 1);
    EXPECT_DOUBLE_EQ(v->camera.y, 2);
    EXPECT_DOUBLE_EQ(v->camera.z, -9);
    EXPECT_DOUBLE_EQ(v->target.x, 0.5);
    EXPECT_DOUBLE_EQ(v->target.z, 1);
    EXPECT_DOUBLE_EQ(v->up.x, 0.1);
    EXPECT_DOUBLE_EQ(v->fov, 40);
  }
  // Element 13 was given "0", which the aspect rule turns into 1.333333.
  EXPECT_DOUBLE_EQ(AspectRatio, 1.333333);
  EXPECT_EQ(Int("CAMERA"), !symbol);
}

TEST_F(DrawingAidsTest, MissingDialogFilesAreReported) {
  // With the support directory pointing nowhere, neither dialog file can be opened. Both functions
  // must then return 0 and print a message naming the file.
  CopyText(SupportDir, "/nonexistent");
  EXPECT_EQ(VariablesDialog(), 0);
  EXPECT_EQ(CameraDialog(), 0);
  const std::string t = CmdTranscript();
  EXPECT_NE(t.find("Can't find variable.dlg, or Out of Memory!"), std::string::npos) << t;
  EXPECT_NE(t.find("Can't find camera.dlg, or Out of Memory!"), std::string::npos) << t;
}

// ---- typed commands -------------------------------------------------------------------

TEST_F(DrawingAidsTest, AreaTakesANumberAndKeepsTheSizeOnAnEmptyAnswer) {
  // The depth is compared with this start value: an accepted number pushes one view onto the zoom
  // stack, an empty answer pushes none.
  const int depth = ZoomStackDepth(1);
  std::string t = RunScript("AREA\r5\rEXIT\r");
  EXPECT_NE(t.find("Set drawing Area <10>: "), std::string::npos) << t;
  EXPECT_DOUBLE_EQ(WorkView.area, 5);
  EXPECT_EQ(ZoomStackDepth(1), depth + 1);
  // The session carries on between RunScript calls, so the prompt now offers the 5 stored by the
  // previous run.
  t = RunScript("AREA\r\rEXIT\r");
  EXPECT_NE(t.find("Set drawing Area <5>: "), std::string::npos) << t;
  EXPECT_DOUBLE_EQ(WorkView.area, 5);
  EXPECT_EQ(ZoomStackDepth(1), depth + 1) << "nothing typed, nothing saved";
  // Zero is replaced by a tiny positive size, so the area never becomes 0.
  RunScript("AREA\r0\rEXIT\r");
  EXPECT_DOUBLE_EQ(WorkView.area, 1e-14);
  // Inside another command's prompt, which goes on afterwards.
  Answers.clear();
  // AREA takes the 7 and SPHERE's prompt then receives 1,2,3, which is why the first recorded
  // answer has z = 3. The literal is split after \x03 because a hex escape takes every hex digit
  // that follows, and the E of EXIT is one.
  RunScript(
      "SPHERE\rAREA\r7\r1,2,3\r\x03"
      "EXIT\r");
  EXPECT_DOUBLE_EQ(WorkView.area, 7);
  ASSERT_FALSE(Answers.empty());
  EXPECT_EQ(Answers[0].command, 220);
  EXPECT_DOUBLE_EQ(Answers[0].point.z, 3);
}

TEST_F(DrawingAidsTest, ElevationMovesTheCentreAlongTheViewDirection) {
  // In the top view the elevation is the y of the centre: it starts at 2, which the prompt shows,
  // and typing 5 changes y alone.
  SetViewType(&WorkView, kViewTop);
  WorkView.center = Vector3(1, 2, 3);
  const std::string t = RunScript("ELEVATION\r5\rEXIT\r");
  EXPECT_NE(t.find("Set Elevation value <2>: "), std::string::npos) << t;
  EXPECT_DOUBLE_EQ(WorkView.center.x, 1);
  EXPECT_DOUBLE_EQ(WorkView.center.y, 5);
  EXPECT_DOUBLE_EQ(WorkView.center.z, 3);
  RunScript("ELEVATION\r\rEXIT\r");
  EXPECT_DOUBLE_EQ(WorkView.center.y, 5);
}

TEST_F(DrawingAidsTest, VPointSetsTheAnglesAndSwitchesWorldOn) {
  WorkView.world = 0;
  // Both angles start at 0 so that the <0> defaults in the prompts are known and the empty answers
  // have a definite value to keep.
  SetPitch(&WorkView, 0);
  SetHeading(&WorkView, 0);
  std::string t = RunScript("VPOINT\r\r\rEXIT\r");
  EXPECT_EQ(WorkView.world, 1) << "two empty answers keep the angles and show them";
  EXPECT_DOUBLE_EQ(WorkView.pitch, 0);
  WorkView.world = 0;
  t = RunScript("VPOINT\r30\r-45\rEXIT\r");
  EXPECT_NE(t.find("VPOINT>> Set Pitch rotation value <0>: "), std::string::npos) << t;
  EXPECT_NE(t.find("VPOINT>> Set Heading rotation value <0>: "), std::string::npos) << t;
  EXPECT_DOUBLE_EQ(WorkView.pitch, 30);
  // Heading is kept within one turn, so -45 is stored as 360 - 45 = 315.
  EXPECT_DOUBLE_EQ(WorkView.heading, 315);
  // The view it saved is the one on the screen: back to it after a zoom, WORLD still on.
  t = RunScript("ZOOMOUT\rZOOMPREV\rEXIT\r");
  // ZOOMPREV restores the view saved by VPOINT. Had it been saved before WORLD was switched on,
  // the checks below would find world at 0.
  EXPECT_NE(t.find("Unzooming..."), std::string::npos) << t;
  EXPECT_EQ(WorkView.world, 1);
  EXPECT_DOUBLE_EQ(WorkView.pitch, 30);
}

TEST_F(DrawingAidsTest, CameraByTwoPointsReachesEverySlot) {
  // The first point becomes the camera and the second the target, and the loop below expects both
  // in each slot.
  const std::string t = RunScript("CAMERA\r1,2,3\r4,5,6\rEXIT\r");
  EXPECT_NE(t.find("CAMERA> Look_At point: "), std::string::npos) << t;
  for (const Viewport& v : ViewportSlots) {
    EXPECT_DOUBLE_EQ(v.camera.x, 1);
    EXPECT_DOUBLE_EQ(v.camera.z, 3);
    EXPECT_DOUBLE_EQ(v.target.y, 5);
  }
  // Ctrl-C arrives at the Look_At prompt, after 7,7,7 was accepted. The camera must still be at x
  // = 1, so the first point may not be stored until the second is given.
  RunScript(
      "CAMERA\r7,7,7\r\x03"
      "EXIT\r");
  EXPECT_DOUBLE_EQ(WorkView.camera.x, 1) << "broken off at the second point";
}

}  // namespace
