// ABOUT, VIEWPORT, COMPLEX and SHAPE through the real command loop and input loop of a
// headless session, and a menu-bar pick that runs its command.
#include <string>
#include <vector>

#include "base/text.h"
#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "session.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/menu_bar.h"
#include "ui/picture.h"
#include "ui/screen.h"
#include "ui/screen_save.h"
#include "ui/viewport.h"

namespace {

std::vector<unsigned char> Before, During, After;
int PointerX = 0, PointerY = 0;

void Exit() {
  HeadlessQueueText("EXIT\r");
}

// The about box: CAPTION(46, 13) at column 16, row 9; OK at (10, 10).
void TypeAbout() {
  Before = Snapshot();
  HeadlessQueueText("ABOUT\r");
}
void ClickAboutOk() {
  During = Snapshot();
  PointerX = CellX(26 + 3);
  PointerY = CellY(19);
  HeadlessQueueClick(PointerX, PointerY, kButtonLeft);
}
void SnapThenExit() {
  After = Snapshot();
  Exit();
}

// Pixels that differ in the box region, leaving out where the program draws its arrow.
int BoxDiff(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0,
            int y0, int x1, int y1) {
  int n = DiffIn(a, b, x0, y0, x1, y1);
  return n - DiffIn(a, b, PointerX, PointerY, PointerX + 11, PointerY + 21);
}

class DialogCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartSession(); }
  void TearDown() override { HeadlessSetIdleHook(nullptr); }
};

TEST_F(DialogCommandsTest, AboutOpensAndClosesWithOk) {
  std::string t = RunSteps({TypeAbout, ClickAboutOk, SnapThenExit});
  EXPECT_EQ(t.find("Can't find about.dlg"), std::string::npos) << t;
  EXPECT_GT(DiffIn(Before, During, 128, 135, 511, 344), 1000) << "the box was not drawn";
  EXPECT_EQ(BoxDiff(Before, After, 128, 135, 511, 344), 0) << "the screen under the box";
  EXPECT_EQ(ScreenSaveDepth, 0);
  EXPECT_EQ(Count(t, "*cancel*"), 0);
}

// The layout chooser: CAPTION(68, 26) at column 5, row 2; layout 4's picture button at
// (1, 12), the Cancel button at (50, 22).
void TypeViewport() {
  HeadlessQueueText("VIEWPORT\r");
}
void PickLayout4() {
  QueueClickCell(5 + 1, 2 + 12);
}
void PickCancel() {
  QueueClickCell(5 + 52, 2 + 22);
}

TEST_F(DialogCommandsTest, ViewportChangesTheLayout) {
  ASSERT_EQ(ViewportLayout, 1);
  std::string t = RunSteps({TypeViewport, PickLayout4, Exit});
  EXPECT_EQ(ViewportLayout, 4) << t;
  t = RunSteps({TypeViewport, PickCancel, Exit});
  EXPECT_EQ(ViewportLayout, 4);
  EXPECT_EQ(Count(t, "*cancel* "), 1) << t;
}

int ChosenCommand = 0;
int RecordExtrude() {
  ChosenCommand = 216;
  PendingCommand = 0;
  return 1;
}
void TypeComplex() {
  HeadlessQueueText("COMPLEX\r");
}
void PickExtrude() {
  QueueClickCell(5 + 45, 2 + 5);
}

TEST_F(DialogCommandsTest, ComplexHandsItsChoiceToTheLoop) {
  SetCommandHandler(216, RecordExtrude);
  ChosenCommand = 0;
  std::string t = RunSteps({TypeComplex, PickExtrude, Exit});
  EXPECT_EQ(ChosenCommand, 216) << t;
  EXPECT_EQ(Count(t, "\nCommand: "), 2) << "EXTRUDE ran without a Command prompt between";
}

TEST_F(DialogCommandsTest, ComplexWithoutItsDialogSaysSo) {
  TempDir empty;
  CopyText(SupportDir, empty.path().c_str());
  std::string t = RunSteps({TypeComplex, Exit});
  EXPECT_NE(t.find("Can't find complex.dlg, or Out of Memory!"), std::string::npos) << t;
}

// SHAPE writes the 114 x 72 block around the picked point under the first eight letters of
// the name; cancelled at the centre it leaves an existing picture alone; a name with a
// directory in it is refused.
TempDir* Pictures = nullptr;
void TypeShape() {
  HeadlessQueueText("SHAPE\r");
}
void TypeNineLetters() {
  HeadlessQueueText("abcdefghi\r");
}
void TypeKeep() {
  HeadlessQueueText("keep\r");
}
void TypePath() {
  HeadlessQueueText("../evil\r");
}
void ClickCentre() {
  HeadlessQueueClick(300, 200, kButtonLeft);
}
void CtrlC() {
  HeadlessQueueKey(3);
}

TEST_F(DialogCommandsTest, ShapeCapturesAndNeverClobbersOnCancel) {
  TempDir dir;
  Pictures = &dir;
  CopyText(SupportDir, dir.path().c_str());
  std::string t = RunSteps({TypeShape, TypeNineLetters, ClickCentre, Exit});
  ASSERT_TRUE(FileExists(dir.file("abcdefgh.shp"))) << t;
  EXPECT_FALSE(FileExists(dir.file("abcdefghi.shp")));
  std::vector<int> px(kPictureWidth * kPictureHeight);
  int skipped = -1;
  EXPECT_GE(ReadPictureFile(dir.file("abcdefgh.shp").c_str(), px.data(), -1, &skipped), 144);
  EXPECT_EQ(skipped, 0);
  for (int v : px) ASSERT_GE(v, 0) << "every pixel of the block has a record";

  dir.Write("keep.shp", "precious");
  t = RunSteps({TypeShape, TypeKeep, CtrlC, Exit});
  EXPECT_EQ(ReadFile(dir.file("keep.shp")), "precious") << t;
  EXPECT_EQ(Count(t, "*cancel* "), 1);

  t = RunSteps({TypeShape, TypePath, Exit});
  EXPECT_NE(t.find("A picture name is a plain file name"), std::string::npos) << t;
  EXPECT_FALSE(FileExists(dir.path() + "/../evil.shp"));
  Pictures = nullptr;
}

// A typed centre moves the crosshair, and the block is taken around it, not around the pointer.
void TypeOriginName() {
  HeadlessQueueMotion(20, HeadlessHeight() / 2);
  HeadlessQueueText("origin\r");
}
void TypeOrigin() {
  HeadlessQueueText("0,0,0\r");
}
std::vector<int> ScreenAtOrigin;
void ExitNotingTheOrigin() {
  Vector3 origin;
  WorldToScreen(&WorkView, &origin);
  const int x0 = PixelOf(WorkView.screenX) - 56, y0 = PixelOf(WorkView.screenY) - 36;
  ScreenAtOrigin.clear();
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) ScreenAtOrigin.push_back(HeadlessPixel(x0 + x, y0 + y));
  Exit();
}

TEST_F(DialogCommandsTest, ShapeAtATypedCentreTakesTheBlockThere) {
  TempDir dir;
  CopyText(SupportDir, dir.path().c_str());
  std::string t = RunSteps({TypeShape, TypeOriginName, TypeOrigin, ExitNotingTheOrigin});
  std::vector<int> px(kPictureWidth * kPictureHeight);
  ASSERT_GT(ReadPictureFile(dir.file("origin.shp").c_str(), px.data(), -1, nullptr), 0) << t;
  ASSERT_EQ(ScreenAtOrigin.size(), px.size());
  int differ = 0;
  for (size_t i = 0; i < px.size(); ++i) differ += px[i] != ScreenAtOrigin[i];
  EXPECT_EQ(differ, 0);
}

// The menu bar of the shipped main.mnu: a press on " File " opens its drop-down, a press on
// "Redraw" of "View " runs REDRAW, and the screen under the drop-down comes back.
int RedrawRuns = 0;
int CountRedraw() {
  ++RedrawRuns;
  PendingCommand = 0;
  return 1;
}
void OpenView() {
  Before = Snapshot();
  int x = 0;
  for (int t = 0; t < MenuBar.titleCount; ++t)
    if (std::string(MenuBar.titles[t].text) == "View ") x = MenuBar.titles[t].barX0 + 4;
  PointerX = x;
  PointerY = 5;
  HeadlessQueueClick(x, 5, kButtonLeft);
}
void PickRedraw() {
  During = Snapshot();
  PointerX += 10;
  PointerY = 15 + 7;
  HeadlessQueueClick(PointerX, PointerY, kButtonLeft);
}

TEST_F(DialogCommandsTest, MenuPickRunsItsCommand) {
  SetCommandHandler(401, CountRedraw);
  RedrawRuns = 0;
  std::string t = RunSteps({OpenView, PickRedraw, SnapThenExit});
  EXPECT_EQ(RedrawRuns, 1) << t;
  EXPECT_GT(DiffIn(Before, During, 0, 16, 543, InputLineY - 1), 100) << "no drop-down drawn";
  EXPECT_EQ(BoxDiff(Before, After, 0, 16, 543, InputLineY - 1), 0);
  EXPECT_EQ(MenuDropDownShown, 0);
}

}  // namespace
