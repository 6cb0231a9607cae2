// The runner that stands in for the 2.x ray tracer: what it hands POV-Ray 3.7 for the option
// files the program writes, and how it fails without povray.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  ASSERT_EQ(p.notes.size(), 1u);
  EXPECT_NE(p.notes[0].find("/povray/scenes/qvb.png"), std::string::npos) << p.notes[0];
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
      {"+SR1 +SC1 +ER1 +EC1 -C\n+Q5\n+A0.3 +R1 +J1\n", true,
       "+SR1 +SC1 +ER1 +EC1 -C\n+Q5\n+A0.3 +R1 +J1\n", "+B"},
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

// Runs the built runner with env; its standard error in *err.
int RunRunner(const std::vector<std::string>& args, const std::vector<std::string>& env,
              std::string* err) {
  char log[] = "/tmp/runner-test-XXXXXX";
  int fd = mkstemp(log);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd, 2);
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
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  *err = s.str();
  unlink(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
