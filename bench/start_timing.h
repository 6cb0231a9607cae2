// What the start-up and OPEN benchmarks share: the bare Xlib client they are measured against,
// the time from the spawn of a program to its first prompt, a prepared main directory, and the
// large drawing (100000 primitives written by the program's own writer).
#pragma once

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/render_settings.h"
#include "files/work_file.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "ui/config.h"

extern char** environ;

namespace start {

constexpr int kPrimitives = 100000;

// A bare client: a window, mapped, its first Expose, a line drawn; then "Command: " in the
// transcript, as the program writes its first prompt.
inline int BareWindow(const char* transcript) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 640, 480, 1, 0, 0);
  XSelectInput(d, w, ExposureMask);
  XMapWindow(d, w);
  XEvent ev;
  do XNextEvent(d, &ev);
  while (ev.type != Expose);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XDrawLine(d, w, gc, 0, 0, 639, 479);
  XSync(d, False);
  if (FILE* f = fopen(transcript, "w")) {
    fputs("\nCommand: ", f);
    fclose(f);
  }
  pause();
  return 0;
}

inline bool TranscriptReady(const std::string& transcript) {
  std::ifstream in(transcript);
  std::stringstream s;
  s << in.rdbuf();
  return s.str().find("Command: ") != std::string::npos;
}

// Milliseconds from the spawn of argv (in the directory home) to its first prompt in the
// transcript, the program killed then; -1 when it ended first.
inline double StartOnce(std::vector<std::string> args, const std::string& home,
                        const std::string& transcript) {
  std::filesystem::remove(transcript);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"QVB_TRANSCRIPT=" + transcript};
  for (char** e = environ; *e; ++e)
    if (strncmp(*e, "QVB_TRANSCRIPT=", 15) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) abort();
  posix_spawn_file_actions_destroy(&actions);
  double ms = -1;
  for (;;) {
    if (TranscriptReady(transcript)) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
               .count();
      break;
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ms;
}

// StartOnce, tried again a few times when the program ends before its prompt: a client that
// connects while the server resets after the last one left is refused.
inline double StartToPrompt(const std::vector<std::string>& args, const std::string& home,
                            const std::string& transcript) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const double ms = StartOnce(args, home, transcript);
    if (ms >= 0) return ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  fprintf(stderr, "%s ended before its first prompt, five times\n", args[0].c_str());
  exit(1);
}

// The exit status of args run to its end, -1 when it could not run.
inline int Run(const std::vector<std::string>& args) {
  pid_t pid;
  std::vector<std::string> a = args;
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A prepared main directory at home (scripts/prepare-home.sh); false when it failed.
inline bool PrepareHome(const std::string& home) {
  return Run({"/bin/bash", std::string(QVB_SOURCE_DIR) + "/scripts/prepare-home.sh",
              QVB_SOURCE_DIR, home}) == 0;
}

// The large drawing written to path: ten layers, the six primitive kinds in turn.
inline bool WriteLargeDrawing(const std::string& path) {
  SetDefaults();
  SetRenderDefaults();
  FreeAllLayers();
  for (int l = 0; l < 10; ++l) {
    NewLayerAtTail();
    for (int i = 0; i < kPrimitives / 10; ++i) {
      PrimitiveRecord r;
      r.kind = 1 + i % 6;
      r.position = Vector3(i * 0.01 - 50, l * 0.5, (i % 13) * 0.25);
      r.scale = Vector3(0.1, 0.1, 0.1);
      r.size = Vector3(1, 2, 3);
      r.r1 = 0.5;
      r.r2 = 0.25;
      r.length = 2;
      r.segments = 8;
      NewPrimitiveObject(&r);
    }
  }
  return SaveWorkFile(path.c_str()) != 0;
}

}  // namespace start
