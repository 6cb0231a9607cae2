// DXF import of 100000 3DFACEs and RAW import of 100000 triangles, each against assimp reading
// the same file (`assimp info`, started as a program in the same run). Prints the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/install.h"
#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/import.h"
#include "model/layer.h"
#include "platform/headless/headless.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/screen.h"

namespace {

constexpr int kFaces = 100000;
constexpr int kLayers = 20000;
std::string Dir, DxfPath, RawPath, LayersPath;

// Many layers, and faces that name them in turn: the lookups must not grow with the layers.
void WriteLayersFile() {
  FILE* d = fopen(LayersPath.c_str(), "w");
  fputs("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n", d);
  // The colours run from 1 to 255 and then repeat: layer 254 gets 255 and layer 255 gets 1 again,
  // so 0 is not written.
  for (int i = 0; i < kLayers; ++i) fprintf(d, "0\nLAYER\n2\nL%d\n62\n%d\n", i, i % 255 + 1);
  fputs("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n", d);
  // 7919 has no common factor with 20000, so the faces visit every layer before one comes up
  // again: L0, L7919, L15838, L3757 and so on. Each layer is named 5 times in all, and
  // neighbouring faces never name the same one. Changing kLayers to a multiple of 7919 would lose
  // this.
  for (int i = 0; i < kFaces; ++i)
    fprintf(d, "0\n3DFACE\n8\nL%d\n10\n%d\n21\n1\n32\n1\n13\n1\n", (i * 7919) % kLayers, i);
  fputs("0\nENDSEC\n0\nEOF\n", d);
  fclose(d);
}

void WriteFiles() {
  FILE* d = fopen(DxfPath.c_str(), "w");
  fputs(
      "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n"
      "  0\nTABLE\n  2\nLAYER\n  70\n      1\n  0\nLAYER\n  2\nPARTS\n  70\n0\n  62\n3\n"
      "  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n",
      d);
  // Both files stay open through one loop, so face i of the DXF file and line i of the RAW file
  // come from the same x, y and z.
  FILE* r = fopen(RawPath.c_str(), "w");
  fputs("PARTS\n", r);
  for (int i = 0; i < kFaces; ++i) {
    // The faces fill a 300 x 300 grid, and after 90000 of them x and y start over. The rising z
    // keeps them apart: face 90000 lies at (0, 0, 90), above face 0 at (0, 0, 0).
    double x = i % 300, y = (i / 300) % 300, z = i * 1e-3;
    fprintf(d, "  0\n3DFACE\n  8\nPARTS\n");
    // The fourth corner repeats the third, which is how a 3DFACE stands for a triangle. The RAW
    // line below holds the same three corners.
    const double c[4][3] = {
        {x, y, z}, {x + 1, y, z}, {x + 1, y + 1, z + 0.5}, {x + 1, y + 1, z + 0.5}};
    for (int k = 0; k < 4; ++k)
      fprintf(d, "  1%d\n%g\n  2%d\n%g\n  3%d\n%g\n", k, c[k][0], k, c[k][1], k, c[k][2]);
    fprintf(r, "%g %g %g %g %g %g %g %g %g\n", x, y, z, x + 1, y, z, x + 1, y + 1, z + 0.5);
  }
  fputs("  0\nENDSEC\n  0\nEOF\n", d);
  fclose(d);
  fclose(r);
}

void AnswerEmpty() {
  HeadlessQueueText("\r");
}

// A fresh drawing of one empty layer, as each import starts from.
void FreshDrawing() {
  FreeAllLayers();
  NewLayerAtHead();
}

// The step runs later, inside Interleave, so the lambda holds its own copy of the path.
// FreshDrawing is handed over beside the timed function and is not called within it.
bench::Step Import(int (*import)(const char*), const std::string& path) {
  return bench::Timed(
      [import, path] {
        // An import that returns zero ends the program, so no failed read gets into the medians.
        if (!import(path.c_str())) abort();
      },
      FreshDrawing);
}

void BM_ImportDxf(benchmark::State& s) {
  for (auto _ : s) {
    // The drawing is emptied while the clock is stopped. Without the reset each pass would add its
    // faces to those of the pass before.
    s.PauseTiming();
    FreeAllLayers();
    NewLayerAtHead();
    s.ResumeTiming();
    ImportDxf(DxfPath.c_str());
  }
}
void BM_ImportRaw(benchmark::State& s) {
  for (auto _ : s) {
    s.PauseTiming();
    FreeAllLayers();
    NewLayerAtHead();
    s.ResumeTiming();
    ImportRaw(RawPath.c_str());
  }
}
BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  InitGraphics();
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  Dir = mkdtemp(tmpl);
  CopyText(WorkDir, Dir.c_str());
  CopyText(SupportDir, Dir.c_str());
  DxfPath = Dir + "/faces.dxf";
  RawPath = Dir + "/faces.raw";
  LayersPath = Dir + "/layers.dxf";
  WriteFiles();
  WriteLayersFile();
  // The hook has to be in place before the first import, because nobody is there to type an
  // answer.
  HeadlessSetIdleHook(AnswerEmpty);  // every question takes its default
  RunningCommand = 106;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The indexes below follow this order: 0 and 1 are the DXF import and assimp, 2 and 3 the same
  // for RAW, 4 the file with many layers, which has no counterpart.
  const bench::Rounds t = bench::Interleave(
      {Import(ImportDxf, DxfPath), bench::Program({"assimp", "info", DxfPath}, Dir),
       Import(ImportRaw, RawPath), bench::Program({"assimp", "info", RawPath}, Dir),
       Import(ImportDxf, LayersPath)});
  FreshDrawing();
  // Here assimp is the numerator, unlike in the export benchmarks: 200 ms for assimp against 100
  // ms for the import gives about 2, so larger means a faster import.
  const bench::Ratio dxf = t.RatioOf(1, 0, 0), raw = t.RatioOf(3, 2, 2);
  printf("DXF import of %d 3DFACEs: %.1f ms vs assimp info %.1f ms, assimp / ours %.2f %s\n",
         kFaces, t.Median(0) * 1e3, t.Median(1) * 1e3, dxf.median, bench::Spread(dxf).c_str());
  printf("RAW import of %d triangles: %.1f ms vs assimp info %.1f ms, assimp / ours %.2f %s\n",
         kFaces, t.Median(2) * 1e3, t.Median(3) * 1e3, raw.median, bench::Spread(raw).c_str());
  printf("DXF import of %d layers and %d 3DFACEs naming them in turn: %.1f ms\n", kLayers, kFaces,
         t.Median(4) * 1e3);
  benchmark::Shutdown();
  // rmdir removes only an empty directory, so the three files have to go first.
  unlink(LayersPath.c_str());
  unlink(DxfPath.c_str());
  unlink(RawPath.c_str());
  rmdir(Dir.c_str());
  return 0;
}
