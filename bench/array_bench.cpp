// ARRAY of a 1,000-face object: 10^3, 3*10^3 and 10^4 rectangular copies, each drawn once as
// it is made (no redraw of the whole scene per copy). Prints time and memory per copy for
// each count: equal figures mean the command is linear in time and memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/install.h"
#include "base/text.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

int Faces = 0;
int GatherQuad(Vector3, Vector3, Vector3, Vector3) {
  return ++Faces, 0;
}

PrimitiveRecord SphereOf(int segments) {
  PrimitiveRecord r;
  r.kind = PRIM_SPHERE;
  r.r1 = 1;
  r.scale = Vector3(1, 1, 1);
  r.segments = segments;
  return r;
}

// The fewest segments that give a sphere of at least 1,000 faces.
PrimitiveRecord ThousandFaceSphere() {
  ModelHooks keep = Hooks;
  Hooks.shadeQuad = GatherQuad;
  FaceOutMode = FACE_SHADE;
  PrimitiveRecord r;
  for (int s = 8;; ++s) {
    r = SphereOf(s);
    Faces = 0;
    DrawPrimitive(&r);
    if (Faces >= 1000) break;
  }
  FaceOutMode = FACE_SCREEN;
  Hooks = keep;
  return r;
}

// Bytes the heap has handed out and not taken back.
long HeapInUse() {
  return static_cast<long>(mallinfo2().uordblks);
}

PrimitiveRecord Source;

// One array of count copies from a fresh scene; seconds taken and bytes kept.
double ArrayOnce(int count, long* bytes) {
  FreeAllLayers();
  NewLayerAtHead();
  ObjectNode* n = NewPrimitiveObject(&Source);
  n->selected = 1;
  SelectedCount = 1;
  ArrayType = 0;
  ArrayCount = count;
  Vector3 base(0, 0, 0), offset(0.01, 0, 0);
  long before = HeapInUse();
  auto a = std::chrono::steady_clock::now();
  TransformSelected(&base, &offset, EDIT_ARRAY);
  double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  *bytes = HeapInUse() - before;
  return t;
}

void BM_Array(benchmark::State& s) {
  long bytes;
  for (auto _ : s) ArrayOnce(static_cast<int>(s.range(0)), &bytes);
}
BENCHMARK(BM_Array)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  InitGraphics();
  // Every copy is drawn into a front viewport as it is made.
  SetViewType(&WorkView, kViewFront);
  LoadingWorkFile = 1;
  SetViewportLayout(1);
  LoadingWorkFile = 0;
  RedrawAllOnAdd = 0;
  Source = ThousandFaceSphere();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printf("ARRAY of a %d-face sphere (%d segments):\n", Faces, Source.segments);
  for (int count : {1000, 3000, 10000}) {
    long bytes = 0;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      long b;
      double t = ArrayOnce(count, &b);
      if (t < best) best = t, bytes = b;
    }
    printf("  %5d copies: %7.1f ms, %6.1f us and %5.0f bytes per copy\n", count, best * 1e3,
           best * 1e6 / count, static_cast<double>(bytes) / count);
  }
  benchmark::Shutdown();
  FreeAllLayers();
  return 0;
}
