// The scene export of 100000 primitives (layer walk, identifiers, transforms, the temporary
// file and its rename), against printing the same numbers with printf "%g" into a file.
// Prints the ratio at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/install.h"
#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/screen.h"

namespace {

// Ten layers take kPrimitives / 10 = 10000 spheres each, so the count should stay a multiple of
// ten.
constexpr int kPrimitives = 100000;
std::string Dir, Path, RawPath;

void BuildScene() {
  FreeAllLayers();
  for (int l = 0; l < 10; ++l) {
    NewLayerAtTail();
    for (int i = 0; i < kPrimitives / 10; ++i) {
      PrimitiveRecord r;
      r.kind = PRIM_SPHERE;
      // Sphere 100 of layer 2 lies at x = 1, y = 1 and z = 9 * 0.25 + 0.125 = 2.375.
      r.position = Vector3(i * 0.01, l * 0.5, (i % 13) * 0.25 + 0.125);
      r.scale = Vector3(1, 1, 1);
      // The radii cycle through 0.5, 1.5, 2.5, 3.5 and 4.5.
      r.r1 = 0.5 + i % 5;
      NewPrimitiveObject(&r);
    }
  }
}

void Export() {
  // A failed export stops the program instead of entering the timings.
  if (!WritePovScene(Path.c_str())) abort();
}

// The same numbers: per sphere its radius and its three translations.
void PrintNumbers() {
  FILE* f = fopen(RawPath.c_str(), "w");
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      // The cast relies on BuildScene having put nothing but primitives on the layers; the kind is
      // not checked here.
      const PrimitiveRecord* r = static_cast<const PrimitiveRecord*>(n->data);
      fprintf(f, "%g %g %g %g\n", r->r1, r->position.x, r->position.y, r->position.z);
    }
  // fsync sees only what has left the stdio buffer, so the flush comes first. The wait for the
  // disk is part of the baseline's time.
  fflush(f);
  fsync(fileno(f));
  fclose(f);
}

void BM_Export(benchmark::State& s) {
  for (auto _ : s) Export();
}
void BM_PrintNumbers(benchmark::State& s) {
  for (auto _ : s) PrintNumbers();
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintNumbers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  SetRenderDefaults();
  InitGraphics();
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  // mkdtemp fills in the X characters in place, which is why the template is an array.
  Dir = mkdtemp(tmpl);
  CopyText(WorkDir, Dir.c_str());
  CopyText(SupportDir, Dir.c_str());
  Path = Dir + "/bench.pov";
  RawPath = Dir + "/numbers.txt";
  BuildScene();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const bench::Rounds t = bench::Interleave({bench::Timed(Export), bench::Timed(PrintNumbers)});
  // Export over printf: a ratio of 2 means the export took twice as long.
  const bench::Ratio r = t.RatioOf(0, 1);
  printf(
      "scene export of %d primitives: %.1f ms vs printf \"%%g\" of the same numbers %.1f ms, "
      "ratio %.2f %s\n",
      kPrimitives, t.Median(0) * 1e3, t.Median(1) * 1e3, r.median, bench::Spread(r).c_str());
  benchmark::Shutdown();
  // With this variable set, even to nothing, the directory stays with the exported scene and the
  // number file in it.
  if (getenv("QVB_BENCH_KEEP")) return 0;
  std::error_code ec;
  // Passing ec makes a failed removal set an error code instead of throwing, and the exit status
  // reports it.
  std::filesystem::remove_all(Dir, ec);
  return ec ? 1 : 0;
}
