// Full redraw of a scene of 100000 faces through the real road on a real X server (the Xlib
// adapter draws every line into its backing pixmap and onto the window), against drawing the
// same segments onto the same window in one XDrawSegments request, and against drawing them
// one by one through the adapter. Prints the ratios at the end. Run it under an X server:
//
//     tests/with_xvfb.sh build-bench/bench/redraw_x11_bench
//
// The batched baseline talks to the server over a connection of its own, clipped to the
// viewport like the road; every figure waits until the server has drawn everything.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "platform/x11.h"
#include "platform/x11/x11_port.h"
#include "redraw_scene.h"
#include "ui/screen.h"

namespace {

using redraw::kFaces;
using redraw::Segments;

// The baseline's own connection to the server and the program's window.
Display* Bench = nullptr;
Window ProgramWindow = 0;
GC BenchGc = nullptr;
std::vector<XSegment> XSegments;
XRectangle ViewRect;

short Coordinate(int v) {
  return short(std::clamp(v, int(SHRT_MIN), int(SHRT_MAX)));
}

// Waits until the adapter's own connection has been served (a reply needs a round trip).
void SyncAdapter() {
  X11_GetPixel(0, 0);
}

void FullRedraw() {
  RedrawViewport();
  SyncAdapter();
}

// The same redraw with the adapter's line batching off: every line a request of its own on
// the pixmap and another on the window.
void FullRedrawUnbatched() {
  X11PortSetLineBatching(0);
  RedrawViewport();
  SyncAdapter();
  X11PortSetLineBatching(1);
}

void AdapterSegments() {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(ColourScheme.view_bkcolor);
  X11_Rectangle(3, ViewRect.x, ViewRect.y, ViewRect.x + ViewRect.width - 1,
                ViewRect.y + ViewRect.height - 1);
  X11_SetColor(7);
  for (const redraw::Segment& s : Segments) {
    X11_MoveTo(s.x1, s.y1);
    X11_LineTo(s.x2, s.y2);
  }
  SyncAdapter();
}

// The viewport cleared and every segment in one XDrawSegments request, on the window only.
void OneRequest() {
  XSetForeground(Bench, BenchGc, BlackPixel(Bench, DefaultScreen(Bench)));
  XFillRectangle(Bench, ProgramWindow, BenchGc, ViewRect.x, ViewRect.y, ViewRect.width,
                 ViewRect.height);
  XSetForeground(Bench, BenchGc, WhitePixel(Bench, DefaultScreen(Bench)));
  XDrawSegments(Bench, ProgramWindow, BenchGc, XSegments.data(), int(XSegments.size()));
  XSync(Bench, False);
}

// Pixels of the viewport that differ from its most common pixel (the background).
long DrawnPixels() {
  XImage* img = XGetImage(Bench, ProgramWindow, ViewRect.x, ViewRect.y, ViewRect.width,
                          ViewRect.height, AllPlanes, ZPixmap);
  if (!img) return -1;
  std::map<unsigned long, long> count;
  for (int y = 0; y < img->height; ++y)
    for (int x = 0; x < img->width; ++x) ++count[XGetPixel(img, x, y)];
  long most = 0, total = long(img->width) * img->height;
  for (const auto& c : count) most = std::max(most, c.second);
  XDestroyImage(img);
  return total - most;
}

bool WaitViewable() {
  for (int i = 0; i < 200; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(Bench, ProgramWindow, &a) && a.map_state == IsViewable) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void BM_FullRedraw(benchmark::State& state) {
  for (auto _ : state) FullRedraw();
  state.SetItemsProcessed(state.iterations() * kFaces);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

void BM_FullRedrawUnbatched(benchmark::State& state) {
  for (auto _ : state) FullRedrawUnbatched();
  state.SetItemsProcessed(state.iterations() * kFaces);
}
BENCHMARK(BM_FullRedrawUnbatched)->Unit(benchmark::kMillisecond);

void BM_AdapterSegments(benchmark::State& state) {
  for (auto _ : state) AdapterSegments();
  state.SetItemsProcessed(state.iterations() * kFaces);
}
BENCHMARK(BM_AdapterSegments)->Unit(benchmark::kMillisecond);

void BM_OneXDrawSegments(benchmark::State& state) {
  for (auto _ : state) OneRequest();
  state.SetItemsProcessed(state.iterations() * kFaces);
}
BENCHMARK(BM_OneXDrawSegments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY")) {
    fprintf(stderr, "redraw_x11_bench needs an X server: tests/with_xvfb.sh %s\n", argv[0]);
    return 1;
  }
  SetDefaults();
  InitGraphics();  // opens the window through the adapter
  redraw::SetUpRedrawScene();
  ViewRect = {short(GetRectLeft(&WorkView)), short(GetRectTop(&WorkView)),
              (unsigned short)(GetRectRight(&WorkView) - GetRectLeft(&WorkView) + 1),
              (unsigned short)(GetRectBottom(&WorkView) - GetRectTop(&WorkView) + 1)};

  Bench = XOpenDisplay(nullptr);
  ProgramWindow = Window(X11_WindowId());
  if (!Bench || !ProgramWindow || !WaitViewable()) {
    fprintf(stderr, "the program's window is not on the screen\n");
    return 1;
  }
  BenchGc = XCreateGC(Bench, ProgramWindow, 0, nullptr);
  XSetClipRectangles(Bench, BenchGc, 0, 0, &ViewRect, 1, Unsorted);
  XSegments.reserve(Segments.size());
  for (const redraw::Segment& s : Segments)
    XSegments.push_back({Coordinate(s.x1), Coordinate(s.y1), Coordinate(s.x2), Coordinate(s.y2)});

  FullRedraw();
  const long byRoad = DrawnPixels();
  OneRequest();
  const long byRequest = DrawnPixels();
  printf("viewport %dx%d; pixels drawn by the road: %ld, by one XDrawSegments: %ld\n",
         ViewRect.width, ViewRect.height, byRoad, byRequest);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The unbatched redraw is slow: it has rounds of its own, so that the quick steps get as many
  // as they can use.
  const bench::Rounds t = bench::Interleave(
      {bench::Timed(FullRedraw), bench::Timed(AdapterSegments), bench::Timed(OneRequest)});
  const bench::Rounds slow =
      bench::Interleave({bench::Timed(FullRedrawUnbatched), bench::Timed(OneRequest)});
  const bench::Ratio road = t.RatioOf(0, 2), unbatched = slow.RatioOf(0, 1),
                     adapter = t.RatioOf(1, 2);
  printf(
      "X server: full redraw of %d faces (%zu segments): %.2f ms; the same segments one by one "
      "through the adapter: %.2f ms; in one XDrawSegments request: %.2f ms\n"
      "ratio full redraw / one request: %.2f %s\n"
      "line batching off / one request: %.2f %s\n"
      "adapter one by one / one request: %.2f %s\n",
      kFaces, Segments.size(), t.Median(0) * 1e3, t.Median(1) * 1e3, t.Median(2) * 1e3, road.median,
      bench::Spread(road).c_str(), unbatched.median, bench::Spread(unbatched).c_str(),
      adapter.median, bench::Spread(adapter).c_str());
  benchmark::Shutdown();
  XFreeGC(Bench, BenchGc);
  XCloseDisplay(Bench);
  return 0;
}
