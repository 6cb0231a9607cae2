// OPEN of a large drawing in a running program on a real X server: the work file of 100000
// primitives read and every viewport drawn, as the OPEN command does once its browser has
// chosen the file, until the server has drawn it; beside it the exec of a bare Xlib client that
// maps a window and waits for its first Expose, the start-up benchmark's baseline. Here this
// program's own connection keeps the server from resetting between the bare clients, which the
// start-up benchmark's clients, each the server's only one, cause: its bare window takes the
// reset's time too. Prints the figures at the end. Run it under an X server:
//
//     tests/with_xvfb.sh build/bench/open_x11_bench
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/install.h"
#include "bench/bench_timing.h"
#include "bench/start_timing.h"
#include "files/work_file.h"
#include "platform/x11.h"
#include "ui/screen.h"

namespace {

std::string Home, Transcript, Self, Big;

void OpenLargeDrawing() {
  if (!LoadWorkFile(Big.c_str())) abort();
  X11_GetPixel(0, 0);  // a round trip: the server has drawn everything sent before it
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--bare-window") == 0) return start::BareWindow(argv[2]);
  if (!getenv("DISPLAY")) {
    fprintf(stderr, "open_x11_bench needs an X server: tests/with_xvfb.sh %s\n", argv[0]);
    return 1;
  }
  Self = std::filesystem::canonical("/proc/self/exe").string();
  char tmpl[] = "/tmp/qvb_open_XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  Home = dir + "/home";
  Transcript = dir + "/transcript.txt";
  if (!start::PrepareHome(Home)) return 1;
  Big = Home + "/work/big.qvb";
  if (!start::WriteLargeDrawing(Big)) return 1;

  SetDefaults();
  InitGraphics();  // opens the window through the adapter
  InstallProgram();
  const bench::Rounds t = bench::Interleave(
      {bench::Timed(OpenLargeDrawing),
       [] { return start::StartToPrompt({Self, "--bare-window", Transcript}, Home, Transcript) / 1e3; }},
      15);
  const bench::Ratio r = t.RatioOf(0, 1);
  printf(
      "OPEN of %d primitives in a running program under X: %.1f ms; a bare Xlib window on the "
      "same server (no reset) %.1f ms, ratio %.2f %s\n",
      start::kPrimitives, t.Median(0) * 1e3, t.Median(1) * 1e3, r.median, bench::Spread(r).c_str());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
