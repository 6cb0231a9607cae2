// RENDER's option file and batch file, byte for byte, and the start of the ray tracer as a
// child process: a recording stand-in shows exactly what it was handed.
#include "files/render_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "../tools/default_option_file.h"
#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "platform/x11.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

// Gives the path and name globals fixed values, so the expected option text can be written out
// literally. Tests that really create files or start a process point ScenesDir and PovDir at
// temporary directories instead.
class RenderCommandTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    CopyText(LibraryDir, "/povray/include");
    CopyText(ScenesDir, "/povray/scenes");
    CopyText(PovOutDir, "/povray/scenes");
    CopyText(PovDir, "/povray");
    CopyText(SceneName, "qvb");
    CopyText(ImageName, "qvb");
  }
};

TEST_F(RenderCommandTest, DefaultOptionFileByteForByte) {
  EXPECT_EQ(RenderOptionText(), kDefaultOptionFile);
}

TEST_F(RenderCommandTest, OptionFileVariants) {
  struct Case {
    // The lambdas capture nothing, so they convert to this plain function pointer. The text must
    // contain holds; lacks is checked for absence only when it is not null.
    void (*set)(RenderOptions&);
    const char* holds;
    const char* lacks;
  } cases[] = {
      {[](RenderOptions& o) { o.displayType = 12, o.palette = 1; }, "-V +DCh\n+W320", nullptr},
      // A palette outside the table leaves the display switch without its newline.
      {[](RenderOptions& o) { o.palette = 7; }, "-V +DG+W320 +H200  -C\n", nullptr},
      {[](RenderOptions& o) { o.displayOn = 0, o.verbose = 1; }, "+V -D\n", "+DG"},
      {[](RenderOptions& o) { o.quality = 5; }, "-C\n+Q5\n-A\n", nullptr},
      {[](RenderOptions& o) { o.quality = 9; }, "-C\n-A\n", "+Q"},
      {[](RenderOptions& o) { o.outputType = 0; }, "+Iqvb.pov\n-V +DGT\n", "+O"},
      {[](RenderOptions& o) { o.outputType = 1; }, "+O/povray/scenes/qvb.def +F\n", nullptr},
      {[](RenderOptions& o) { o.outputType = 3; }, "+O/povray/scenes/qvb.dmp +FD\n", nullptr},
      {[](RenderOptions& o) { o.outputType = 4; }, "+O/povray/scenes/qvb.tga +FT\n", nullptr},
      {[](RenderOptions& o) {
         o.partialOn = 1, o.startRow = 2, o.startColumn = 3, o.endRow = 4, o.endColumn = 5;
       },
       "+W320 +H200  +SR2 +SC3 +ER4 +EC5 -C\n", nullptr},
      {[](RenderOptions& o) {
         o.antialiasOn = 1, o.antialiasThreshold = 0.3, o.antialiasDepth = 2, o.jitter = 1;
       },
       "+A0.3 +R2 +J1\n", "-A\n"},
      {[](RenderOptions& o) { o.boundingOn = 0, o.switchC = 1, o.switchX = 0, o.switchP = 0; },
       "+C\n-A\n+B20 -MB +MS1000 \n-X\n-P\n", nullptr},
      {[](RenderOptions& o) { CopyText(o.extraOptions, "+K0.5"); }, "+P\n+K0.5\n", nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts again from the defaults, so its expected text shows one change alone and
    // the order of the cases does not matter.
    SetRenderDefaults();
    c.set(RenderSettings);
    std::string t = RenderOptionText();
    EXPECT_NE(t.find(c.holds), std::string::npos) << c.holds << " in\n" << t;
    if (c.lacks) {
      EXPECT_EQ(t.find(c.lacks), std::string::npos) << c.lacks << " in\n" << t;
    }
  }
}

TEST_F(RenderCommandTest, ScenesGoToTheRayTracerDirectoryWhenNoneIsSet) {
  ScenesDir[0] = '\0';
  std::string t = RenderOptionText();
  // The 45 characters are exactly the three lines: 18 + 10 + 17, newlines included. The include
  // directory comes first, and the ray tracer's directory precedes its own scenes directory.
  EXPECT_EQ(t.substr(0, 45), "+L/povray/include\n+L/povray\n+L/povray/scenes\n") << t;
  EXPECT_EQ(SceneDirectory(), "/povray");
}

TEST_F(RenderCommandTest, ControlCharactersNeverReachTheOptionFile) {
  // As a hostile work file could leave them: a newline would add a line of its own.
  CopyText(RenderSettings.extraOptions, "+Q1\nPost_Scene_Command=x\r\x1b");
  CopyText(SceneName, "a\nb");
  std::string t = RenderOptionText();
  EXPECT_NE(t.find("+Iab.pov\n"), std::string::npos) << t;
  EXPECT_NE(t.find("+P\n+Q1Post_Scene_Command=x\n"), std::string::npos) << t;
  EXPECT_EQ(t.find('\r'), std::string::npos);
  EXPECT_EQ(t.find('\x1b'), std::string::npos);
}

TEST_F(RenderCommandTest, BatchFileLines) {
  CopyText(MainDir, "C:\\QVB");
  CopyText(PovDir, "C:\\POVRAY");
  CopyText(RendererName, "povray");
  RenderOptionPath = "C:\\POVRAY/qvb.cml";
  // A directory is split by position: its first two characters form the drive line, the third is
  // skipped, and the rest follows "cd". "C:\QVB" therefore gives "C:" and "QVB".
  EXPECT_EQ(RenderBatchText(),
            "@echo off\nC:\ncd /\ncd POVRAY\npovray C:\\POVRAY/qvb.cml\nC:\ncd /\ncd QVB");
  CopyText(PovDir, "/povray");
  CopyText(WorkFileName, "house");
  BatchReloadsWork = 1;
  std::string t = RenderBatchText();
  // The same split without a drive letter: "/povray" gives "/p", loses the "o", and leaves "vray".
  // The 27 characters compared end with the first letter of the line that starts the renderer.
  EXPECT_EQ(t.substr(0, 27), "@echo off\n/p\ncd /\ncd vray\np") << t;
  // With BatchReloadsWork set, the batch file ends by starting the program again on the work file,
  // with .qvb added to its name. The 14 characters include the newline before that line.
  EXPECT_EQ(t.substr(t.size() - 14), "\nqvb house.qvb") << t;
  // Directories shorter than four characters have no rest to change into.
  CopyText(PovDir, "/");
  CopyText(MainDir, "");
  BatchReloadsWork = 0;
  EXPECT_EQ(RenderBatchText(), "@echo off\n/\ncd /\ncd \npovray C:\\POVRAY/qvb.cml\n\ncd /\ncd ");
}

TEST_F(RenderCommandTest, WritesTheOptionFileAndTheBatchFile) {
  CopyText(ScenesDir, scenes.c_str());
  WriteRenderBat = 1;
  // render.bat is written to the current directory, unlike the option file, which goes to
  // ScenesDir. The working directory belongs to the whole process, so the test leaves it again at
  // the end.
  ASSERT_EQ(chdir(work.c_str()), 0);
  EXPECT_EQ(WriteRenderOptions(), 1);
  EXPECT_EQ(RenderOptionPath, scenes + "/qvb.cml");
  EXPECT_EQ(ReadFile(scenes + "/qvb.cml").substr(0, 18), "+L/povray/include\n");
  EXPECT_EQ(ReadFile(work + "/render.bat").substr(0, 10), "@echo off\n");
  EXPECT_NE(CmdTranscript().find("\nMaking <qvb.cml>"), std::string::npos);

  CopyText(ScenesDir, (root + "/missing").c_str());
  // A result of 2 means that the option file could not be created, here because its directory does
  // not exist; 1 means success.
  EXPECT_EQ(WriteRenderOptions(), 2);
  EXPECT_NE(CmdTranscript().find("\nError: Unable to create <" + root + "/missing/qvb.cml>!"),
            std::string::npos)
      << CmdTranscript();
  ASSERT_EQ(chdir("/"), 0);
}

// A stand-in ray tracer that writes its arguments, one per line, and the descriptors it
// was handed, into args.txt beside itself.
std::string RecordingRenderer(const std::string& dir) {
  std::string path = dir + "/record";
  // The script fills args.txt.part and renames it only when complete. The test polls for args.txt,
  // so it can't read a list that is still being written.
  WriteFile(path,
            "#!/bin/sh\n"
            "out=\"$(dirname \"$0\")/args.txt\"\n"
            "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
            "ls /proc/$$/fd | sort -n | tr '\\n' ' ' >> \"$out.part\"\n"
            "mv \"$out.part\" \"$out\"\n");
  chmod(path.c_str(), 0755);
  return path;
}

// Waits up to 400 * 10 ms, about 4 seconds, for the file to appear, and then reads it whether or
// not it came. A file that never appears shows up as a failed comparison in the caller.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 400 && !FileExists(path); ++i) usleep(10000);
  // Collects children that have already finished without blocking on one that still runs, so they
  // don't remain as zombies for later tests.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  return ReadFile(path);
}

TEST_F(RenderCommandTest, RenderHandsTheOptionFileToTheRayTracerWithoutAShell) {
  CopyText(ScenesDir, scenes.c_str());
  CopyText(PovDir, root.c_str());
  CopyText(RendererName, "record");
  RecordingRenderer(root);
  // Names a shell would take apart: they arrive as one argument, unchanged.
  const std::string name = "a b;$(touch x)";
  ASSERT_TRUE(SaveWorkFile((work + "/" + "house.qvb").c_str()));
  // Set after the save, so that this name is the one in force when the render starts.
  CopyText(SceneName, name.c_str());
  ExportBeforeRender = 0;
  WriteRenderBat = 1;
  ASSERT_EQ(chdir(work.c_str()), 0);
  // A descriptor the program holds open must not reach the ray tracer. It is held high, clear
  // of the low ones the stand-in's shell opens for itself (its script, the pipes of its
  // listing), which a descriptor of the lowest free number could meet.
  FILE* held = fopen((work + "/held").c_str(), "w");
  ASSERT_TRUE(held);
  // F_DUPFD returns the lowest free descriptor from 100 upwards, and the duplicate does not have
  // close-on-exec set. It would therefore survive into the child unless the code that starts the
  // ray tracer keeps it out.
  const int heldFd = fcntl(fileno(held), F_DUPFD, 100);
  ASSERT_GE(heldFd, 100);
  EXPECT_EQ(Com_Render(), 1);
  std::string args = WaitForFile(root + "/args.txt");
  // The recorded list must be the program path followed by one argument, the option file's path. A
  // name split at its space would put an extra newline here and break the match.
  const std::string argv = root + "/record\n" + scenes + "/" + name + ".cml\n";
  EXPECT_EQ(args.substr(0, argv.size()), argv);
  // What follows is the stand-in's own descriptors: 0 1 2 and the one its shell reads from.
  std::string fds = " " + args.substr(std::min(args.size(), argv.size()));
  EXPECT_EQ(fds.find(" " + std::to_string(heldFd) + " "), std::string::npos) << fds;
  EXPECT_EQ(fds.substr(0, 7), " 0 1 2 ") << fds;
  // Had a shell expanded the $(touch x) in the name, x would have been created in the current
  // directory, which is work.
  EXPECT_FALSE(FileExists(work + "/x"));
  EXPECT_TRUE(FileExists(scenes + "/" + name + ".cml"));
  close(heldFd);
  fclose(held);
  ASSERT_EQ(chdir("/"), 0);
}

TEST_F(RenderCommandTest, AMissingRayTracerIsReportedOnTheConsole) {
  CopyText(ScenesDir, scenes.c_str());
  CopyText(PovDir, root.c_str());
  CopyText(RendererName, "nosuch");
  ASSERT_TRUE(SaveWorkFile((work + "/house.qvb").c_str()));
  ExportBeforeRender = 0;
  // A result of 2 reports that the program could not be started, and the system's reason appears
  // on the console. A start that succeeds gives 1, whatever the ray tracer's later exit status.
  EXPECT_EQ(Com_Render(), 2);
  EXPECT_NE(CmdTranscript().find("\nUnable to start the ray tracer <" + root +
                                 "/nosuch>: No such file or directory"),
            std::string::npos)
      << CmdTranscript();
  // Not executable: the same.
  WriteFile(root + "/plain", "text");
  CopyText(RendererName, "plain");
  EXPECT_EQ(Com_Render(), 2);
  EXPECT_NE(CmdTranscript().find("/plain>: Permission denied"), std::string::npos);
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

// A stand-in ray tracer that runs script (sh) in place of its work.
void StandIn(const std::string& path, const std::string& script) {
  WriteFile(path, "#!/bin/sh\n" + script);
  chmod(path.c_str(), 0755);
}

// Pumps the mouse poll (which reaps finished children) until the console shows text.
bool ConsoleShows(const std::string& text) {
  // Up to 500 rounds of 10 ms, about 5 seconds plus the time spent pumping. The pump has to run
  // inside the loop, because a finished child is noticed only there.
  for (int i = 0; i < 500; ++i) {
    X11_PumpMouseEvents();
    if (CmdTranscript().find(text) != std::string::npos) return true;
    usleep(10000);
  }
  return false;
}

TEST_F(RenderCommandTest, HowTheRayTracerEndedReachesTheConsole) {
  CopyText(ScenesDir, scenes.c_str());
  CopyText(PovDir, root.c_str());
  CopyText(RendererName, "tracer");
  ASSERT_TRUE(SaveWorkFile((work + "/house.qvb").c_str()));
  ExportBeforeRender = 0;
  struct Case {
    const char* script;
    const char* console;  // what follows "Ray tracer ended with status "
  } cases[] = {
      // The runner's first error line comes through the descriptor it is given.
      {"echo \"Parse Error: x\" >&$QVB_REPORT_FD\nexit 3\n", "3\nParse Error: x"},
      {"exit 1\n", "1"},
      {"kill -9 $$\n", "137"},
  };
  for (const Case& c : cases) {
    StandIn(root + "/tracer", c.script);
    // Clearing the transcript keeps the previous case's messages from satisfying this case's
    // searches.
    CmdTranscriptClear();
    ASSERT_EQ(Com_Render(), 1);
    EXPECT_NE(CmdTranscript().find("\nThe ray tracer is running; its window waits for a key"),
              std::string::npos)
        << CmdTranscript();
    EXPECT_TRUE(ConsoleShows(std::string("\nRay tracer ended with status ") + c.console))
        << CmdTranscript();
  }
  // Success says nothing more.
  StandIn(root + "/tracer", "touch \"$(dirname \"$0\")/done\"\n");
  // With switchP off, the start message ends after "is running" and no longer mentions a window
  // waiting for a key.
  RenderSettings.switchP = 0;
  CmdTranscriptClear();
  ASSERT_EQ(Com_Render(), 1);
  for (int i = 0; i < 500 && !FileExists(root + "/done"); ++i) usleep(10000);
  // The script creates done just before it exits. The pause gives the process time to end, and the
  // 20 pumps then give an unwanted status line every chance to appear before the transcript is
  // compared.
  usleep(50000);
  for (int i = 0; i < 20; ++i) X11_PumpMouseEvents();
  EXPECT_EQ(CmdTranscript().substr(CmdTranscript().find("\nThe ray")),
            "\nThe ray tracer is running")
      << CmdTranscript();
}

TEST_F(RenderCommandTest, TheRunnersReportOfNoPovrayReachesTheConsole) {
  CopyText(ScenesDir, scenes.c_str());
  CopyText(PovDir, QVB_BINARY_DIR "/tools");
  CopyText(RendererName, "qvb-povray");
  ASSERT_TRUE(SaveWorkFile((work + "/house.qvb").c_str()));
  ExportBeforeRender = 0;
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", root.c_str(), 1);
  CmdTranscriptClear();
  int started = Com_Render();
  // PATH is put back before the assertion, since a failed ASSERT leaves the test at once and would
  // otherwise pass the changed PATH on to later tests. The child already received its environment
  // when it started.
  setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(started, 1) << CmdTranscript();
  EXPECT_TRUE(ConsoleShows("\nRay tracer ended with status 127\npovray is not installed"))
      << CmdTranscript();
}

TEST_F(RenderCommandTest, ARayTracerStillRunningAtTheExitIsNamed) {
  CopyText(PovDir, root.c_str());
  // exec replaces the shell with sleep under the same process id, so the SIGKILL below ends the
  // sleeping process itself and leaves no orphan behind.
  StandIn(root + "/slow", "exec sleep 30\n");
  std::string why;
  int pid = 0;
  ASSERT_EQ(StartRenderer((root + "/slow").c_str(), "x.cml", &why, &pid), 1) << why;
  CmdTranscriptClear();
  SayRayTracersStillRunning();
  EXPECT_EQ(CmdTranscript(),
            "\nThe ray tracer is still running; it goes on after the program ends");
  kill(pid, SIGKILL);
  // This wait blocks until the killed child has been collected. Only then is the second call
  // expected to say nothing, since the process no longer exists.
  ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
  CmdTranscriptClear();
  SayRayTracersStillRunning();
  EXPECT_EQ(CmdTranscript(), "");
}

TEST_F(RenderCommandTest, ACommandChosenAtTheOverwriteQuestionReplacesTheRender) {
  CopyText(ScenesDir, scenes.c_str());
  CopyText(PovDir, root.c_str());
  CopyText(RendererName, "record");
  RecordingRenderer(root);
  ASSERT_TRUE(SaveWorkFile((work + "/house.qvb").c_str()));
  WriteFile(scenes + "/house.pov", "old");
  ExportBeforeRender = 1;
  PovNoOverwritePrompt = 0;
  // The only answer scripted for the overwrite question is Ctrl-C, which leaves kCommandCancel in
  // PendingCommand instead of answering yes or no.
  ScriptAnswers({"\x03"});
  RunningCommand = 801;
  // A result of 0 means the render was given up, as distinct from 1 for started and 2 for failed.
  // The old scene must be untouched and no option file written.
  EXPECT_EQ(Com_Render(), 0) << CmdTranscript();
  RunningCommand = 0;
  StopAnswering();
  EXPECT_EQ(PendingCommand, int(kCommandCancel));
  EXPECT_EQ(ReadFile(scenes + "/house.pov"), "old");
  EXPECT_FALSE(FileExists(scenes + "/house.cml"));
  // Gives a wrongly started recorder time to produce args.txt; checked at once, its absence would
  // prove little.
  usleep(100000);
  EXPECT_FALSE(FileExists(root + "/args.txt"));
  // The pending command is a global, so it is cleared here to keep the cancel from reaching a
  // later test.
  PendingCommand = 0;
}

}  // namespace
