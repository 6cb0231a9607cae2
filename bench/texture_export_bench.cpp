// The scene export of 200000 triangles that name textures of textures.wrk: with 100000
// texture records (every face its own of 100000 names), against the same scene with 3
// records. The ratio shows what the texture declarations cost as the records grow.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/install.h"
#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/pov_export.h"
#include "files/render_settings.h"
#include "files/texture.h"
#include "model/layer.h"
#include "model/records.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/screen.h"

namespace {

constexpr int kFaces = 200000;
constexpr int kManyRecords = 100000;
std::string Dir, Path;

// textures.wrk of count plain records "T0", "T1", ...
void WriteRecords(int count) {
  char path[512];
  WorkTexturePath(path, sizeof path);
  FILE* f = fopen(path, "wb");
  if (!f) abort();
  unsigned char bytes[kTextureRecordSize];
  for (int i = 0; i < count; ++i) {
    TextureRecord t;
    snprintf(t.name, sizeof t.name, "T%d", i);
    EncodeTextureRecord(t, bytes);
    if (fwrite(bytes, 1, sizeof bytes, f) != sizeof bytes) abort();
  }
  if (fclose(f) != 0) abort();
}

// Every face names texture T(i mod names).
void BuildScene(int names) {
  FreeAllLayers();
  NewLayerAtTail();
  for (int i = 0; i < kFaces; ++i) {
    double x = i * 0.001;
    TriangleRecord t{Vector3(x, 0, 0), Vector3(x + 1, 0, 0), Vector3(x, 1, 0)};
    ObjectNode* n = NewObjectNode(CloneObjectRecord(&t, KIND_TRIANGLE), KIND_TRIANGLE);
    snprintf(n->texture, sizeof n->texture, "T%d", i % names);
  }
}

void Export() {
  if (!WritePovScene(Path.c_str())) abort();
}

void BM_ExportManyTextures(benchmark::State& s) {
  for (auto _ : s) Export();
}
BENCHMARK(BM_ExportManyTextures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  HeadlessKeepTranscript(0);
  SetDefaults();
  SetRenderDefaults();
  InitGraphics();
  InstallProgram();  // the triangle writer of the scene export
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  Dir = mkdtemp(tmpl);
  CopyText(WorkDir, Dir.c_str());
  CopyText(SupportDir, Dir.c_str());
  Path = Dir + "/bench.pov";
  WriteRecords(kManyRecords);
  BuildScene(kManyRecords);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The two scenes cannot share a round (one texture file at a time): medians of three each.
  auto medianOfThree = [] {
    return bench::MedianOf({bench::SecondsOf(Export), bench::SecondsOf(Export),
                            bench::SecondsOf(Export)});
  };
  const double many = medianOfThree();
  WriteRecords(3);
  BuildScene(3);
  const double few = medianOfThree();
  printf(
      "scene export of %d faces: %d texture records %.1f ms vs 3 records %.1f ms, ratio %.2f\n",
      kFaces, kManyRecords, many * 1e3, few * 1e3, many / few);
  benchmark::Shutdown();
  if (getenv("QVB_BENCH_KEEP")) return 0;
  std::error_code ec;
  std::filesystem::remove_all(Dir, ec);
  return ec ? 1 : 0;
}
