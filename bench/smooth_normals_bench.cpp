// A smooth surface written from the triangle spool (vertex normals averaged through the
// vertex hash) against the same triangles written flat, at two sizes ten times apart: the
// ratio stays put and the time grows ten times, so the averaging is linear.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "model/layer.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/screen.h"

namespace {

std::string Path;
ObjectNode Node;
int Side = 0;  // the grid has 2 * Side * Side triangles

// A bumpy grid spooled as its generator would spool it: two triangles per cell.
void Spool() {
  ClearTriangleSpool();
  auto at = [](int i, int j) { return Vector3(i, j, ((i * 7 + j * 13) % 11) * 0.05); };
  for (int i = 0; i < Side; ++i)
    for (int j = 0; j < Side; ++j) {
      SpoolPovTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      SpoolPovTriangle(at(i + 1, j + 1), at(i, j + 1), at(i, j));
    }
}

void Write() {
  ExportFile = fopen(Path.c_str(), "w");
  PovIndentString = "\n";
  PovWriteSpooledTriangles(&Node);
  fclose(ExportFile);
  ExportFile = nullptr;
  CmdTranscriptClear();
}

void Smooth() {
  Node.flags = OBJ_SMOOTH;
  Write();
}
void Flat() {
  Node.flags = 0;
  Write();
}

void BM_Smooth(benchmark::State& s) {
  for (auto _ : s) Smooth();
}
void BM_Flat(benchmark::State& s) {
  for (auto _ : s) Flat();
}
BENCHMARK(BM_Smooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flat)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  InitGraphics();
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  Path = dir + "/normals.pov";
  Node.kind = KIND_POLYLINE;
  Side = 100;
  Spool();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  double previous = 0;
  for (int side : {100, 316}) {
    Side = side;
    Spool();
    const bench::Rounds t =
        bench::Interleave({bench::ProcessorTimed(Smooth), bench::ProcessorTimed(Flat)});
    const bench::Ratio r = t.RatioOf(0, 1);
    const double smooth = t.Median(0);
    printf("%d smooth triangles: %.1f ms vs %.1f ms flat, ratio %.2f %s", 2 * side * side,
           smooth * 1e3, t.Median(1) * 1e3, r.median, bench::Spread(r).c_str());
    if (previous > 0)
      printf("; %.1f times the time for %.1f times the triangles", smooth / previous,
             (316.0 * 316) / (100.0 * 100));
    printf("\n");
    previous = smooth;
  }
  ClearTriangleSpool();
  benchmark::Shutdown();
  std::string cmd = "rm -rf " + dir;
  return system(cmd.c_str()) == 0 ? 0 : 1;
}
