// The runner that stands in for the 2.x ray tracer: what it hands POV-Ray 3.7 for the option
// files the program writes, and how it fails without povray.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "default_option_file.h"
#include "translate.h"

extern char** environ;

namespace {

TEST(PovrayRunner, DefaultOptionFileBecomesWhat37Accepts) {
  RunnerPlan p = TranslateOptions(kDefaultOptionFile, true);
  EXPECT_EQ(p.ini,
            "+L\"/povray/include\"\n"
            "+L\"/povray/scenes\"\n"
            "+L\"/povray/scenes\"\n"
            "+I\"qvb.pov\"\n"
            "+O\"/povray/scenes/qvb.png\" +FN\n"
            "-V +DGT\n"
            "+W320 +H200 -C\n"
            "-A\n"
            "+MB1\n"
            "+X\n"
            "+P\n"
            "+MV2.2\n");
  // Every change is said: the image format, and the buffer and symbol switches dropped.
  ASSERT_EQ(p.notes.size(), 3u);
  EXPECT_NE(p.notes[0].find("/povray/scenes/qvb.png"), std::string::npos) << p.notes[0];
  EXPECT_NE(p.notes[1].find("+B20 was left out"), std::string::npos) << p.notes[1];
  EXPECT_NE(p.notes[2].find("+MS1000 was left out"), std::string::npos) << p.notes[2];
  EXPECT_EQ(p.image, "/povray/scenes/qvb.png");
}

TEST(PovrayRunner, LinesAndSwitchesAsTranslated) {
  struct Case {
    const char* options;
    bool display;
    const char* ini;  // what the INI must hold (a part of it)
    const char* absent;
  } cases[] = {
      // Names with blanks, ";" and "$(...)" stay whole: quoted, never split.
      {"+L/my dir;x\n+Imy $(house).pov\n", true, "+L\"/my dir;x\"\n+I\"my $(house).pov\"\n", "+Lx"},
      // An empty library path would stop 3.7 before it reads the scene.
      {"+L\n+L/s\n", true, "+L\"/s\"\n", "+L\"\""},
      {"+O/out/a b.tga +FT\n", true, "+O\"/out/a b.tga\" +FT\n", "+FN"},
      {"+O/out/x.def +F\n", true, "+O\"/out/x.png\" +FN\n", ".def"},
      {"+O/out/x.dmp +FD\n", true, "+O\"/out/x.png\" +FN\n", "+FD"},
      // 3.7 formats it knows pass unchanged.
      {"+O/out/x.ppm +FP\n", true, "+O\"/out/x.ppm\" +FP\n", "+FN"},
      {"-V +DCh\n+W8 +H8  -C\n", false, "-V -D\n+W8 +H8 -C\n", "+DCh"},
      {"-V +DCh\n", true, "-V +DCh\n", "-D"},
      {"+B20 -MB +MS300 \n", true, "-MB\n", "+B20"},
      {"+MV3.1\n", true, "+MV3.1\n", "+MV2.2"},
      // An end of 1 is 100% to 3.7; the start of 1 is row 1 to both.
      {"+SR1 +SC1 +ER1 +EC1 -C\n+Q5\n+A0.3 +R1 +J1\n", true,
       "+SR1 +SC1 +ER1.5 +EC1.5 -C\n+Q5\n+R1 +J1\nAntialias=on\nAntialias_Threshold=0.3\n", "+A0"},
      {"+SR2 +SC2 +ER10 +EC12 -C\n", true, "+SR2 +SC2 +ER10 +EC12 -C\n", ".5"},
      // Extra options: switches and INI lines pass, shell commands do not.
      {"Antialias_Depth=2\nPost_Scene_Command=rm -rf x\n", true, "Antialias_Depth=2\n", "rm -rf"},
      {"pre_frame_command = touch y\r\n", true, "+MV2.2", "touch"},
  };
  for (const Case& c : cases) {
    RunnerPlan p = TranslateOptions(c.options, c.display);
    EXPECT_NE(p.ini.find(c.ini), std::string::npos) << c.options << "gave\n" << p.ini;
    EXPECT_EQ(p.ini.find(c.absent), std::string::npos) << c.options << "gave\n" << p.ini;
  }
}

TEST(PovrayRunner, WhatThe37SwitchesRefuseGoesThroughItsIniKeys) {
  struct Case {
    const char* options;
    const char* ini;   // what the INI must hold
    const char* note;  // a part of the one note it gives ("" none)
  } cases[] = {
      // 3.7 stops on a +A threshold of 1 or more; its INI key takes the whole range.
      {"+A0 +R2 +J0\n", "+R2 +J0\nAntialias=on\nAntialias_Threshold=0\n", ""},
      {"+A1 +R3 +J1\n", "+R3 +J1\nAntialias=on\nAntialias_Threshold=1\n", "+A1 is Antialias=on"},
      {"+A2.5\n", "Antialias=on\nAntialias_Threshold=2.5\n", "Antialias_Threshold=2.5"},
      {"+A3\n", "Antialias_Threshold=3\n", "+A3 is"},
      // Outside the range both versions compare in: held at its ends.
      {"+A7\n", "Antialias_Threshold=3\n", "+A7 is Antialias=on Antialias_Threshold=3"},
      {"+A-1\n", "Antialias_Threshold=0\n", "+A-1 is"},
      {"-A\n", "-A\n", ""},
      {"+A\n", "+A\n", ""},
      {"+Anan\n", "+Anan\n", ""},
      // INI comments and section names are no files.
      {"; a note\n[Main]\n", "; a note\n[Main]\n", ""},
      // Included INI files would pass their keys unfiltered.
      {"Include_Ini=x.ini\n", "+MV2.2", "Include_Ini=x.ini was left out"},
      {"include_ini = x.ini\n", "+MV2.2", "was left out"},
      {"+W8 x.ini +H8\n", "+W8 +H8\n", "the INI file x.ini was left out"},
  };
  for (const Case& c : cases) {
    RunnerPlan p = TranslateOptions(c.options, true);
    EXPECT_NE(p.ini.find(c.ini), std::string::npos) << c.options << "gave\n" << p.ini;
    EXPECT_EQ(p.ini.find("Include_Ini"), std::string::npos) << p.ini;
    EXPECT_EQ(p.ini.find("x.ini"), std::string::npos) << p.ini;
    if (*c.note) {
      ASSERT_EQ(p.notes.size(), 1u) << c.options;
      EXPECT_NE(p.notes[0].find(c.note), std::string::npos) << p.notes[0];
    } else {
      EXPECT_TRUE(p.notes.empty()) << c.options << p.notes[0];
    }
  }
}

TEST(PovrayRunner, NamesWithQuotesAndTheImageItLooksFor) {
  struct Case {
    const char* options;
    const char* ini;    // what the INI must hold
    const char* image;  // where the image must appear
    bool refused;
  } cases[] = {
      {"+Ia\"b.pov\n+O/o/a\"b.tga +FT\n", "+I'a\"b.pov'\n+O'/o/a\"b.tga' +FT\n", "/o/a\"b.tga",
       false},
      {"+Id'e.pov\n+Oout/d'e.raw +FR\n", "+I\"d'e.pov\"\n+O\"out/d'e.png\" +FN\n", "out/d'e.png",
       false},
      {"+Ia'\"b.pov\n", "", "", true},
      {"+L/l'\"\n", "", "", true},
      // No output line: 3.7 picks the name. A format or file switch of its own: the same.
      {"+Is.pov\n", "+I\"s.pov\"\n", "", false},
      {"+O/o/x.tga +FT\n-F\n", "-F\n", "", false},
      {"+O/o/x.tga +FT\n+FP\n", "+FP\n", "", false},
      {"+O/o/x.tga +FT\nOutput_to_File=off\n", "Output_to_File=off\n", "", false},
  };
  for (const Case& c : cases) {
    RunnerPlan p = TranslateOptions(c.options, true);
    EXPECT_NE(p.ini.find(c.ini), std::string::npos) << c.options << "gave\n" << p.ini;
    EXPECT_EQ(p.image, c.image) << c.options;
    EXPECT_EQ(!p.error.empty(), c.refused) << c.options << p.error;
  }
}

// Runs the built runner with env; its standard error in *err, and what it writes to the
// report descriptor in *report (when given).
int RunRunner(const std::vector<std::string>& args, std::vector<std::string> env, std::string* err,
              std::string* report = nullptr) {
  char log[] = "/tmp/runner-test-XXXXXX";
  int fd = mkstemp(log);
  char rep[] = "/tmp/runner-report-XXXXXX";
  int repFd = mkstemp(rep);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd, 2);
  if (report) {
    posix_spawn_file_actions_adddup2(&fa, repFd, 9);
    env.push_back("QVB_REPORT_FD=9");
  }
  std::vector<char*> argv, envp;
  std::string program = QVB_BINARY_DIR "/tools/qvb-povray";
  argv.push_back(program.data());
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data()) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&fa);
  close(fd);
  close(repFd);
  auto read = [](const char* path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  *err = read(log);
  if (report) *report = read(rep);
  unlink(log);
  unlink(rep);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A stand-in povray: says what it is given, writes the image named in the INI file when
// image is set, and ends with status.
void FakePovray(const std::string& dir, const std::string& say, bool image, int status) {
  std::string path = dir + "/povray";
  std::ofstream(path) << "#!/bin/sh\n"
                      << "cat >&2 <<'END'\n"
                      << say << "\nEND\n"
                      << (image ? "sed -n \"s/^+O\\\"\\(.*\\)\\\" +F.*/\\1/p\" \"$1\" | "
                                  "while read -r f; do echo img > \"$f\"; done\n"
                                : "")
                      << "exit " << status << "\n";
  chmod(path.c_str(), 0755);
}

TEST(PovrayRunner, FailuresReachTheReportAndAMissingImageIsOne) {
  char dir[] = "/tmp/runner-fake-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string d = dir;
  const std::string options = d + "/s.cml";
  std::ofstream(options) << "+Is.pov\n+O" << d << "/s.tga +FT\n-D\n";
  const std::vector<std::string> env = {"PATH=" + d + ":/usr/bin:/bin"};
  struct Case {
    const char* say;
    bool image;
    int status;
    int result;          // the runner's exit status
    const char* report;  // its report line
  } cases[] = {
      {"File 's.pov' line 2: Parse Error: Expected 'object'", false, 1, 1,
       "File 's.pov' line 2: Parse Error: Expected 'object'\n"},
      {"Problem with option setting", false, 1, 1, "Problem with option setting\n"},
      {"all fine", true, 0, 0, ""},
      // Exit 0 with no image where the options put it (3.7 mangles some names).
      {"all fine", false, 0, 1, "POV-Ray 3.7 wrote no image at "},
  };
  for (const Case& c : cases) {
    unlink((d + "/s.tga").c_str());
    FakePovray(d, c.say, c.image, c.status);
    std::string err, report;
    EXPECT_EQ(RunRunner({options}, env, &err, &report), c.result) << c.say << err;
    EXPECT_EQ(report.substr(0, strlen(c.report)), c.report) << err;
    EXPECT_NE(err.find(c.say), std::string::npos) << err;
  }
  // An image left from an earlier run is not this run's.
  FakePovray(d, "all fine", true, 0);
  std::string err, report;
  ASSERT_EQ(RunRunner({options}, env, &err, &report), 0) << err;
  FakePovray(d, "all fine", false, 0);
  EXPECT_EQ(RunRunner({options}, env, &err, &report), 1) << err;
  // 3.7 writes a name outside ASCII elsewhere: the reason is given.
  std::ofstream(options) << "+Is.pov\n+O" << d << "/\xc3\xafmage.tga +FT\n-D\n";
  EXPECT_EQ(RunRunner({options}, env, &err, &report), 1) << err;
  EXPECT_NE(report.find("mage.tga (it cannot write to names outside ASCII)"), std::string::npos)
      << report;
  ASSERT_EQ(system(("rm -rf " + d).c_str()), 0);
}

TEST(PovrayRunner, WithoutPovraySaysSoInOneLine) {
  char dir[] = "/tmp/runner-empty-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string options = std::string(dir) + "/qvb.cml";
  std::ofstream(options) << kDefaultOptionFile;
  std::string err;
  int status = RunRunner({options}, {std::string("PATH=") + dir}, &err);
  EXPECT_NE(status, 0);
  EXPECT_EQ(err,
            "qvb-povray: povray is not installed (no povray on PATH); install the Debian "
            "package povray\n");
  // An option file that cannot be read is a failure of its own.
  status = RunRunner({std::string(dir) + "/none.cml"}, {"PATH=/usr/bin:/bin"}, &err);
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("cannot read the option file"), std::string::npos) << err;
  unlink(options.c_str());
  rmdir(dir);
}

}  // namespace
