// The file browser on real directories, driven by clicks and typing on the shipped
// browser.dlg.
#include "files/file_browser.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/text.h"
#include "files_fixture.h"
#include "scripted_input.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/dialog.h"

namespace {

using namespace browser;

class FileBrowserTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    CopyText(WorkFileName, "untitled");
    mkdir((work + "/sub").c_str(), 0755);
    WriteFile(work + "/house.qvb", std::string("Quorvantelbrisamer 2.10 work file!", 35));
    WriteFile(work + "/HALL.QVB", "x");
    WriteFile(work + "/plan.dxf", "x");
  }
  void TearDown() override {
    StopScript();
    FilesTest::TearDown();
  }
  // Runs the browser on the steps; the path it chose, or "" when cancelled.
  std::string Browse(int mode, std::vector<Step> steps) {
    RunScript(std::move(steps));
    int r = BrowseFile(mode);
    StopScript();
    return r ? BrowserPath : std::string();
  }
};

TEST_F(FileBrowserTest, ListsDirectoriesFirstThenTheMatchingFiles) {
  std::vector<std::string> want = {"[.]", "[..]", "[sub]", "HALL.QVB", "house.qvb"};
  EXPECT_EQ(BrowserEntries(work.c_str(), "*.qvb"), want);
  want = {"[.]", "[..]", "[sub]", "HALL.QVB", "house.qvb", "plan.dxf"};
  EXPECT_EQ(BrowserEntries(work.c_str(), "*.*"), want) << "*.* is every name";
  // The root lists its real directories.
  std::vector<std::string> root = BrowserEntries("", "*.*");
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root[0], "[.]");
  EXPECT_NE(std::find(root.begin(), root.end(), "[tmp]"), root.end());
  EXPECT_EQ(std::find(root.begin(), root.end(), "[..]"), root.end());
}

TEST_F(FileBrowserTest, NamesAndDirectoriesAsTheyAreNormalised) {
  EXPECT_EQ(WorkFileNameOf("scene1.txt"), "scene1.qvb");
  EXPECT_EQ(WorkFileNameOf("verylongname"), "verylong.qvb");
  EXPECT_EQ(WorkFileNameOf("untitled"), "untitled.qvb");
  EXPECT_EQ(EnterDirectory("/qvb/work", "[..]"), "/qvb");
  EXPECT_EQ(EnterDirectory("/qvb", "[..]"), "");
  EXPECT_EQ(EnterDirectory("/qvb", "[.]"), "/qvb");
  EXPECT_EQ(EnterDirectory("/qvb", "[sub]"), "/qvb/sub");
  EXPECT_EQ(EnterDirectory("", "[usr]"), "usr");
  EXPECT_EQ(BrowserPathOf("", "a.qvb"), "/a.qvb");
  EXPECT_EQ(BrowserPathOf("usr", "a.qvb"), "/usr/a.qvb");
  EXPECT_EQ(BrowserPathOf("/qvb", "a.qvb"), "/qvb/a.qvb");
}

TEST_F(FileBrowserTest, OpenPicksAListedFile) {
  // Rows: [.] [..] [sub] HALL.QVB house.qvb
  EXPECT_EQ(Browse(kBrowseWork, {Row(4), Ok()}), work + "/house.qvb");
  // The next use opens where the last one was left.
  EXPECT_EQ(Browse(kBrowseWork, {Row(2), Cancel()}), "");
  EXPECT_EQ(std::string(BrowserDirectory), work + "/sub");
  EXPECT_EQ(Browse(kBrowseWork, {Row(1), Row(4), Ok()}), work + "/house.qvb");
}

TEST_F(FileBrowserTest, OkTakesOnlyAFileThatCanBeRead) {
  // A pattern, an empty row and a directory are no file: the browser stays open.
  EXPECT_EQ(Browse(kBrowseWork, {Ok(), Row(9), Ok(), NameField(), Type("sub\r"), Ok(), Cancel()}),
            "");
  EXPECT_EQ(std::string(BrowserName), "sub.qvb");
  mkdir((work + "/dir.dxf").c_str(), 0755);
  EXPECT_EQ(Browse(kBrowseDxf, {NameField(), Type("dir.dxf\r"), Ok(), Cancel()}), "");
  // A typed name is cut for work files only.
  EXPECT_EQ(Browse(kBrowseDxf, {NameField(), Type("plan.dxf\r"), Ok()}), work + "/plan.dxf");
  EXPECT_EQ(Browse(kBrowseWork, {NameField(), Type("house.txt\r"), Ok()}), work + "/house.qvb");
}

TEST_F(FileBrowserTest, DirectoryTypedAndTheRootReached) {
  EXPECT_EQ(Browse(kBrowseDxf, {DirField(), Type(root + "/\r"), Cancel()}), "");
  EXPECT_EQ(std::string(BrowserDirectory), root) << "the final / is dropped";
  // [..] up to the root, whose path has one "/".
  CopyText(BrowserDirectory, "/tmp");
  EXPECT_EQ(Browse(kBrowseAll, {Row(1), Cancel()}), "");
  EXPECT_EQ(std::string(BrowserDirectory), "");
  EXPECT_EQ(Browse(kBrowseAll, {DirField(), Type(work + "\r"), Pattern(2), Row(3), Ok()}),
            work + "/plan.dxf");
}

TEST_F(FileBrowserTest, ADriveStartsAtTheRootAndStaysOutOfThePath) {
  const DialogBox box{70, 21};
  EXPECT_EQ(Browse(kBrowseAll, {box.Click(10, 3), Type("c:\r"), Cancel()}), "");
  EXPECT_STREQ(BrowserDrive, "c");
  EXPECT_STREQ(BrowserDirectory, "");
  EXPECT_EQ(Browse(kBrowseAll, {DirField(), Type(work + "\r"), Pattern(2), Row(3), Ok()}),
            work + "/plan.dxf");
}

TEST_F(FileBrowserTest, PagesTenRowsAtATime) {
  for (int i = 0; i < 22; ++i) {
    char name[16];
    snprintf(name, sizeof name, "f%02d.raw", i);
    WriteFile(work + "/" + name, "x");
  }
  // 25 entries ([.] [..] [sub] f00..f21): two pages down show entries 15..24, f12 first.
  EXPECT_EQ(Browse(kBrowseRaw, {Down10(), Down10(), Row(0), Ok()}), work + "/f12.raw");
  EXPECT_EQ(Browse(kBrowseRaw, {Down10(), Down10(), Down10(), Row(9), Ok()}), work + "/f21.raw");
  // Up never goes past the top; down by one only while more than ten lie below.
  EXPECT_EQ(Browse(kBrowseRaw, {Down1(), Up10(), Up10(), Row(3), Ok()}), work + "/f00.raw");
}

TEST_F(FileBrowserTest, ALongNameStaysReachable) {
  const std::string name = "a drawing with a rather long name.dxf";
  WriteFile(work + "/" + name, "x");
  EXPECT_EQ(Browse(kBrowseDxf, {Row(3), Ok()}), work + "/" + name);
  mkdir((work + "/a directory with a long name").c_str(), 0755);
  WriteFile(work + "/a directory with a long name/in.dxf", "x");
  EXPECT_EQ(Browse(kBrowseDxf, {Row(2), Row(2), Ok()}),
            work + "/a directory with a long name/in.dxf");
  // A directory whose path would not fit is refused, and the browser stays where it was.
  const std::string deep = work + "/" + std::string(100, 'd') + "/" + std::string(100, 'e');
  ASSERT_EQ(system(("mkdir -p " + deep + "/" + std::string(40, 'f')).c_str()), 0);
  CopyText(BrowserDirectory, deep.c_str());
  CmdTranscriptClear();
  EXPECT_EQ(Browse(kBrowseDxf, {Row(2), Cancel()}), "");
  EXPECT_EQ(std::string(BrowserDirectory), deep);
  EXPECT_NE(CmdTranscript().find("The directory name is too long."), std::string::npos);
}

TEST_F(FileBrowserTest, SaveAsNamesEveryChoiceAWorkFile) {
  SaveAsMode = 1;
  EXPECT_EQ(Browse(kBrowseSaveAs, {Ok()}), work + "/untitled.qvb") << "a new file";
  CopyText(WorkFileName, "twelve_chars");
  EXPECT_EQ(Browse(kBrowseSaveAs, {Ok()}), work + "/twelve_chars.qvb") << "the name as it is";
  // A pattern box filters the list and keeps the name; a listed DXF file gives its name only.
  EXPECT_EQ(Browse(kBrowseSaveAs, {Pattern(2), Row(3), Ok()}), work + "/plan.qvb");
  EXPECT_EQ(Browse(kBrowseSaveAs, {Row(4), Ok()}), work + "/house.qvb") << "a work file is kept";
  EXPECT_EQ(Browse(kBrowseSaveAs, {NameField(), Type("new one\r"), Ok()}), work + "/new one.qvb");
  SaveAsMode = 0;
}

TEST_F(FileBrowserTest, SaveAsRefusesNamesThatAreNoWorkFile) {
  mkdir((work + "/d.qvb").c_str(), 0755);
  WriteFile(work + "/text.qvb", "my notes");
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {
      {".qvb", "No file name"},
      {"*.qvb", "may not hold"},
      {"a?.qvb", "may not hold"},
      {"../x.qvb", "may not hold"},
      {"d.qvb", "is not a file"},
      {"text.qvb", "is not a work file"},
      // The name becomes the scene's and the image's, written inside quotes.
      {"a\"b.qvb", "may not hold"},
  };
  for (const Case& c : cases)
    EXPECT_NE(SaveAsRefusal(work, c.name).find(c.why), std::string::npos) << c.name;
  EXPECT_EQ(SaveAsRefusal(work, "house.qvb"), "");
  EXPECT_EQ(SaveAsRefusal(work, "new.qvb"), "");
  EXPECT_NE(SaveAsRefusal(std::string(250, 'd'), "new.qvb"), "");
  // In the dialog a refusal is said, and the browser stays open.
  CmdTranscriptClear();
  EXPECT_EQ(Browse(kBrowseSaveAs, {NameField(), Type("text\r"), Ok(), Cancel()}), "");
  EXPECT_NE(CmdTranscript().find("<text.qvb> is not a work file"), std::string::npos);
}

TEST_F(FileBrowserTest, ADirectoryThatCannotBeListedKeepsTheWayUp) {
  // Typed, a missing directory says why it shows nothing and still offers "[..]".
  EXPECT_EQ(Browse(kBrowseWork, {DirField(), Type(work + "/gone\r"), Row(1), Row(4), Ok()}),
            work + "/house.qvb");
  EXPECT_NE(
      CmdTranscript().find("\nCan't read directory <" + work + "/gone>: No such file or directory"),
      std::string::npos)
      << CmdTranscript();
  // Left there, the next use starts in the work directory again.
  EXPECT_EQ(Browse(kBrowseWork, {DirField(), Type(work + "/gone\r"), Cancel()}), "");
  EXPECT_EQ(Browse(kBrowseWork, {Row(4), Ok()}), work + "/house.qvb");
  // A file that is no directory, whatever brackets its name has.
  WriteFile(work + "/[br].qvb", "x");
  WriteFile(work + "/[sub]", "x");
  // Rows: [.] [..] [sub] HALL.QVB [br].qvb house.qvb
  EXPECT_EQ(Browse(kBrowseWork, {Row(4), Ok()}), work + "/[br].qvb");
  EXPECT_EQ(Browse(kBrowseAll, {Row(5), Ok()}), work + "/[sub]");
  EXPECT_EQ(Browse(kBrowseAll, {Row(2), Row(1), Cancel()}), "");
  EXPECT_EQ(std::string(BrowserDirectory), work) << "the directory [sub] was entered and left";
}

TEST_F(FileBrowserTest, OkOnWhatCannotBeOpenedSaysWhy) {
  mkdir((work + "/dir.dxf").c_str(), 0755);
  const struct {
    const char* typed;
    const char* why;
  } cases[] = {
      {"dir.dxf", "<dir.dxf> is a directory"},
      {"none.dxf", "<none.dxf> not found"},
      {"*.dxf", "<*.dxf> is a pattern; choose a file"},
  };
  for (const auto& c : cases) {
    CmdTranscriptClear();
    EXPECT_EQ(Browse(kBrowseDxf, {NameField(), Type(std::string(c.typed) + "\r"), Ok(), Cancel()}),
              "");
    EXPECT_NE(CmdTranscript().find(std::string("\n") + c.why), std::string::npos)
        << CmdTranscript();
  }
}

// Without the right to read: as a user without privileges, for whom permissions count.
void BrowseUnprivileged(const std::string& work) {
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
    _exit(3);
  RunScript({DirField(), Type(work + "/locked\r"), Row(1), NameField(), Type("secret.dxf\r"), Ok(),
             Cancel()});
  BrowseFile(kBrowseDxf);
  StopScript();
  fprintf(stderr, "%s|%s\n", CmdTranscript().c_str(), BrowserDirectory);
  _exit(0);
}

TEST_F(FileBrowserTest, WhatCannotBeReadIsSaidAndLeft) {
  chmod(root.c_str(), 0755);
  mkdir((work + "/locked").c_str(), 0);
  WriteFile(work + "/secret.dxf", "x");
  chmod((work + "/secret.dxf").c_str(), 0);
  EXPECT_EXIT(BrowseUnprivileged(work), testing::ExitedWithCode(0),
              "Can't read directory <" + work +
                  "/locked>: Permission denied\n.*<secret.dxf> "
                  "cannot be read: Permission denied.*\\|" +
                  work + "\n");
}

TEST_F(FileBrowserTest, WithoutItsDialogFileTheBrowserCancels) {
  remove((support + "/browser.dlg").c_str());
  EXPECT_EQ(BrowseFile(kBrowseWork), 0);
  EXPECT_NE(CmdTranscript().find("Can't find browser.dlg, or Out of Memory!"), std::string::npos)
      << CmdTranscript();
}

}  // namespace
