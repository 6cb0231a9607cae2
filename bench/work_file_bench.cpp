// Saving and loading a work file of 100000 primitives through the real writer and reader
// (sub-tagged fields, checks, temporary file and rename), against writing the same bytes with
// one fwrite and reading them with one fread. Prints the two ratios at the end.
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
#include "files/render_settings.h"
#include "files/work_file.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/screen.h"

namespace {

constexpr int kPrimitives = 100000;
std::string Dir, Path, RawPath;
std::vector<char> Bytes;

void BuildScene() {
  FreeAllLayers();
  for (int l = 0; l < 10; ++l) {
    NewLayerAtTail();
    for (int i = 0; i < kPrimitives / 10; ++i) {
      PrimitiveRecord r;
      r.kind = 1 + i % 7;
      r.position = Vector3(i * 0.01, l * 0.5, (i % 13) * 0.25);
      r.scale = Vector3(1, 1, 1);
      r.size = Vector3(1, 2, 3);
      r.r1 = 0.5 + i % 5;
      r.r2 = 0.25;
      r.length = 2;
      r.segments = 12;
      NewPrimitiveObject(&r);
    }
  }
}

void Save() {
  if (!SaveWorkFile(Path.c_str())) abort();
}
void Load() {
  if (!LoadWorkFile(Path.c_str())) abort();
}
void RawWrite() {
  FILE* f = fopen(RawPath.c_str(), "wb");
  fwrite(Bytes.data(), 1, Bytes.size(), f);
  fflush(f);
  fsync(fileno(f));
  fclose(f);
}
void RawRead() {
  std::vector<char> in(Bytes.size());
  FILE* f = fopen(RawPath.c_str(), "rb");
  if (fread(in.data(), 1, in.size(), f) != in.size()) abort();
  fclose(f);
  benchmark::DoNotOptimize(in.data());
}

void BM_Save(benchmark::State& s) {
  for (auto _ : s) Save();
}
void BM_Load(benchmark::State& s) {
  for (auto _ : s) Load();
}
void BM_RawWrite(benchmark::State& s) {
  for (auto _ : s) RawWrite();
}
void BM_RawRead(benchmark::State& s) {
  for (auto _ : s) RawRead();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  SetRenderDefaults();
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  Dir = mkdtemp(tmpl);
  CopyText(WorkDir, Dir.c_str());
  Path = Dir + "/bench.qvb";
  RawPath = Dir + "/raw.bin";
  Hooks.redrawAll = nullptr;  // the load's redraw is not measured here
  BuildScene();
  Save();
  FILE* f = fopen(Path.c_str(), "rb");
  fseek(f, 0, SEEK_END);
  Bytes.resize(ftell(f));
  rewind(f);
  if (fread(Bytes.data(), 1, Bytes.size(), f) != Bytes.size()) abort();
  fclose(f);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Saving waits for the disk (both sides sync); loading reads the file from memory once warm.
  // Each pair has rounds of its own, so the quick load gets as many as it can use.
  const bench::Rounds saving = bench::Interleave({bench::Timed(Save), bench::Timed(RawWrite)});
  const bench::Rounds loading =
      bench::Interleave({bench::ProcessorTimed(Load), bench::ProcessorTimed(RawRead)});
  const bench::Ratio save = saving.RatioOf(0, 1), load = loading.RatioOf(0, 1);
  printf(
      "work file of %d primitives (%zu bytes): save %.1f ms vs one fwrite %.1f ms, ratio %.2f %s; "
      "load %.1f ms vs one fread %.1f ms, ratio %.2f %s\n",
      kPrimitives, Bytes.size(), saving.Median(0) * 1e3, saving.Median(1) * 1e3, save.median,
      bench::Spread(save).c_str(), loading.Median(0) * 1e3, loading.Median(1) * 1e3, load.median,
      bench::Spread(load).c_str());
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(Dir, ec);
  return ec ? 1 : 0;
}
