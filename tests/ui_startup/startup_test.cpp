// The start-up work-file path, and whole start-ups on the headless display.
#include "ui/startup.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "model/layer.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

TEST(StartupPath, Table) {
  const struct {
    const char* arg;
    const char* path;
  } cases[] = {
      {nullptr, "/w/qvb.qvb"},
      {"house", "/w/house.qvb"},
      {"house.dxf", "/w/house.qvb"},
      {"a.b.c", "/w/a.qvb"},
      {"QVB", "/w/QVB.qvb"},
      // A path of its own: the extension is cut in its last part only, an absolute path is
      // taken as it stands, a relative one below the work directory.
      {"./house", "/w/./house.qvb"},
      {"../x.y/house.old", "/w/../x.y/house.qvb"},
      {"/home/u/house", "/home/u/house.qvb"},
      {"/home/u.v/house", "/home/u.v/house.qvb"},
  };
  for (const auto& c : cases) {
    char out[kPathBufferSize];
    EXPECT_EQ(BuildStartupPath(out, sizeof out, "/w", c.arg), 1) << (c.arg ? c.arg : "none");
    EXPECT_STREQ(out, c.path);
  }
}

TEST(StartupPath, RefusedNames) {
  char out[kPathBufferSize];
  for (const char* bad : {"", ".qvbrc", "dir/", "dir/.x"}) {
    EXPECT_EQ(BuildStartupPath(out, sizeof out, "/w", bad), 0) << bad;
    EXPECT_STREQ(out, "");
  }
  // The longest name that fits the 255-byte buffer, and one more.
  std::string work(99, 'w');
  std::string name(255 - 1 - 99 - 1 - 4, 'n');
  EXPECT_EQ(BuildStartupPath(out, sizeof out, work.c_str(), name.c_str()), 1);
  EXPECT_EQ(std::string(out).size(), 254u);
  name += "n";
  EXPECT_EQ(BuildStartupPath(out, sizeof out, work.c_str(), name.c_str()), 0);
  EXPECT_STREQ(out, "");
  std::string huge(100000, 'h');
  EXPECT_EQ(BuildStartupPath(out, sizeof out, "/w", huge.c_str()), 0);
}

TEST(Startup, FatalMessageIsBounded) {
  SetFatalMessage("Unable to setup first layer.");
  EXPECT_STREQ(FatalMessage, "Unable to setup first layer.\n");
  SetFatalMessage(std::string(200, 'x').c_str());
  EXPECT_EQ(std::string(FatalMessage).size(), size_t(kFatalMessageSize - 1));
}

// A main directory with a qvb.ini, the shipped support files and a transcript file.
class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qvb-start-XXXXXX";
    home = mkdtemp(name);
    std::string cmd =
        std::string(QVB_SOURCE_DIR) + "/scripts/prepare-home.sh " QVB_SOURCE_DIR " " + home;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    transcript = home + "/transcript.txt";
    setenv("QVB_TRANSCRIPT", transcript.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QVB_TRANSCRIPT");
    std::system(("rm -rf '" + home + "'").c_str());
  }
  std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the whole program in the main directory, as the start script does.
  void Run(const char* arg, void (*idle)() = ReportAndClose, void (*bind)() = nullptr) {
    dup2(2, 1);
    if (chdir(home.c_str()) != 0) exit(99);
    HeadlessReset();
    HeadlessSetIdleHook(idle);
    // As the program's main binds them.
    RenderDefaultsHook = SetRenderDefaults;
    LoadWorkFileHook = LoadWorkFile;
    InstallProgram();
    if (bind) bind();
    char prog[] = "qvb";
    char* argv[] = {prog, const_cast<char*>(arg), nullptr};
    RunProgram(arg ? 2 : 1, argv);
  }
  // At the first idle wait: what the command loop starts with, on standard error.
  // The close runs EXIT, whose save question is answered No.
  static void ReportAndClose() {
    static int reported = 0;
    if (reported++) {
      if (reported == 2) HeadlessQueueText("N\r");
      return;
    }
    fprintf(stderr, "[layers %d first <%s> colour %d] [names <%s> <%s> <%s>] [window %dx%d]\n",
            LayerCount(), FirstLayer ? FirstLayer->name : "", FirstLayer ? FirstLayer->colour : -1,
            WorkFileName, SceneName, ImageName, HeadlessWidth(), HeadlessHeight());
  }
  std::string home, transcript;
};

using StartupRunDeathTest = StartupRun;

TEST_F(StartupRunDeathTest, IdleProgramClosesWithStatusZero) {
  std::ofstream(home + "/work/texture.tmp") << "list";
  std::ofstream(home + "/texture.tmp") << "user's own";
  EXPECT_EXIT(Run("house"), testing::ExitedWithCode(0),
              "\\[layers 1 first <Untitled> colour 15\\] \\[names <untitled> <untitled> "
              "<untitled>\\] \\[window 640x480\\]");
  std::string t = Read(transcript);
  EXPECT_NE(t.find("\nLoading-> main.mnu\nLoading-> side.mnu"), std::string::npos) << t;
  EXPECT_NE(t.find("\nCan't Find File <" + home + "/work/house.qvb>."), std::string::npos) << t;
  struct stat st;
  EXPECT_NE(stat((home + "/work/texture.tmp").c_str(), &st), 0);
  EXPECT_EQ(stat((home + "/texture.tmp").c_str(), &st), 0);
}

TEST_F(StartupRunDeathTest, BannerAndTooLongArgument) {
  std::string arg(300, 'z');
  EXPECT_EXIT(Run(arg.c_str()), testing::ExitedWithCode(0),
              "^\"Quorvantelbrisamer\" version 2.10-X11-pl2, [A-Z][a-z][a-z] [ 0-9][0-9] "
              "[0-9]{4}\n");
  std::string t = Read(transcript);
  EXPECT_NE(t.find("File name too long"), std::string::npos) << t;
  EXPECT_EQ(t.find("Can't Find File"), std::string::npos) << t;
}

TEST_F(StartupRunDeathTest, MissingMenuFileIsFatal) {
  unlink((home + "/support/main.mnu").c_str());
  EXPECT_EXIT(Run(nullptr), testing::ExitedWithCode(1), "Error: Unable to load Menu File\n");
  EXPECT_NE(Read(transcript).find("\nLoading-> main.mnu"), std::string::npos);
}

TEST_F(StartupRunDeathTest, SideMenuWithoutMainPageIsFatal) {
  std::ofstream(home + "/support/side.mnu") << "SIDEMENU(1001)\nTEXT(\"x\")\n";
  EXPECT_EXIT(Run(nullptr), testing::ExitedWithCode(1), "Main Menu <1000> is not present!");
  unlink((home + "/support/side.mnu").c_str());
  EXPECT_EXIT(Run(nullptr), testing::ExitedWithCode(1), "Can't load SIDEMENU");
}

TEST_F(StartupRunDeathTest, SignalRequestEndsInOrder) {
  std::ofstream(home + "/work/texture.tmp") << "list";
  // SIGTERM while the program waits for input: the handler only records it, the input loop
  // then runs the orderly exit.
  EXPECT_EXIT(Run(nullptr, [] { kill(getpid(), SIGTERM); }), testing::ExitedWithCode(0), "");
  struct stat st;
  EXPECT_NE(stat((home + "/work/texture.tmp").c_str(), &st), 0);
}

// Under a file-size limit every write fails as on a full disk: the program says so and goes
// on, the old drawing stays as it was and no temporary is left beside it.
void FileSizeLimitStep() {
  static int step = 0;
  static const char* const lines[] = {"SPHERE\r", "0,0,0\r",     "2\r",         "SAVE\r",
                                      " ",        "EXPORTPOV\r", "EXPORTDXF\r", "EXPORTRAW\r"};
  if (step == 0) {
    struct rlimit small = {16, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &small);
  }
  if (step < int(sizeof lines / sizeof lines[0])) {
    HeadlessQueueText(lines[step]);
  } else if (step == int(sizeof lines / sizeof lines[0])) {
    // Standard error of a death test is a file too: lifted before the report.
    struct rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
    const std::string& t = CmdTranscript();
    for (const char* said : {"Unable to Save File!", "Error: Writing"})
      fprintf(stderr, "[%s %zu]\n", said, t.find(said) == std::string::npos ? 0 : size_t(1));
  } else {
    HeadlessQueueText("N\r");  // the close runs EXIT: do not save
  }
  ++step;
}

TEST_F(StartupRunDeathTest, AFileSizeLimitFailsWritesWithoutEndingTheProgram) {
  const std::string empty("Quorvantelbrisamer 2.10 work file!\0\377", 37);
  std::ofstream(home + "/work/house.qvb") << empty;
  EXPECT_EXIT(Run("house", FileSizeLimitStep), testing::ExitedWithCode(0),
              "\\[Unable to Save File! 1\\]\n\\[Error: Writing 1\\]");
  EXPECT_EQ(Read(home + "/work/house.qvb"), empty);
  std::string left;
  for (const char* dir : {"/work", "/scenes"}) {
    std::string cmd = "ls -A '" + home + dir + "'";
    FILE* ls = popen(cmd.c_str(), "r");
    char line[256];
    while (fgets(line, sizeof line, ls)) left += line;
    pclose(ls);
  }
  EXPECT_NE(left.find("house.qvb\n"), std::string::npos) << left;
  EXPECT_EQ(left.find("$"), std::string::npos) << left;
  EXPECT_EQ(left.find("house.pov"), std::string::npos) << left;
  EXPECT_EQ(left.find("house.dxf"), std::string::npos) << left;
  EXPECT_EQ(left.find("house.raw"), std::string::npos) << left;
  EXPECT_EQ(left.find("qvbtmp"), std::string::npos) << left;
}

// A work file given at start that exists but may not be read says so, not that it is missing.
void ReportLoadMessage() {
  static int step = 0;
  if (step++ == 0) {
    const std::string& t = CmdTranscript();
    size_t at = t.find("\nCan't");
    std::string line =
        at == std::string::npos ? "" : t.substr(at + 1, t.find('\n', at + 1) - at - 1);
    fprintf(stderr, "[%s]\n", line.c_str());
  } else {
    HeadlessQueueText("N\r");  // the close runs EXIT: do not save
  }
}

TEST_F(StartupRunDeathTest, AnUnreadableWorkFileIsNotCalledMissing) {
  chmod(home.c_str(), 0755);
  std::ofstream(home + "/work/house.qvb") << "Quorvantelbrisamer 2.10 work file!";
  chmod((home + "/work/house.qvb").c_str(), 0);
  unsetenv("QVB_TRANSCRIPT");  // a file the user without privileges could not write
  EXPECT_EXIT(
      {
        // Permissions count only for a user without privileges.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
          _exit(3);
        Run("house", ReportLoadMessage);
      },
      testing::ExitedWithCode(0),
      "\\[Can't read file <" + home + "/work/house.qvb>: Permission denied\\.\\]");
}

// NEW after a drawing called "house" when the default drawing is missing: the scene is
// freed, the new drawing is "untitled" (so a later SAVE cannot write over house.qvb), and
// it starts with one layer.
void NewStep() {
  static int step = 0;
  if (step == 0) {
    CopyText(WorkFileName, "house");
    CopyText(SceneName, "house");
    NewLayerAtHead();
    HeadlessQueueText("NEW");
    HeadlessQueueKey(kKeyEnter);
  } else if (step == 1) {
    fprintf(stderr, "[after NEW: layers %d names <%s> <%s>]\n", LayerCount(), WorkFileName,
            SceneName);
  } else if (step == 2) {
    HeadlessQueueText("N\r");  // the close runs EXIT: do not save
  }
  ++step;
}

TEST_F(StartupRunDeathTest, NewStartsAnUntitledDrawing) {
  EXPECT_EXIT(
      // NEW without its save question: the loop ends and restarts.
      Run(nullptr, NewStep,
          [] {
            SetCommandHandler(kCommandNew, [] {
              PendingCommand = 0;
              return 1;
            });
          }),
      testing::ExitedWithCode(0), "\\[after NEW: layers 1 names <untitled> <untitled>\\]");
  std::string t = Read(transcript);
  std::string missing = "\nCan't Find File <" + home + "/work/qvb.qvb>.";
  size_t first = t.find(missing);
  ASSERT_NE(first, std::string::npos) << t;
  EXPECT_NE(t.find(missing, first + 1), std::string::npos) << t;
}

}  // namespace
