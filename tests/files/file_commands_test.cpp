// The file commands with their questions and the browser, driven as a user would; what
// matters most is that no answer loses the drawing.
#include "files/file_commands.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "files/file_browser.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "platform/headless/headless.h"
#include "scripted_input.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/side_menu.h"

namespace {

using namespace browser;

class FileCommandsTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    Name("house");
  }
  void TearDown() override {
    StopScript();
    FilesTest::TearDown();
  }
  void Name(const char* name) {
    CopyText(WorkFileName, name);
    CopyText(SceneName, name);
    CopyText(ImageName, name);
    CopyText(WorkFilePath, (work + "/" + name + ".qvb").c_str());
  }
  void Untitled() {
    CopyText(WorkFileName, "untitled");
    WorkFilePath[0] = '\0';
  }
  // Runs a command as the loop does (an empty Enter answers its question).
  int Run(int (*command)(), std::vector<Step> steps) {
    RunScript(std::move(steps));
    RunningCommand = kCommandExit;
    int r = command();
    RunningCommand = 0;
    StopScript();
    return r;
  }
  std::string House() const { return work + "/house.qvb"; }
};

TEST_F(FileCommandsTest, ExitSavesOnEnterAndLeavesOnNo) {
  EXPECT_EQ(Run(Com_Exit, {Type("\r")}), 1);
  EXPECT_EQ(SideMenuPage, 1512);
  EXPECT_TRUE(FileExists(House())) << "Enter saves";
  EXPECT_NE(CmdTranscript().find("\nEXIT> Save changes to <house>? <Yes,No> <Yes>: "),
            std::string::npos)
      << CmdTranscript();
  remove(House().c_str());
  EXPECT_EQ(Run(Com_Exit, {Type("N\r")}), 1);
  EXPECT_FALSE(FileExists(House()));
  // A command chosen instead of an answer cancels EXIT.
  EXPECT_EQ(Run(Com_Exit, {Type("REDRAW\r")}), 0);
}

TEST_F(FileCommandsTest, ExitStaysWhenTheSaveDoesNot) {
  // An untitled drawing asks for a name; cancelling that keeps the program running.
  Untitled();
  EXPECT_EQ(Run(Com_Exit, {Type("Y\r"), Cancel()}), 0);
  // A full disk: the old file stays, the failure is said, EXIT does not leave.
  Name("house");
  ASSERT_TRUE(SaveWorkFile(House().c_str()));
  for (int i = 0; i < 50; ++i) AddPrimitiveNode(Sphere(1 + i));
  const std::string old = ReadFile(House());
  struct rlimit was;
  getrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = {1024, was.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  int r = Run(Com_Exit, {Type("\r"), Type(" ")});
  setrlimit(RLIMIT_FSIZE, &was);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ReadFile(House()), old);
  EXPECT_NE(CmdTranscript().find("\nUnable to Save File!"), std::string::npos);
  EXPECT_EQ(ListDir(work), "house.qvb ") << "no temporary file is left";
}

TEST_F(FileCommandsTest, NewSavesOnlyWhenAsked) {
  EXPECT_EQ(Run(Com_New, {Type("\r")}), 1);
  EXPECT_FALSE(FileExists(House())) << "Enter does not save";
  EXPECT_NE(CmdTranscript().find("NEW> Save changes to <house>? <Yes,No> <N>: "),
            std::string::npos);
  EXPECT_EQ(SideMenuPage, 1000);
  Name("house");
  EXPECT_EQ(Run(Com_New, {Type("Y\r")}), 1);
  EXPECT_TRUE(FileExists(House()));
  Untitled();
  EXPECT_EQ(Run(Com_New, {Type("Y\r"), Cancel()}), 0) << "the name was not given";
}

TEST_F(FileCommandsTest, SaveAndSaveAsNames) {
  // SAVE keeps the scene and image names the user set; SAVE AS takes the file's name.
  CopyText(SceneName, "scene");
  EXPECT_EQ(Com_Save(), 1);
  EXPECT_STREQ(SceneName, "scene");
  EXPECT_TRUE(FileExists(House()));
  EXPECT_EQ(Run(Com_SaveAs, {NameField(), Type("other\r"), Ok()}), 1);
  EXPECT_STREQ(WorkFileName, "other");
  EXPECT_STREQ(SceneName, "other");
  EXPECT_STREQ(ImageName, "other");
  EXPECT_EQ(SaveAsMode, 0);
  EXPECT_TRUE(FileExists(work + "/other.qvb"));
  // An untitled drawing: SAVE is SAVE AS, and its cancel is SAVE's.
  Untitled();
  EXPECT_EQ(Run(Com_Save, {Cancel()}), 0);
  // A failed write is reported as a failure, and the names stay.
  Name("house");
  CopyText(WorkFilePath, (root + "/missing/house.qvb").c_str());
  EXPECT_EQ(Com_Save(), 2);
  EXPECT_STREQ(WorkFileName, "house");
  EXPECT_NE(CmdTranscript().find("\nUnable to Save File!"), std::string::npos);
}

TEST_F(FileCommandsTest, OpenAsksBeforeReplacingTheDrawing) {
  ASSERT_TRUE(SaveWorkFile(House().c_str()));  // one empty layer
  // Rows of the work directory: [.] [..] house.qvb
  AddPrimitiveNode(Sphere(2));
  Name("ball");
  EXPECT_EQ(Run(Com_Open, {Row(2), Ok(), Type("N\r")}), 1);
  EXPECT_NE(CmdTranscript().find("\nOPEN> Save changes to <ball>? <Yes,No> <N>: "),
            std::string::npos);
  EXPECT_STREQ(WorkFileName, "house");
  EXPECT_EQ(FirstLayer->firstObject, nullptr);
  // An untitled drawing with something in it exists nowhere else: it is asked about too.
  Untitled();
  AddPrimitiveNode(Sphere(2));
  CmdTranscriptClear();
  EXPECT_EQ(Run(Com_Open, {Row(2), Ok(), Type("REDRAW\r")}), 0);
  EXPECT_NE(FirstLayer->firstObject, nullptr) << "the command chosen instead cancels";
  // A file that is no work file: the load's message, the drawing unchanged.
  WriteFile(work + "/bad.qvb", "nonsense");
  Name("ball");
  EXPECT_EQ(Run(Com_Open, {Row(2), Ok(), Type("N\r")}), 1);
  EXPECT_NE(CmdTranscript().find("...Can't Open or Import File!"), std::string::npos);
  EXPECT_STREQ(WorkFileName, "ball");
}

TEST_F(FileCommandsTest, MergeAndImportsReadTheChosenFile) {
  AddPrimitiveNode(Sphere(1));
  ASSERT_TRUE(SaveWorkFile(House().c_str()));
  EXPECT_EQ(Run(Com_Merge, {Row(2), Ok()}), 1);
  EXPECT_EQ(LayerCount(), 2);
  EXPECT_EQ(Run(Com_Merge, {Cancel()}), 1) << "a cancelled choice is no failure";
  WriteFile(work + "/plan.dxf",
            "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
            "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n");
  EXPECT_EQ(Run(Com_ImportDxf, {Row(2), Ok()}), 1);
  int faces = 0;
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) faces += n->kind == KIND_FACE;
  EXPECT_EQ(faces, 1) << CmdTranscript();
}

TEST_F(FileCommandsTest, ClearOnlyOnYes) {
  AddPrimitiveNode(Sphere(1));
  EXPECT_EQ(Run(Com_Clear, {Type("\r")}), 1) << CmdTranscript();
  EXPECT_NE(FirstLayer->firstObject, nullptr);
  EXPECT_EQ(Run(Com_Clear, {Type("Y\r")}), 1);
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(FirstLayer->firstObject, nullptr);
  EXPECT_STREQ(WorkFileName, "house") << "the names stay";
}

TEST_F(FileCommandsTest, NotAvailableSaysSoOnStandardError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Com_NotAvailable(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Sorry, this kind of information is not availablein the UNIX version\n");
}

TEST_F(FileCommandsTest, ClosingTheWindowAsksTheExitQuestion) {
  memset(CommandHandlers, 0, sizeof CommandHandlers);
  InstallProgram();
  RunScript({[] { HeadlessQueueCloseRequest(); }, Type("N\r")});
  CommandLoop();
  StopScript();
  EXPECT_EQ(LastCommand, kCommandExit);
  EXPECT_NE(CmdTranscript().find("\nEXIT> Save changes to <house>?"), std::string::npos)
      << CmdTranscript();
  EXPECT_FALSE(FileExists(House()));
}

}  // namespace
