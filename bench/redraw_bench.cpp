// Full redraw of a scene of 100000 faces through the real road (layer walk, face sink,
// LineTo3D with projection and clipping, display adapter) on the headless frame buffer,
// against drawing the same segments straight through the adapter in one batch. Prints the
// ratio at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "model/face_sink.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

constexpr int kFaces = 100000;

// The face kind's screen output: the four edges through the shared sink.
int OutputFace(ObjectNode* n) {
  const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
  Vector3 q[4] = {f->c0, f->c1, f->c2, f->c3};
  return OutputQuad(q, 0xF);
}

struct Segment {
  int x1, y1, x2, y2;
};
std::vector<Segment> Segments;

void SetUpScene() {
  HeadlessReset();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);
  InstallViewportHooks();
  KindOps[KIND_FACE].output = OutputFace;
  WorkView.up = Vector3(0, 1, 0);
  Vector3 location(0, 4, -10), lookAt(0, 0, 0);
  SetCamera(&WorkView, &location, &lookAt);
  SetCameraAngle(&WorkView, 45);
  SetViewType(&WorkView, kViewFront);
  LoadingWorkFile = 1;  // no redraw yet
  SetViewportLayout(1);
  LoadingWorkFile = 0;
  FreeAllLayers();
  // Ten layers of small faces spread over the view, with a little depth.
  for (int l = 0; l < 10; ++l) {
    NewLayerAtTail();
    Layer* layer = FirstLayer;
    while (layer->next) layer = layer->next;
    CurrentLayer = layer;
    layer->colour = 1 + l;
    for (int i = 0; i < kFaces / 10; ++i) {
      const int k = l * (kFaces / 10) + i;
      const double x = (k % 400) * 0.05 - 10, y = (k / 400) * 0.03 - 7.5, z = (k % 7) * 0.1;
      FaceRecord f{{x, y, z}, {x + 0.04, y, z}, {x + 0.04, y + 0.02, z + 0.01}, {x, y + 0.02, z}};
      NewObjectNode(CloneObjectRecord(&f, KIND_FACE), KIND_FACE);
    }
  }
  // The same segments as pixels, for the batched baseline.
  Segments.clear();
  for (Layer* l = FirstLayer; l; l = l->next)
    for (ObjectNode* n = l->firstObject; n; n = n->next) {
      const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
      const Vector3 c[4] = {f->c0, f->c1, f->c2, f->c3};
      int px[4], py[4];
      for (int i = 0; i < 4; ++i) {
        WorldToScreen(&WorkView, &c[i]);
        px[i] = PixelOf(WorkView.screenX);
        py[i] = PixelOf(WorkView.screenY);
      }
      for (int i = 0; i < 4; ++i)
        Segments.push_back({px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4]});
    }
}

void FullRedraw() {
  RedrawViewport();
}

void BatchedSegments() {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(ColourScheme.view_bkcolor);
  X11_Rectangle(3, 0, LineHeight, ScreenInfo.sidePanelX - 1, InputLineY - 1);
  X11_SetColor(7);
  for (const Segment& s : Segments) {
    X11_MoveTo(s.x1, s.y1);
    X11_LineTo(s.x2, s.y2);
  }
}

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

double MedianSeconds(void (*f)(), int runs) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  SetUpScene();
  FullRedraw();
  int lit = 0;  // layer-coloured pixels: the road really drew the scene
  for (int y = 0; y < HeadlessHeight(); ++y)
    for (int x = 0; x < HeadlessWidth(); ++x)
      lit += HeadlessPixel(x, y) >= 1 && HeadlessPixel(x, y) <= 10;
  printf("scene pixels drawn: %d\n", lit);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double road = MedianSeconds(FullRedraw, 9);
  const double batch = MedianSeconds(BatchedSegments, 9);
  printf(
      "full redraw of %d faces (%zu segments): %.2f ms; same segments batched: %.2f ms; ratio "
      "%.2f\n",
      kFaces, Segments.size(), road * 1e3, batch * 1e3, road / batch);
  benchmark::Shutdown();
  return 0;
}
