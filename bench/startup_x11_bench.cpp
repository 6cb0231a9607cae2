// Start-up time on a real X server: from the exec of the program to its first Command prompt
// (the first frame drawn, the program waiting for input), with an empty drawing and with a
// drawing of 100000 primitives named on the command line, against the exec of a bare Xlib
// client that maps a window of the same size and waits for its first Expose. Prints the
// figures and the ratios at the end. Run it under an X server:
//
//     tests/with_xvfb.sh build/bench/startup_x11_bench
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "ui/config.h"

extern char** environ;

namespace {

constexpr int kPrimitives = 100000;
std::string Home, Transcript, Program, Self;

// A bare client: a window, mapped, its first Expose, a line drawn; then "Command: " in the
// transcript, as the program writes its first prompt.
int BareWindow(const char* transcript) {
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

bool TranscriptReady() {
  std::ifstream in(Transcript);
  std::stringstream s;
  s << in.rdbuf();
  return s.str().find("Command: ") != std::string::npos;
}

// Milliseconds from the spawn of argv (in the main directory) to its first prompt.
double StartToPrompt(std::vector<std::string> args) {
  std::filesystem::remove(Transcript);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"QVB_TRANSCRIPT=" + Transcript};
  for (char** e = environ; *e; ++e)
    if (strncmp(*e, "QVB_TRANSCRIPT=", 15) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, Home.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) abort();
  posix_spawn_file_actions_destroy(&actions);
  double ms = -1;
  for (;;) {
    if (TranscriptReady()) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count();
      break;
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      fprintf(stderr, "%s ended before its first prompt\n", argv[0]);
      exit(1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return ms;
}

int Run(const std::vector<std::string>& args) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--bare-window") == 0) return BareWindow(argv[2]);
  if (!getenv("DISPLAY")) {
    fprintf(stderr, "startup_x11_bench needs an X server: tests/with_xvfb.sh %s\n", argv[0]);
    return 1;
  }
  Self = std::filesystem::canonical("/proc/self/exe").string();
  const std::filesystem::path build = std::filesystem::path(Self).parent_path().parent_path();
  Program = (build / "qvb").string();
  char tmpl[] = "/tmp/qvb_startup_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  Home = dir + "/home";
  Transcript = dir + "/transcript.txt";
  if (Run({"/bin/bash", std::string(QVB_SOURCE_DIR) + "/scripts/prepare-home.sh", QVB_SOURCE_DIR,
           Home}) != 0)
    return 1;

  // The large drawing, written by the program's own writer.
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
  const std::string big = Home + "/work/big.qvb";
  if (!SaveWorkFile(big.c_str())) return 1;

  // One round: the bare window, the empty drawing, the large drawing, each to its prompt.
  auto toPrompt = [](std::vector<std::string> args) {
    return [args] { return StartToPrompt(args) / 1e3; };
  };
  // A start is short next to the load's swings: more rounds than the least.
  const bench::Rounds t = bench::Interleave({toPrompt({Self, "--bare-window", Transcript}),
                                             toPrompt({Program}), toPrompt({Program, big})},
                                            15);
  const bench::Ratio empty = t.RatioOf(1, 0), large = t.RatioOf(2, 0);
  printf(
      "start-up to the first prompt under X: bare Xlib window %.1f ms; the program with an "
      "empty drawing %.1f ms (ratio %.2f) %s; with %d primitives %.1f ms (ratio %.2f) %s\n",
      t.Median(0) * 1e3, t.Median(1) * 1e3, empty.median, bench::Spread(empty).c_str(), kPrimitives,
      t.Median(2) * 1e3, large.median, bench::Spread(large).c_str());
  if (getenv("QVB_BENCH_KEEP")) {
    printf("kept %s\n", dir.c_str());
    return 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
