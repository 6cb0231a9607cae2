// Full redraw of a scene of 100000 faces through the real road (layer walk, face sink,
// LineTo3D with projection and clipping, display adapter) on the headless frame buffer,
// against drawing the same segments straight through the adapter in one batch. Prints the
// ratio at the end. redraw_x11_bench measures the same on a real X server.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/install.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "redraw_scene.h"
#include "ui/screen.h"

namespace {

using redraw::kFaces;
using redraw::Segments;

void FullRedraw() {
  RedrawViewport();
}

void BatchedSegments() {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(ColourScheme.view_bkcolor);
  X11_Rectangle(3, 0, LineHeight, ScreenInfo.sidePanelX - 1, InputLineY - 1);
  X11_SetColor(7);
  for (const redraw::Segment& s : Segments) {
    X11_MoveTo(s.x1, s.y1);
    X11_LineTo(s.x2, s.y2);
  }
}

// The floor under any walk of the drawing: every face's record read once, nothing drawn.
double ReadEveryFace() {
  double sum = 0;
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
      sum += f->c0.x + f->c1.y + f->c2.z + f->c3.x;
    }
  return sum;
}
volatile double Sink;

void BM_FullRedraw(benchmark::State& state) {
  for (auto _ : state) FullRedraw();
  state.SetItemsProcessed(state.iterations() * kFaces);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_BatchedSegments(benchmark::State& state) {
  for (auto _ : state) BatchedSegments();
  state.SetItemsProcessed(state.iterations() * kFaces);
}
BENCHMARK(BM_BatchedSegments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);
  redraw::SetUpRedrawScene();
  FullRedraw();
  int lit = 0;  // layer-coloured pixels: the road really drew the scene
  for (int y = 0; y < HeadlessHeight(); ++y)
    for (int x = 0; x < HeadlessWidth(); ++x)
      lit += HeadlessPixel(x, y) >= 1 && HeadlessPixel(x, y) <= 10;
  printf("scene pixels drawn: %d\n", lit);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const bench::Rounds t = bench::Interleave(
      {bench::ProcessorTimed(FullRedraw), bench::ProcessorTimed(BatchedSegments),
       bench::ProcessorTimed([] { Sink = ReadEveryFace(); })});
  printf("reading every face alone: %.2f ms\n", t.Median(2) * 1e3);
  const bench::Ratio r = t.RatioOf(0, 1);
  printf(
      "full redraw of %d faces (%zu segments): %.2f ms; same segments batched: %.2f ms; ratio "
      "%.2f %s\n",
      kFaces, Segments.size(), t.Median(0) * 1e3, t.Median(1) * 1e3, r.median,
      bench::Spread(r).c_str());
  benchmark::Shutdown();
  return 0;
}
