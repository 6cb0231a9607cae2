// The DXF and RAW exports of 10^6 faces (the layer walk, the face sinks, the temporary file
// and its rename), each against writing the same records with printf "%g" into a file.
// Prints the two ratios at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/install.h"
#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/dxf_export.h"
#include "files/raw_export.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/screen.h"

namespace {

// A multiple of ten: BuildScene puts kFaces / 10 = 100000 faces on each of ten layers, so the
// count printed at the end matches the scene.
constexpr int kFaces = 1000000;
std::string Dir, NumbersPath;

// Face objects go straight to the shared sink, as the face kind does.
int FaceOutput(ObjectNode* n) {
  const FaceRecord& r = *static_cast<FaceRecord*>(n->data);
  Vector3 q[4] = {r.c0, r.c1, r.c2, r.c3};
  // 15 is 0xF, the same edge mask the redraw scene passes for the four edges of a face.
  return OutputQuad(q, 15);
}

void BuildScene() {
  FreeAllLayers();
  for (int l = 0; l < 10; ++l) {
    CurrentLayer = NewLayerAtTail();
    snprintf(CurrentLayer->name, sizeof CurrentLayer->name, "Layer%d", l);
    for (int i = 0; i < kFaces / 10; ++i) {
      // The remainders 97 and 13 keep y and z in short repeating ranges while x keeps growing. On
      // layer 0, i = 100 gives x = -498.7, y = 3 * 0.031 = 0.093 and z = 9 * 0.25 + 0.125 = 2.375.
      double x = i * 0.013 - 500, y = l * 1.75 + (i % 97) * 0.031, z = (i % 13) * 0.25 + 0.125;
      // The corners are not in one plane: the opposite heights add up to 2z on one diagonal and 2z
      // + 0.7 on the other.
      Vector3 q[4] = {
          {x, y, z}, {x + 1.5, y, z - 0.3}, {x + 1.5, y + 2.25, z}, {x, y + 2.25, z + 1}};
      PlainNewFaceObject(q);
    }
  }
}

void Export(int (*command)()) {
  CmdTranscriptClear();
  // Any result but 1 ends the program, since a failed export would otherwise be timed as a quick
  // one.
  if (command() != 1) abort();
}
void ExportDxf() {
  Export(Com_ExportDxf);
}
void ExportRaw() {
  Export(Com_ExportRaw);
}

// Both baselines share this path, and "w" empties the file, so each run writes it anew from the
// start.
FILE* OpenNumbers() {
  return fopen(NumbersPath.c_str(), "w");
}
void CloseNumbers(FILE* f) {
  // The order matters: fflush hands the stdio buffer to the kernel, and fsync can wait only for
  // what the kernel already has. Both baselines therefore pay for the disk as part of their time.
  fflush(f);
  fsync(fileno(f));
  fclose(f);
}

// The 3DFACE records of every face with printf.
void PrintDxfNumbers() {
  FILE* f = OpenNumbers();
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      // The cast holds because BuildScene fills the layers with faces only; the walk does not
      // check the kind.
      const FaceRecord& r = *static_cast<FaceRecord*>(n->data);
      fprintf(f, "  0\n3DFACE\n  8\n%s\n", l->name);
      const Vector3* c[4] = {&r.c0, &r.c1, &r.c2, &r.c3};
      // The corner number is the second digit of the group code: k = 0 writes codes 10, 20 and 30,
      // k = 3 writes 13, 23 and 33.
      for (int k = 0; k < 4; ++k)
        fprintf(f, "  1%d\n%g\n  2%d\n%g\n  3%d\n%g\n", k, c[k]->x, k, c[k]->y, k, c[k]->z);
    }
  CloseNumbers(f);
}

// The two RAW triangle lines of every face with printf.
void PrintRawNumbers() {
  FILE* f = OpenNumbers();
  const char* line = "%g %g %g %g %g %g %g %g %g\n";
  for (Layer* l = FirstLayer; l; l = l->next) {
    fprintf(f, "%s\n", l->name);
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      const FaceRecord& r = *static_cast<FaceRecord*>(n->data);
      // The face is split along the diagonal from c0 to c2, so 10^6 faces make 2 * 10^6 lines,
      // besides one name line per layer.
      fprintf(f, line, r.c0.x, r.c0.y, r.c0.z, r.c1.x, r.c1.y, r.c1.z, r.c2.x, r.c2.y, r.c2.z);
      fprintf(f, line, r.c2.x, r.c2.y, r.c2.z, r.c3.x, r.c3.y, r.c3.z, r.c0.x, r.c0.y, r.c0.z);
    }
  }
  CloseNumbers(f);
}

void BM_ExportDxf(benchmark::State& s) {
  for (auto _ : s) ExportDxf();
}
void BM_PrintDxfNumbers(benchmark::State& s) {
  for (auto _ : s) PrintDxfNumbers();
}
void BM_ExportRaw(benchmark::State& s) {
  for (auto _ : s) ExportRaw();
}
void BM_PrintRawNumbers(benchmark::State& s) {
  for (auto _ : s) PrintRawNumbers();
}
BENCHMARK(BM_ExportDxf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintDxfNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRawNumbers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  InitGraphics();
  // Set after InstallProgram, so that nothing installed there for this kind can replace it.
  KindOps[KIND_FACE].output = FaceOutput;
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  Dir = mkdtemp(tmpl);
  CopyText(WorkDir, Dir.c_str());
  CopyText(WorkFileName, "BENCH");
  NumbersPath = Dir + "/numbers.txt";
  BuildScene();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The positions in this list are the indexes used below: 0 and 1 are the DXF pair, 2 and 3 the
  // RAW pair, with the export first in each.
  const bench::Rounds t =
      bench::Interleave({bench::Timed(ExportDxf), bench::Timed(PrintDxfNumbers),
                         bench::Timed(ExportRaw), bench::Timed(PrintRawNumbers)});
  const bench::Ratio dxf = t.RatioOf(0, 1), raw = t.RatioOf(2, 3);
  printf(
      "DXF export of %d faces: %.0f ms vs printf \"%%g\" of the same records %.0f ms, ratio %.2f "
      "%s\n",
      kFaces, t.Median(0) * 1e3, t.Median(1) * 1e3, dxf.median, bench::Spread(dxf).c_str());
  printf(
      "RAW export of %d faces: %.0f ms vs printf \"%%g\" of the same lines %.0f ms, ratio %.2f "
      "%s\n",
      kFaces, t.Median(2) * 1e3, t.Median(3) * 1e3, raw.median, bench::Spread(raw).c_str());
  benchmark::Shutdown();
  FreeAllLayers();
  std::string cmd = "rm -rf " + Dir;
  // A cleanup that fails shows in the exit status.
  return system(cmd.c_str()) == 0 ? 0 : 1;
}
