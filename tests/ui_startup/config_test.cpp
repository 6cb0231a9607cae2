// The configuration file: line rules, every kind of key, bad input, the search order and the
// directory check.
#include "ui/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/program_state.h"
#include "base/text.h"
#include "model/selection.h"
#include "ui/startup.h"

namespace {

// A temporary directory that is removed with its content.
struct TempDir {
  std::string path;
  TempDir() {
    char name[] = "/tmp/qvb-config-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string Sub(const std::string& name) const {
    std::string p = path + "/" + name;
    mkdir(p.c_str(), 0755);
    return p;
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name) << text;
  }
};

// What the reader printed on the console, and its diagnostics on stderr.
std::string Diagnostics;

// Applies text as a configuration file; returns what it printed on the console.
std::string Apply(const std::string& text) {
  FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ApplyConfigFile(f, "qvb.ini");
  fflush(stdout);
  fflush(stderr);
  Diagnostics = testing::internal::GetCapturedStderr();
  std::string out = testing::internal::GetCapturedStdout();
  fclose(f);
  return out;
}

class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    start = cwd;
    ResetProgramState();
    SetDefaults();
  }
  void TearDown() override { ASSERT_EQ(chdir(start.c_str()), 0); }
  std::string start;
};

TEST_F(Config, DefaultsStandWithoutAFile) {
  EXPECT_STREQ(MainDir, "/qvb");
  EXPECT_STREQ(WorkDir, "/qvb/work");
  EXPECT_STREQ(SupportDir, "/qvb/support");
  EXPECT_STREQ(PovDir, "/povray");
  EXPECT_STREQ(ScenesDir, "/povray/scenes");
  EXPECT_STREQ(PovOutDir, "/povray/scenes");
  EXPECT_STREQ(LibraryDir, "/povray/include");
  EXPECT_STREQ(MainMenuName, "main.mnu");
  EXPECT_STREQ(SideMenuName, "side.mnu");
  EXPECT_STREQ(RendererName, "povray.exe");
  EXPECT_STREQ(WorkFileName, "qvb");
  EXPECT_STREQ(SceneName, "qvb");
  EXPECT_EQ(VideoMode, 18);
  EXPECT_EQ(CrosshairColor, 7);
  EXPECT_EQ(CrosshairSize, 10);
  EXPECT_EQ(MouseSpeedX + MouseSpeedY, 16);
  EXPECT_EQ(SegmentValue, 12);
  EXPECT_EQ(ColourScheme.background, 1);
  EXPECT_EQ(ColourScheme.view_boarder, 12);
  EXPECT_EQ(*ColourSchemeEntry(30), 1);  // side_selectfg
  EXPECT_EQ(*ColourSchemeEntry(4), 7);
  EXPECT_EQ(ColourSchemeEntry(31), nullptr);
}

TEST_F(Config, EveryKindOfKey) {
  std::string out = Apply(
      "[video]\n"
      "VIEW_BKCOLOR = lblue\n"
      "view_grid=PINK\n"
      "side_selectfg=White\n"
      "general_color=\n"
      "videomode=800x600x256\n"
      "[end]\n"
      "[FILENAMES]\n"
      "popup=my.mnu\n"
      "povray=qvb-povray\n"
      "side=\n"
      "[END]\n"
      "[OTHER] ; switches\n"
      "crosshairs_color=-1\n"
      "chrosshairs_type=1,-20\n"
      "mouse_speed=4\n"
      "optimize_povout=0\n"
      "bezier_output=99999999999999\n"
      "[END]\n");
  EXPECT_EQ(ColourScheme.view_bkcolor, 9);
  EXPECT_EQ(ColourScheme.view_grid, 16);
  EXPECT_EQ(ColourScheme.side_selectfg, 15);
  EXPECT_EQ(ColourScheme.general_color, 16);  // a colour key without a value
  EXPECT_EQ(VideoMode, 259);
  EXPECT_STREQ(MainMenuName, "my.mnu");
  EXPECT_STREQ(RendererName, "qvb-povray");
  EXPECT_STREQ(SideMenuName, "side.mnu");  // a name key without a value is ignored
  EXPECT_EQ(CrosshairColor, 15);
  EXPECT_EQ(CrosshairType, 1);
  EXPECT_EQ(CrosshairSize, 20);
  EXPECT_EQ(MouseSpeedX, 4);
  EXPECT_EQ(MouseSpeedY, 8);
  EXPECT_EQ(OptimizePovOut, 0);
  EXPECT_EQ(BezierOutput, INT_MAX);  // clamped, never undefined
  EXPECT_EQ(out, "");
  // The model's walks get their copies of the colours they draw with.
  EXPECT_EQ(ModelBackgroundColor, 9);
  EXPECT_EQ(ModelHighlightColor, 16);
  EXPECT_EQ(ModelCrosshairColor, 15);

  Apply("[OTHER]\ncrosshairs_color=3\nchrosshairs_type=0,40\nmouse_speed=2,3\n[END]\n");
  EXPECT_EQ(CrosshairColor, 7);
  EXPECT_EQ(CrosshairType, 0);
  EXPECT_EQ(CrosshairSize, 20);  // type 0 leaves the size
  EXPECT_EQ(MouseSpeedX, 2);
  EXPECT_EQ(MouseSpeedY, 3);
}

TEST_F(Config, UnknownVideoModeWarnsAndGivesDefault) {
  VideoMode = 261;
  std::string out = Apply("[VIDEO]\nvideomode=1280x1024\n[END]\n");
  EXPECT_EQ(VideoMode, 18);
  EXPECT_NE(
      out.find("Warning: Couldn't find match <1280x1024>, using default \"640x480x16\" mode\n"),
      std::string::npos);
}

TEST_F(Config, SectionsAndComments) {
  // A key before any section is ignored; "[VIDEO] ; screen" opens the section; the section
  // without [END] runs to the end of the file. Nothing of it reaches the console.
  std::string out = Apply("view_text=RED\n; comment line\n\n[VIDEO] ; screen\nview_text=GREEN\n");
  EXPECT_EQ(ColourScheme.view_text, 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(Diagnostics.find("[VIDEO] has no [END]"), std::string::npos);

  // Only "[END]" alone closes: followed by blanks it is an entry and ignored, so the next
  // header is an entry too and the keys after it still belong to [VIDEO]. Keys of another
  // section are ignored there.
  out = Apply("[VIDEO]\nview_text=RED\n[END]   ; done\n[OTHER]\nview_text=BLUE\nfoo=1\n[END]\n");
  EXPECT_EQ(ColourScheme.view_text, 1);
  EXPECT_EQ(out, "");
  out = Apply("[OTHER]\nview_text=RED\nbeep_sounds=0\n[END]\n");
  EXPECT_EQ(ColourScheme.view_text, 1);
  EXPECT_EQ(BeepSounds, 0);
  EXPECT_EQ(out, "");
  EXPECT_NE(Diagnostics.find("unknown key \"view_text\" in [OTHER]"), std::string::npos);

  // A section header before the [END] of the open one is an ignored entry.
  out = Apply("[DIRECTORIES]\nqvbmain=/a\n[VIDEO]\nview_text=CYAN\n[END]\n[BOGUS]\n");
  EXPECT_STREQ(MainDir, "/a");
  EXPECT_EQ(ColourScheme.view_text, 1);
  EXPECT_EQ(out, "");
  EXPECT_NE(Diagnostics.find("unknown section [BOGUS]"), std::string::npos);

  // CR LF line ends.
  Apply("[FILENAMES]\r\nside=other.mnu\r\n[END]\r\n");
  EXPECT_STREQ(SideMenuName, "other.mnu");
}

TEST_F(Config, OverlongLinesAndValuesAreRefused) {
  // A line of 253 characters is read; a longer one is ignored whole, so its tail can never
  // be read as an entry of its own.
  std::string dir253 = "support=/" + std::string(253 - 9, 's');
  std::string out =
      Apply("[DIRECTORIES]\n" + dir253 + "\n" + std::string(300, ';') + "povray=/evil\n[END]\n");
  EXPECT_STREQ(PovDir, "/povray");
  EXPECT_NE(Diagnostics.find("line 3 is longer than 253 characters; ignored"), std::string::npos);
  EXPECT_EQ(out, "");
  // The 253-character line holds a value too long for its 100-byte buffer: refused, the
  // default stays.
  EXPECT_STREQ(SupportDir, "/qvb/support");
  EXPECT_NE(Diagnostics.find("the value of \"support\" is longer than 99 characters"),
            std::string::npos);

  // 99 characters fit; 100 do not.
  std::string d99 = "/" + std::string(98, 'd');
  Apply("[DIRECTORIES]\nscenes=" + d99 + "\npov_out=" + d99 + "e\n[END]\n");
  EXPECT_EQ(std::string(ScenesDir), d99);
  EXPECT_STREQ(PovOutDir, "/povray/scenes");

  // Names: 12 characters fit a 13-byte buffer, 13 are refused, never cut to another name.
  out = Apply("[FILENAMES]\npopup=abcdefgh.mnu\nside=abcdefghi.mnu\n[END]\n");
  EXPECT_STREQ(MainMenuName, "abcdefgh.mnu");
  EXPECT_STREQ(SideMenuName, "side.mnu");
  EXPECT_NE(Diagnostics.find("\"side\" is longer than 12 characters"), std::string::npos);
  EXPECT_EQ(out, "");
}

TEST_F(Config, EnvironmentAndHomeExpansionIsBounded) {
  const char* home = getenv("HOME");
  std::string savedHome = home ? home : "";
  setenv("HOME", "/home/tester", 1);
  setenv("QVB_TEST_ROOT", "/srv/qvb", 1);
  setenv("QVB_TEST_LONG", ("/" + std::string(150, 'L')).c_str(), 1);
  std::string out = Apply(
      "[DIRECTORIES]\nqvbwork=~/work\nsupport=%QVB_TEST_ROOT%/support\n"
      "scenes=%QVB_TEST_LONG%\nlibrary=\"/with blank/inc\"\n[END]\n");
  EXPECT_STREQ(WorkDir, "/home/tester/work");
  EXPECT_STREQ(SupportDir, "/srv/qvb/support");
  EXPECT_STREQ(ScenesDir, "/povray/scenes");  // 151 characters after expansion: refused
  EXPECT_NE(Diagnostics.find("\"scenes\" is longer than 99"), std::string::npos);
  EXPECT_STREQ(LibraryDir, "/with blank/inc");
  if (home)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
  unsetenv("QVB_TEST_ROOT");
  unsetenv("QVB_TEST_LONG");
}

TEST_F(Config, RelativeDirectoriesAreTakenAgainstTheStartDirectory) {
  TempDir t;
  ASSERT_EQ(chdir(t.path.c_str()), 0);
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  Apply("[DIRECTORIES]\nqvbmain=.\nqvbwork=work\nsupport=sub/support\n[END]\n");
  EXPECT_EQ(std::string(WorkDir), std::string(cwd) + "/work");
  EXPECT_EQ(std::string(SupportDir), std::string(cwd) + "/sub/support");
  EXPECT_EQ(std::string(MainDir), std::string(cwd) + "/.");
}

// The search order, told apart by the video mode each file sets.
TEST_F(Config, SearchOrder) {
  TempDir t;
  std::string home = t.Sub("home"), qvb = t.Sub("lib"), run = t.Sub("run");
  t.Write("home/.qvbrc", "[VIDEO]\nvideomode=640x400x256\n[END]\n");
  t.Write("lib/qvb.ini", "[VIDEO]\nvideomode=800x600x16\n[END]\n");
  t.Write("rc.ini", "[VIDEO]\nvideomode=1024x768x16\n[END]\n");
  ASSERT_EQ(chdir(run.c_str()), 0);
  const char* oldHome = getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  auto read = [] {
    VideoMode = 0;
    testing::internal::CaptureStdout();
    ReadConfig();
    return testing::internal::GetCapturedStdout();
  };

  setenv("HOME", home.c_str(), 1);
  setenv("QVB", qvb.c_str(), 1);
  unsetenv("QVBRC");
  read();
  EXPECT_EQ(VideoMode, 256);  // ~/.qvbrc

  setenv("QVBRC", (t.path + "/rc.ini").c_str(), 1);
  read();
  EXPECT_EQ(VideoMode, 260);  // the file QVBRC names

  setenv("QVBRC", (t.path + "/missing.ini").c_str(), 1);
  std::string out = read();  // QVBRC alone, even though ~/.qvbrc exists
  EXPECT_EQ(VideoMode, 0);
  EXPECT_EQ(out, "\nWARNING: Can't open qvb.ini\nPlease read QVB.DOC for help on installing QVB\n");

  unsetenv("QVBRC");
  unlink((home + "/.qvbrc").c_str());
  read();
  EXPECT_EQ(VideoMode, 258);  // $QVB/qvb.ini

  t.Write("run/qvb.ini", "[VIDEO]\nvideomode=640x480x256\n[END]\n");
  setenv("QVBRC", (t.path + "/rc.ini").c_str(), 1);
  read();
  EXPECT_EQ(VideoMode, 257);  // ./qvb.ini before everything

  unlink((run + "/qvb.ini").c_str());
  unsetenv("QVBRC");
  unsetenv("HOME");
  out = read();  // no HOME: no file
  EXPECT_EQ(VideoMode, 0);
  EXPECT_NE(out.find("Can't open qvb.ini"), std::string::npos);

  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  unsetenv("QVB");
}

TEST_F(Config, MissingScenesDirectoryWarnsAndGoesOn) {
  TempDir t;
  std::string main = t.Sub("main"), work = t.Sub("main/work"), support = t.Sub("main/support");
  std::string pov = t.Sub("pov");
  CopyText(MainDir, main.c_str());
  CopyText(WorkDir, work.c_str());
  CopyText(SupportDir, support.c_str());
  CopyText(PovDir, pov.c_str());
  CopyText(ScenesDir, (t.path + "/noscenes").c_str());
  CopyText(PovOutDir, pov.c_str());
  testing::internal::CaptureStdout();
  CheckDirectories();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\nWarning: QVB.INI contains an invalid directory\nDirectory in question: " + t.path +
                "/noscenes\nPlease modify the \"scenes\" statement in QVB.INI,"
                "\nand read QVB.DOC for more information on\nInstalling QVB before "
                "proceeding.\n\nPress any key to continue\n");
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  char real[PATH_MAX];
  ASSERT_TRUE(realpath(work.c_str(), real));
  EXPECT_STREQ(cwd, real);
  EXPECT_EQ(WorkDirEntered, 1);
}

using ConfigDeathTest = Config;

TEST_F(ConfigDeathTest, MissingWorkDirectoryIsFatal) {
  TempDir t;
  std::string main = t.Sub("main");
  t.Write("main/texture.tmp", "user's own");
  CopyText(MainDir, main.c_str());
  CopyText(WorkDir, (t.path + "/nowork").c_str());
  WorkDirEntered = 0;
  EXPECT_EXIT(
      {
        dup2(2, 1);
        CheckDirectories();
      },
      testing::ExitedWithCode(1),
      "\nFAITAL ERROR: QVB.INI contains an invalid directory\nDirectory in question: .*/nowork"
      "\nPlease modify the \"qvbwork\" statement in QVB.INI,\nand read QVB.DOC for more "
      "information on\nInstalling QVB.\n");
  // The shutdown deletes texture.tmp only in the work directory, never here.
  std::ifstream kept(main + "/texture.tmp");
  EXPECT_TRUE(kept.good());

  CopyText(MainDir, (t.path + "/nomain").c_str());
  EXPECT_EXIT(
      {
        dup2(2, 1);
        CheckDirectories();
      },
      testing::ExitedWithCode(1), "Please modify the \"qvbmain\" statement");
  CopyText(MainDir, main.c_str());
  CopyText(WorkDir, main.c_str());
  CopyText(SupportDir, (t.path + "/nosupport").c_str());
  EXPECT_EXIT(
      {
        dup2(2, 1);
        CheckDirectories();
      },
      testing::ExitedWithCode(1), "Please modify the \"support\" statement");
}

}  // namespace
