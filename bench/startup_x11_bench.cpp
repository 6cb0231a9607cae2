// Start-up time on a real X server: from the exec of the program to its first Command prompt
// (the first frame drawn, the program waiting for input), with an empty drawing and with a
// drawing of 100000 primitives named on the command line, against the exec of a bare Xlib
// client that maps a window of the same size and waits for its first Expose. Prints the
// figures and the ratios at the end. Each client started is the server's only one, so the server
// resets after it ends, and every start here waits for that reset too (bare window included;
// open_x11_bench has the bare window on a server that does not reset). Run it under an X server:
//
//     tests/with_xvfb.sh build/bench/startup_x11_bench
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/start_timing.h"

namespace {

std::string Home, Transcript, Program, Self;

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && strcmp(argv[1], "--bare-window") == 0) return start::BareWindow(argv[2]);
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
  if (!start::PrepareHome(Home)) return 1;

  // The large drawing, written by the program's own writer.
  const std::string big = Home + "/work/big.qvb";
  if (!start::WriteLargeDrawing(big)) return 1;

  // One round: the bare window, the empty drawing, the large drawing, each to its prompt.
  auto toPrompt = [](std::vector<std::string> args) {
    return [args] { return start::StartToPrompt(args, Home, Transcript) / 1e3; };
  };
  // A start is short next to the load's swings: more rounds than the least.
  const bench::Rounds t = bench::Interleave({toPrompt({Self, "--bare-window", Transcript}),
                                             toPrompt({Program}), toPrompt({Program, big})},
                                            15);
  const bench::Ratio empty = t.RatioOf(1, 0), large = t.RatioOf(2, 0);
  printf(
      "start-up to the first prompt under X: bare Xlib window %.1f ms; the program with an "
      "empty drawing %.1f ms (ratio %.2f) %s; with %d primitives %.1f ms (ratio %.2f) %s\n",
      t.Median(0) * 1e3, t.Median(1) * 1e3, empty.median, bench::Spread(empty).c_str(), start::kPrimitives,
      t.Median(2) * 1e3, large.median, bench::Spread(large).c_str());
  if (getenv("QVB_BENCH_KEEP")) {
    printf("kept %s\n", dir.c_str());
    return 0;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
