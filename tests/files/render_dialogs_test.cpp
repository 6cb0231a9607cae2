// The render option dialogs driven by their element ids on the shipped dialog files: what
// each element stores, how it is clamped, and that it reaches the next option file.
#include "files/render_dialogs.h"

#include <string>

#include "base/text.h"
#include "files/render_command.h"
#include "files/render_settings.h"
#include "files_fixture.h"
#include "scripted_input.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

const DialogBox Options{66, 22}, Fog{66, 22}, Dirs{76, 24}, Palette{30, 14};
// Elements by id: a click on the cell after the element's own column.
Step OptionsField(int id) {
  // The index is the element id, and the {0, 0} entries at the front only fill ids that have no
  // field here. The order follows the ids, not the screen: 15 and 16 lie on row 13, while 17 and
  // 18 lie above them on row 11.
  static const int cells[][2] = {{0, 0},   {0, 0},   {0, 0},   {0, 0},   {3, 3},   {23, 3},
                                 {43, 3},  {3, 4},   {23, 4},  {43, 4},  {3, 5},   {14, 7},
                                 {44, 7},  {14, 9},  {44, 9},  {14, 13}, {44, 13}, {14, 11},
                                 {44, 11}, {14, 15}, {44, 15}, {14, 17}};
  return Options.Click(cells[id][0], cells[id][1]);
}
Step OptionsClose() {
  return Options.Click(6, 20);
}
Step OptionsCancel() {
  return Options.Click(51, 20);
}
Step OptionsFog() {
  return Options.Click(19, 20);
}
Step FogField(int id) {
  // Indexed by id like the table above, but with a gap in the middle as well: id 8 is a {0, 0}
  // filler and must stay, or each later id would click on its neighbour's cell.
  static const int cells[][2] = {{0, 0},   {0, 0},   {0, 0},   {3, 3},   {25, 3},  {15, 5}, {26, 5},
                                 {37, 5},  {0, 0},   {3, 7},   {15, 9},  {26, 9},  {37, 9}, {3, 11},
                                 {34, 11}, {15, 13}, {44, 13}, {15, 15}, {44, 15}, {15, 17}};
  return Fog.Click(cells[id][0], cells[id][1]);
}
Step FogClose() {
  return Fog.Click(20, 20);
}
Step DirsField(int id) {
  // Ids 13 to 15 sit at the end of the table but high up in the dialog, on rows 4 and 6, so a new
  // row can't simply be appended in screen order.
  static const int cells[][2] = {{0, 0},  {0, 0},  {3, 3},  {39, 3}, {15, 6}, {10, 8},
                                 {32, 8}, {57, 8}, {3, 11}, {3, 13}, {3, 15}, {3, 17},
                                 {3, 19}, {3, 4},  {51, 6}, {39, 4}};
  return Dirs.Click(cells[id][0], cells[id][1]);
}
Step DirsClose() {
  return Dirs.Click(26, 22);
}
Step DirsCancel() {
  return Dirs.Click(42, 22);
}

class RenderDialogsTest : public FilesTest {
 protected:
  void TearDown() override {
    // Needed although Run stops its own script: a test may call RunScript directly, and its script
    // must not outlive the test.
    StopScript();
    FilesTest::TearDown();
  }
  // Queues the steps before calling the dialog, which takes its input from them until it returns.
  // The result is the dialog's own: 1 when closed, 0 when cancelled.
  int Run(int (*dialog)(), std::vector<Step> steps) {
    RunScript(std::move(steps));
    int r = dialog();
    StopScript();
    return r;
  }
};

TEST_F(RenderDialogsTest, OptionsStoreClampedValues) {
  const RenderOptions& o = RenderSettings;
  // Each field meets a different rule. Width 40000 is cut to 32768 and end column 99999 to 32767;
  // height -640 and threshold -0.25 lose their sign; depth -2 keeps it; jitter 2.5 is cut to 1.
  // The last two fields are toggles that take no text.
  EXPECT_EQ(Run(OptionsDialog, {OptionsField(13), Type("40000\r"), OptionsField(14), Type("-640\r"),
                                OptionsField(15), Type("99999\r"), OptionsField(19), Type("-2\r"),
                                OptionsField(20), Type("2.5\r"), OptionsField(21), Type("-0.25\r"),
                                OptionsField(18), Type("abc\r"), OptionsField(17), Type("12\x1b"),
                                OptionsField(4), OptionsField(6), OptionsClose()}),
            1);
  EXPECT_EQ(o.width, 32768);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.endColumn, 32767);
  EXPECT_EQ(o.antialiasDepth, -2);
  EXPECT_EQ(o.jitter, 1.0);
  EXPECT_EQ(o.antialiasThreshold, 0.25);
  EXPECT_EQ(o.startRow, 0) << "not a number stores 0";
  EXPECT_EQ(o.startColumn, 1) << "an abandoned edit keeps the setting";
  EXPECT_EQ(o.displayOn, 0);
  EXPECT_EQ(o.antialiasOn, 1);
  // The next option file holds them.
  std::string t = RenderOptionText();
  EXPECT_NE(t.find("-V -D\n+W32768 +H640  -C\n"), std::string::npos) << t;
  EXPECT_NE(t.find("+A0.25 +R-2 +J1\n"), std::string::npos) << t;
}

TEST_F(RenderDialogsTest, CancelKeepsTheChangesAndReportsIt) {
  // Cancel changes only the return value: the toggle clicked before it is already stored and isn't
  // rolled back. Callers can't rely on a 0 to mean that the settings are as they were.
  EXPECT_EQ(Run(OptionsDialog, {OptionsField(10), OptionsCancel()}), 0);
  EXPECT_EQ(RenderSettings.verbose, 1);
  EXPECT_EQ(Run(DirsDialog, {DirsField(3), DirsCancel()}), 0);
  EXPECT_EQ(ExportBeforeRender, 0);
}

TEST_F(RenderDialogsTest, ChoosersStoreTheirPick) {
  EXPECT_EQ(Run(OptionsDialog,
                {OptionsField(11), Palette.Click(9, 4), OptionsField(12), CtrlC(), OptionsClose()}),
            1);
  EXPECT_EQ(RenderSettings.palette, 1);
  EXPECT_EQ(RenderSettings.displayType, 0) << "a cancelled chooser chooses the first";
  // Run directly, the chooser shows why the cancelled display type above became 0: Ctrl-C makes it
  // return 0, the same value as picking the first entry.
  RunScript({CtrlC()});
  EXPECT_EQ(ChoosePalette(), 0);
}

TEST_F(RenderDialogsTest, FogAndLimits) {
  const RenderOptions& o = RenderSettings;
  // The fog dialog opens inside the options dialog and takes steps from the same script, so
  // FogClose must come before OptionsClose. Symbols have a lower limit, raising 100 to 300; the
  // colour part 7 is cut to 1, and the threshold 40000 to 32767.
  EXPECT_EQ(
      Run(OptionsDialog, {OptionsFog(), FogField(18), Type("100\r"), FogField(15), Type("-3\r"),
                          FogField(6), Type("7\r"), FogField(4), Type("-250.5\r"), FogField(14),
                          Type("40000\r"), FogField(3), FogClose(), OptionsClose()}),
      1);
  EXPECT_EQ(o.maxSymbols, 300);
  EXPECT_EQ(o.quality, -3);
  EXPECT_EQ(o.fogColor.y, 1.0);
  EXPECT_EQ(o.fogDistance, 250.5);
  EXPECT_EQ(o.boundingThreshold, 32767);
  EXPECT_EQ(o.fogOn, 1);
  std::string t = RenderOptionText();
  EXPECT_NE(t.find("-C\n+Q-3\n-A\n"), std::string::npos) << t;
  EXPECT_NE(t.find("+MB32767 +MS300 \n"), std::string::npos) << t;
}

TEST_F(RenderDialogsTest, DirectoriesAndNames) {
  std::vector<Step> steps;
  // Each click moves the output type on by one and wraps at the end, so five clicks pass through
  // all five types and return to 2.
  for (int i = 0; i < 5; ++i) steps.push_back(DirsField(4));
  steps.push_back(DirsField(6));
  steps.push_back(Type("myscene\r"));
  // An over-long or path-like name is refused, not cut into another name.
  steps.push_back(DirsField(5));
  steps.push_back(Type("thirteenchars\r"));
  steps.push_back(DirsField(5));
  steps.push_back(Type("../x\r"));
  steps.push_back(DirsField(8));
  // The extra options are free text: the spaces, semicolon and $(x) are stored unchanged and reach
  // the option file as a line of their own, unlike names, where "/" is refused.
  steps.push_back(Type("+Q3 ; $(x)\r"));
  steps.push_back(DirsField(10));
  steps.push_back(Type("/my scenes\r"));
  steps.push_back(DirsClose());
  CopyText(ImageName, "img");
  EXPECT_EQ(Run(DirsDialog, steps), 1);
  EXPECT_EQ(RenderSettings.outputType, 2) << "five steps come round to where they began";
  EXPECT_STREQ(SceneName, "myscene");
  EXPECT_STREQ(ImageName, "img");
  EXPECT_STREQ(RenderSettings.extraOptions, "+Q3 ; $(x)");
  EXPECT_STREQ(ScenesDir, "/my scenes");
  EXPECT_NE(CmdTranscript().find("Too long: at most 8 characters."), std::string::npos);
  EXPECT_NE(CmdTranscript().find("may not hold \"/\""), std::string::npos);
  std::string t = RenderOptionText();
  EXPECT_NE(t.find("+L/my scenes\n"), std::string::npos) << t;
  EXPECT_NE(t.find("+Imyscene.pov\n"), std::string::npos) << t;
  EXPECT_NE(t.find("\n+Q3 ; $(x)\n"), std::string::npos) << t;
}

TEST_F(RenderDialogsTest, NumberConversions) {
  // The second argument is the upper limit, and -1 switches it off. The sign is dropped before the
  // value is used, so "-640" gives 640, well under 32768.
  EXPECT_EQ(AbsIntOf("-640", 32768), 640);
  EXPECT_EQ(AbsIntOf("12abc", -1), 12);
  EXPECT_EQ(AbsIntOf("abc", -1), 0);
  // Input beyond the range of int stops at the nearest end instead of wrapping. The signed form's
  // lowest value is written as a subtraction because 2147483648 doesn't fit in an int literal.
  EXPECT_EQ(AbsIntOf("-99999999999999999999", -1), 2147483647);
  EXPECT_EQ(SignedIntOf("-99999999999"), -2147483647 - 1);
  double v = 0.5;
  AbsRealOf("nan", 1.0, &v);
  EXPECT_EQ(v, 0.5) << "a value that is not finite is not stored";
  AbsRealOf("1e999", -1, &v);
  EXPECT_EQ(v, 0.5);
  // Reading stops at the first character that doesn't belong to the number, so the trailing x is
  // ignored. The sign is dropped and 0.75 is within the limit of 1.
  AbsRealOf("-0.75x", 1.0, &v);
  EXPECT_EQ(v, 0.75);
}

TEST_F(RenderDialogsTest, AMissingDialogFileChangesNothing) {
  // With its file gone the dialog can't open, and the command returns 0, the same result as a
  // cancel; the console message tells the two apart.
  remove((support + "/fog.dlg").c_str());
  EXPECT_EQ(Com_FogOptions(), 0);
  EXPECT_NE(CmdTranscript().find("Can't find fog.dlg, or Out of Memory!"), std::string::npos);
}

}  // namespace
