// The dialog engine: loading (and refusing) dialog files, the box geometry, the run loop's
// clicks, the field editor, checks, list regions and the screen under nested boxes.
#include "ui/dialog.h"

#include <cstring>
#include <string>

#include "menus_fixture.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/screen_save.h"

namespace {

const char* kSample =
    "// a sample of every element\n"
    "CAPTION(60, 16)\n"
    "TEXT(\"Sample\", 2, 1)\n"
    "CHECK(\"Check\", 2, 3, 5)\n"
    "TEXTBOX(\"Label\", 2, 5, 7)\n"
    "INPUT(9, 5, 10, 7)\n"
    "GRAPH(22, 2, 36, 8, 4)\n"
    "SHAPE(\"\", \"pcube.shp\", 40, 5, 9)\n"
    "BUTTON(\" OK \", 2, 13, 1)\n"
    "BUTTON(\" Cancel \", 10, 13, -1)\n";

Dialog* Open = nullptr;  // the dialog the scripted steps click on

// Absolute cells of an element position given relative to the box.
int Col(int c) {
  return Open->left + c;
}
int Row(int r) {
  return Open->top + r;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreen();
    FillPattern();
    before = Snapshot();
  }
  void TearDown() override {
    StopSteps();
    Open = nullptr;
  }
  int Load(Dialog* d, const char* text, const char* name = "t.dlg") {
    dir.Write(name, text);
    Open = d;
    return LoadDialog(d, dir.file(name).c_str());
  }
  DialogResult Run(Dialog* d, std::vector<void (*)()> steps) {
    Open = d;
    RunInSteps(std::move(steps));
    DialogResult r;
    EXPECT_EQ(RunDialog(d, &r), 1);
    StopSteps();
    return r;
  }
  TempDir dir;
  std::vector<unsigned char> before;
};

TEST_F(DialogTest, CaptionIsCentredInCells) {
  Dialog d;
  ASSERT_EQ(AddCaption(&d, 40, 10), 0);
  EXPECT_EQ(ScreenInfo.textColumns, 80);
  EXPECT_EQ(ScreenInfo.textRows, 32);
  EXPECT_EQ(d.left, 19);
  EXPECT_EQ(d.top, 10);
  EXPECT_EQ(d.right, 59);
  EXPECT_EQ(d.bottom, 20);
  EXPECT_EQ(AddCaption(&d, 10, 10), 4);
}

TEST_F(DialogTest, EveryElementKindLoadsAndTheScreenComesBack) {
  {
    Dialog d;
    ASSERT_EQ(Load(&d, kSample), kDialogLoaded);
    EXPECT_EQ(d.buttonCount, 2);
    EXPECT_EQ(d.checkCount, 1);
    EXPECT_EQ(d.textBoxCount, 1);
    EXPECT_EQ(d.inputCount, 1);
    EXPECT_EQ(d.graphCount, 1);
    EXPECT_EQ(d.shapeCount, 1);
    EXPECT_EQ(d.buttons[1].id, -1);
    EXPECT_EQ(d.buttons[0].col, d.left + 2);
    // The picture is drawn beside its box: the cube's lines are white on black.
    int px, py;
    ShapePicturePosition(d.shapes[0].col, d.shapes[0].row, &px, &py);
    bool white = false;
    for (int y = py; y < py + 72; ++y)
      for (int x = px; x < px + 114; ++x) white = white || HeadlessPixel(x, y) == 15;
    EXPECT_TRUE(white);
    int x1, y1, x2, y2;
    DialogBoxPixels(&d, &x1, &y1, &x2, &y2);
    auto drawn = Snapshot();
    EXPECT_EQ(DiffIn(before, drawn, 0, 0, x1 - 1, 479), 0) << "drawn left of the box";
    EXPECT_EQ(DiffIn(before, drawn, x2 + 1, 0, 639, 479), 0) << "drawn right of the box";
    EXPECT_EQ(DiffIn(before, drawn, 0, y2 + 1, 639, 479), 0) << "drawn below the box";
  }
  EXPECT_EQ(DiffIn(before, Snapshot(), 0, 0, 639, 479), 0);
}

// Bad dialog files: refused with the documented result (and a reason on the console), or the
// bad line skipped; in every case the screen comes back when the dialog is closed.
TEST_F(DialogTest, BadFilesAreRefusedOrTheirLinesSkipped) {
  std::string many = "CAPTION(70, 26)\n";
  for (int i = 0; i < kDialogElementLimit + 5; ++i) many += "TEXT(\"x\", 2, 2)\n";
  std::string longLine = "CAPTION(20, 5)\nTEXT(\"" + std::string(300, 'a') + "\", 1, 1)\n";
  struct Case {
    const char* name;
    std::string text;
    int result;
    int buttons;
  };
  const Case cases[] = {
      {"element before CAPTION", "BUTTON(\"a\", 1, 1, 1)\nCAPTION(20, 5)\n", 2, 0},
      {"second CAPTION",
       "CAPTION(20, 5)\nBUTTON(\"a\", 1, 1, 1)\nCAPTION(20, 5)\nBUTTON(\"b\", 3, 1, 2)\n", 4, 1},
      {"no CAPTION at all", "// nothing\n", 0, 0},
      {"unknown keyword", "CAPTION(20, 5)\nBUTON(\"a\", 1, 1, 1)\nBUTTON(\"b\", 1, 2, 2)\n", 0, 1},
      {"missing argument", "CAPTION(20, 5)\nBUTTON(\"a\", 1, 1)\n", 0, 0},
      {"element outside the box",
       "CAPTION(20, 5)\nBUTTON(\"far away\", 18, 2, 1)\nBUTTON(\"b\", 1, 9, 2)\n", 0, 0},
      {"zero-sized CAPTION", "CAPTION(0, 5)\n", 3, 0},
      {"CAPTION wider than the screen", "CAPTION(268435456, 13)\nBUTTON(\"a\", 1, 1, 1)\n", 3, 0},
      {"CAPTION taller than the screen", "CAPTION(20, 33)\nBUTTON(\"a\", 1, 1, 1)\n", 3, 0},
      {"CAPTION as large as the screen", "CAPTION(80, 32)\nBUTTON(\"a\", 1, 1, 1)\n", 0, 1},
      {"too many elements", many, 3, 0},
      {"line over 253 characters", longLine, 0, 0},
      {"unclosed quote", "CAPTION(20, 5)\nBUTTON(\"a, 1, 1, 1)\n", 0, 0},
  };
  for (const Case& c : cases) {
    {
      Dialog d;
      EXPECT_EQ(Load(&d, c.text.c_str()), c.result) << c.name;
      EXPECT_EQ(d.buttonCount, c.buttons) << c.name;
    }
    EXPECT_EQ(DiffIn(before, Snapshot(), 0, 0, 639, InputLineY - 1), 0) << c.name;
  }
  Dialog d;
  EXPECT_EQ(LoadDialog(&d, dir.file("missing.dlg").c_str()), kDialogNoFile);
}

TEST_F(DialogTest, LabelsOverThirtyNineCharactersAreCut) {
  Dialog d;
  std::string text = "CAPTION(76, 5)\nBUTTON(\"" + std::string(45, 'b') + "\", 1, 2, 1)\n";
  ASSERT_EQ(Load(&d, text.c_str()), 0);
  ASSERT_EQ(d.buttonCount, 1);
  EXPECT_EQ(strlen(d.buttons[0].text), 39u);
}

// Only the stored texts have 40-byte fields: a static text and a check box's text are drawn
// whole.
TEST_F(DialogTest, StaticAndCheckTextsAreNotCut) {
  const std::string longText(45, 't'), longCheck(45, 'c');
  std::string text =
      "CAPTION(76, 5)\nTEXT(\"" + longText + "\", 1, 1)\nCHECK(\"" + longCheck + "\", 1, 3, 4)\n";
  HeadlessClearTextLog();
  Dialog d;
  ASSERT_EQ(Load(&d, text.c_str()), 0);
  ASSERT_EQ(d.checkCount, 1);
  int whole = 0;
  for (const HeadlessText& t : HeadlessTextLog())
    whole += t.text == longText || t.text == longCheck;
  EXPECT_EQ(whole, 2);
}

// The box spans its top row to top + height: an element on that last row is kept, one below
// it is skipped.
TEST_F(DialogTest, AnElementOnTheBoxsLastRowIsKept) {
  Dialog d;
  ASSERT_EQ(Load(&d,
                 "CAPTION(20, 5)\nBUTTON(\"last\", 1, 5, 1)\nBUTTON(\"below\", 1, 6, 2)\n"
                 "CHECK(\"c\", 1, 5, 3)\nINPUT(8, 5, 4, 4)\nGRAPH(12, 4, 14, 5, 5)\n"),
            0);
  ASSERT_EQ(d.buttonCount, 1);
  EXPECT_STREQ(d.buttons[0].text, "last");
  EXPECT_EQ(d.checkCount, 1);
  EXPECT_EQ(d.inputCount, 1);
  EXPECT_EQ(d.graphCount, 1);
  int x1, y1, x2, y2;
  DialogBoxPixels(&d, &x1, &y1, &x2, &y2);
  EXPECT_LE(d.buttons[0].row * LineHeight + LineHeight - 1, y2);
}

void MoveToOk() {
  HeadlessQueueMotion(CellX(Col(3)), CellY(Row(13)));
}
void PressLeft() {
  HeadlessQueueButton(kButtonLeft, 1);
}
void ReleaseLeft() {
  HeadlessQueueButton(kButtonLeft, 0);
}
void ClickOk() {
  QueueClickCell(Col(3), Row(13));
}
void ClickCancel() {
  QueueClickCell(Col(12), Row(13));
}
void ClickCheck() {
  QueueClickCell(Col(3), Row(3));
}
void ClickInput() {
  QueueClickCell(Col(12), Row(5));
}
void ClickShapeBox() {
  QueueClickCell(Col(41), Row(5));
}
void ClickShapePicture() {
  QueueClickCell(Col(50), Row(5));
}
void LeftGraphRow3() {
  QueueClickCell(Col(25), Row(2 + 3), 1);
}
void RightGraphRow3() {
  QueueClickCell(Col(25), Row(2 + 3), 3);
}
void RightGraphRow0() {
  QueueClickCell(Col(30), Row(2), 3);
}
void CtrlC() {
  HeadlessQueueKey(3);
}
void KeysThenOk() {
  HeadlessQueueText("ab");
  HeadlessQueueKey(kKeyF1);
}
void Nothing() {}

TEST_F(DialogTest, RunReportsTheElementUnderAPress) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  struct Case {
    const char* name;
    std::vector<void (*)()> steps;
    int id, row;
  };
  const Case cases[] = {
      {"OK button", {ClickOk}, 1, 0},
      {"Cancel button", {ClickCancel}, -1, 0},
      {"check box", {ClickCheck}, 5, 0},
      {"edit field", {ClickInput}, 7, 0},
      {"picture button box", {ClickShapeBox}, 9, 0},
      {"picture itself is not the button", {ClickShapePicture, ClickOk}, 1, 0},
      {"left press on list row 3", {LeftGraphRow3}, 4, 3},
      {"right press on list row 3", {RightGraphRow3}, 4, -3},
      {"right press on list row 0", {RightGraphRow0}, 4, 0},
      {"Ctrl-C", {CtrlC}, -1, 0},
      {"other keys are dropped", {KeysThenOk, ClickOk}, 1, 0},
      {"hovering only lights", {MoveToOk}, -1, 0},
      {"a script that runs dry cancels", {Nothing}, -1, 0},
  };
  for (const Case& c : cases) {
    DialogResult r = Run(&d, c.steps);
    EXPECT_EQ(r.id, c.id) << c.name;
    EXPECT_EQ(r.row, c.row) << c.name;
    HeadlessQueueButton(kButtonLeft, 0);
    HeadlessQueueButton(kButtonRight, 0);
    int x, y, b;
    X11_GetMouse(&x, &y, &b);
    X11_GetMouse(&x, &y, &b);
    EXPECT_EQ(X11_BiosKeyboard(1), 0) << c.name << ": keys left over";
  }
}

TEST_F(DialogTest, AButtonHeldWhenTheDialogOpensIsNoClick) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  HeadlessQueueMotion(CellX(Col(3)), CellY(Row(13)));
  HeadlessQueueButton(kButtonLeft, 1);  // held down already
  DialogResult r = Run(&d, {ReleaseLeft, PressLeft});
  EXPECT_EQ(r.id, 1);
  HeadlessQueueButton(kButtonLeft, 0);
  // Lit while the pointer is over it.
  EXPECT_EQ(d.buttons[0].lit, 1);
}

// Closing waits for the button to come up; a key typed meanwhile stays queued and does not
// make that wait spin.
TEST_F(DialogTest, ClosingWaitsForTheReleaseWithoutSpinningOnAKey) {
  const int stalls = HeadlessStalledWaits();
  {
    Dialog d;
    ASSERT_EQ(Load(&d, kSample), 0);
    DialogResult r = Run(&d, {[] {
      HeadlessQueueMotion(CellX(Col(3)), CellY(Row(13)));
      HeadlessQueueButton(kButtonLeft, 1);
    }});
    EXPECT_EQ(r.id, 1);
    // While the button is held: a key, and only later the release.
    static int calls;
    calls = 0;
    HeadlessSetIdleHook([] {
      if (++calls == 1)
        HeadlessQueueKey('k');
      else
        HeadlessQueueButton(kButtonLeft, 0);
    });
  }
  HeadlessSetIdleHook(nullptr);
  EXPECT_EQ(HeadlessStalledWaits(), stalls);
  EXPECT_EQ(X11_BiosKeyboard(1), 1) << "the key is still there for whoever reads keys";
  EXPECT_EQ(X11_ClosePending(), 0);
}

TEST_F(DialogTest, ClickedFieldReportsItsWholeStoredText) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  SetInputText(&d, 7, "a rather long value for a ten-cell field");
  DialogResult r = Run(&d, {ClickInput});
  EXPECT_EQ(r.id, 7);
  EXPECT_STREQ(r.text, "a rather long value for a ten-cell field");
}

void TypeXY() {
  HeadlessQueueText("xy\r");
}
void TypeBackspaceThenZ() {
  HeadlessQueueKey(kKeyBackSpace);
  HeadlessQueueText("z\r");
}
void CursorKeyThenAppend() {
  HeadlessQueueKey(kKeyF1);
  HeadlessQueueText("!\r");
}
void TypeThenEscape() {
  HeadlessQueueText("new");
  HeadlessQueueKey(kKeyEsc);
}
void TypeQ() {
  HeadlessQueueText("q");
}
void ClickFarLeft() {
  HeadlessQueueClick(5, 300, kButtonLeft);
}
void ClickFarRight() {
  HeadlessQueueClick(5, 300, kButtonRight);
}
void JustEnter() {
  HeadlessQueueKey(kKeyEnter);
}
void TypeMany() {
  HeadlessQueueText("123456789012345\r");
}
void TypeControlCodes() {
  HeadlessQueueKey(3);
  HeadlessQueueKey(kKeyTab);
  HeadlessQueueText("k\r");
}

// The field editor: the first character replaces the text, Backspace keeps the replace
// state, a key without a character ends it; Enter or a left press accepts, Escape or any other
// button abandons; the field is as wide as it is.
TEST_F(DialogTest, EditInputRules) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<void (*)()> steps;
    int result;
    const char* text;
  };
  const Case cases[] = {
      {"a character replaces", "old", {TypeXY}, 1, "xy"},
      {"Backspace first, then a character still replaces", "old", {TypeBackspaceThenZ}, 1, "z"},
      {"a cursor key first keeps the text", "old", {CursorKeyThenAppend}, 1, "old!"},
      {"Escape abandons", "old", {TypeThenEscape}, 0, nullptr},
      {"a left press elsewhere accepts", "old", {TypeQ, ClickFarLeft}, 1, "q"},
      {"a right press abandons", "old", {TypeQ, ClickFarRight}, 0, nullptr},
      {"at most 8 characters in 10 cells", "", {TypeMany}, 1, "12345678"},
      {"control codes are not text", "", {TypeControlCodes}, 1, "k"},
  };
  for (const Case& c : cases) {
    Dialog d;
    ASSERT_EQ(Load(&d, kSample), 0);
    SetInputText(&d, 7, c.start);
    Open = &d;
    RunInSteps(c.steps);
    int r = EditInput(&d, 7);
    StopSteps();
    EXPECT_EQ(r, c.result) << c.name;
    if (c.text) {
      EXPECT_STREQ(d.editText, c.text) << c.name;
    }
    char stored[kDialogFieldSize];
    GetInputText(&d, 7, stored);
    EXPECT_STREQ(stored, c.start) << c.name << ": EditInput changed the stored text";
    HeadlessQueueButton(kButtonLeft, 0);
    HeadlessQueueButton(kButtonRight, 0);
  }
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  EXPECT_EQ(EditInput(&d, 99), 0);
}

// The press that picked the field does not end the editing; the next press does.
TEST_F(DialogTest, EditInputIgnoresThePressThatPickedTheField) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  HeadlessQueueMotion(CellX(Col(12)), CellY(Row(5)));
  HeadlessQueueButton(kButtonLeft, 1);
  RunInSteps({ReleaseLeft, TypeQ, ClickFarLeft});
  EXPECT_EQ(EditInput(&d, 7), 1);
  StopSteps();
  EXPECT_STREQ(d.editText, "q");
}

// A value wider than its field is shown cut but kept whole: GetInputText gives it all, and
// an edit accepted without a change hands back the whole value, never the shown part.
TEST_F(DialogTest, LongValueIsShownCutButNeverStoredCut) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  const char* value = "/home/someone/a/very/long/directory";
  SetInputText(&d, 7, value);
  EXPECT_STREQ(d.inputs[0].text, "/home/so");  // 8 characters: below 9 cells of 8 pixels
  char stored[kDialogFieldSize];
  GetInputText(&d, 7, stored);
  EXPECT_STREQ(stored, value);
  RunInSteps({JustEnter});
  EXPECT_EQ(EditInput(&d, 7), 1);
  StopSteps();
  EXPECT_STREQ(d.editText, value);
  // Backspace edits the whole value, and typing past the width is refused, not cut.
  RunInSteps({TypeBackspaceThenZ});
  EXPECT_EQ(EditInput(&d, 7), 1);
  StopSteps();
  EXPECT_STREQ(d.editText, "z");
  char small[4];
  GetInputText(&d, 7, small);
  EXPECT_STREQ(small, "/ho");
  GetInputText(&d, 42, small);  // unknown id: untouched
  EXPECT_STREQ(small, "/ho");
}

TEST_F(DialogTest, ChecksAreSetByTheCaller) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  EXPECT_EQ(GetCheck(&d, 5), 0);
  EXPECT_EQ(GetCheck(&d, 6), -1);
  auto plain = Snapshot();
  SetCheck(&d, 5, 1);
  EXPECT_EQ(GetCheck(&d, 5), 1);
  int x0 = d.checks[0].col * 8, y0 = d.checks[0].row * 15;
  EXPECT_GT(DiffIn(plain, Snapshot(), x0, y0, x0 + 31, y0 + 14), 0);
  SetCheck(&d, 5, 0);
  EXPECT_EQ(DiffIn(plain, Snapshot(), x0 - 1, y0 - 1, x0 + 32, y0 + 15), 0);
  DialogResult r = Run(&d, {ClickCheck});
  EXPECT_EQ(r.id, 5);
  EXPECT_EQ(GetCheck(&d, 5), 0) << "the engine itself never changes a check";
}

TEST_F(DialogTest, GraphTextStaysInsideTheRegion) {
  Dialog d;
  ASSERT_EQ(Load(&d, kSample), 0);
  auto empty = Snapshot();
  const DialogGraph& g = d.graphs[0];
  int gx1 = g.x1 * 8 - 1, gy1 = g.y1 * 15 - 1, gx2 = (g.x2 + 1) * 8 - 1, gy2 = (g.y2 + 1) * 15 - 1;
  GraphText(&d, 4, 0, 0, 15, "first row");
  EXPECT_GT(DiffIn(empty, Snapshot(), gx1, gy1, gx2, gy1 + 15), 0);
  GraphText(&d, 4, 0, g.y2 - g.y1 + 1, 15, "below the region");
  GraphText(&d, 4, 10, 2, 15, "a long text running past the right edge");
  GraphText(&d, 4, -3, 3, 15, "negative column");
  GraphText(&d, 99, 0, 0, 15, "unknown id");
  auto written = Snapshot();
  EXPECT_EQ(DiffIn(empty, written, 0, 0, gx1 - 1, 479), 0);
  EXPECT_EQ(DiffIn(empty, written, gx2 + 1, 0, 639, 479), 0);
  EXPECT_EQ(DiffIn(empty, written, 0, gy2 + 1, 639, 479), 0);
  GraphText(&d, 4, 0, 0, -1, nullptr);
  EXPECT_EQ(DiffIn(empty, Snapshot(), 0, 0, 639, 479), 0);
}

// Two overlapping dialogs closed innermost first leave the screen as it was, with images and
// with the file fallback.
TEST_F(DialogTest, NestedDialogsRestoreTheScreen) {
  TempDir cwd;
  cwd.Cd();
  for (int limit : {-1, 0}) {
    FillPattern();
    auto start = Snapshot();
    ScreenSaveImageLimit = limit;
    {
      auto* a = new Dialog;
      ASSERT_EQ(Load(a, kSample), 0);
      auto withA = Snapshot();
      {
        Dialog b;
        ASSERT_EQ(Load(&b, "CAPTION(30, 20)\nBUTTON(\" OK \", 2, 2, 1)\n", "b.dlg"), 0);
      }
      EXPECT_EQ(DiffIn(withA, Snapshot(), 0, 0, 639, 479), 0) << limit;
      delete a;
    }
    EXPECT_EQ(DiffIn(start, Snapshot(), 0, 0, 639, 479), 0) << limit;
    EXPECT_EQ(ScreenSaveDepth, 0);
    EXPECT_FALSE(FileExists(cwd.file("scrn1.tmp")));
  }
  ScreenSaveImageLimit = -1;
}

TEST_F(DialogTest, DialogBuiltInCodeAndClosedTwice) {
  Dialog d;
  EXPECT_EQ(AddButton(&d, "x", 1, 1, 1), 2);
  EXPECT_EQ(AddText(&d, "x", 1, 1), 2);
  ASSERT_EQ(AddCaption(&d, 64, 14), 0);
  EXPECT_EQ(AddText(&d, "This: ", 4, 1), 0);
  EXPECT_EQ(AddButton(&d, "   Instance   ", 4, 3, 1), 0);
  CloseDialog(&d);
  CloseDialog(&d);
  EXPECT_EQ(DiffIn(before, Snapshot(), 0, 0, 639, 479), 0);
}

}  // namespace
