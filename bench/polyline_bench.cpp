// Polyline objects drawn through the real road (kind dispatch, curve walk or grid, face sink,
// LineTo3D with projection and clipping, display adapter) on the headless frame buffer,
// against drawing the same segments, projected once beforehand, straight through the adapter.
// Two objects at two sizes each, so the growth shows: a B-spline wire of 10^4 and 10^5 control
// points (8 steps a span; also its arc length alone), and a plain MESH of 500 x 500 and
// 1000 x 1000 cells. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/install.h"
#include "bench/bench_timing.h"
#include "bench/redraw_scene.h"
#include "model/curve.h"
#include "model/face_sink.h"
#include "model/polyline.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// The two end points of a line in screen pixels, already projected.
struct Segment {
  int x1, y1, x2, y2;
};

// The object being measured. It owns its points, which come from malloc and go back through
// FreeCurrent. Segments is derived from it and is out of date as soon as it changes, until
// PrecomputeSegments runs again.
PolyObject Current;
std::vector<Segment> Segments;

// The cast cuts toward zero: 3.9 becomes 3 and -0.5 becomes 0.
int Pixel(double v) {
  return static_cast<int>(v);
}

// Releasing a null pointer does nothing, so this also serves an object without points. Resetting
// the whole object matters as much as the release: MakeMesh does not touch flags, and a
// POLY_SPLINE left from a spline would turn the plain mesh into a curved one.
void FreeCurrent() {
  free(Current.points);
  Current = PolyObject();
}

void MakeSpline(int n) {
  FreeCurrent();
  Current.kind = POLY_POLYLINE;
  Current.flags = POLY_SPLINE;
  Current.steps = 8;
  // malloc, to match the free in FreeCurrent. The memory starts out unset, and the loop below
  // writes each of the n points.
  Current.points = static_cast<Vector3*>(malloc(sizeof(Vector3) * n));
  Current.nPoints = n;
  // x goes from -10 to just short of 10 whatever n is, while the wave in y takes about 17 points a
  // turn. Ten times the points thus means ten times the turns in the same width, not a smoother
  // curve.
  for (int i = 0; i < n; ++i)
    Current.points[i] = Vector3(-10 + 20.0 * i / n, 6 * std::sin(i * 0.37), 0.001 * i);
}

void MakeMesh(int cells) {
  FreeCurrent();
  Current.kind = POLY_MESH;
  Current.segsN = Current.segsM = cells;
  // A row of cells has one more point than cells: 500 cells a side need 501 * 501 = 251001 points.
  const int side = cells + 1;
  Current.nPoints = side * side;
  Current.points = static_cast<Vector3*>(malloc(sizeof(Vector3) * Current.nPoints));
  // Points are stored row by row, point (r, c) at r * side + c, the same index PrecomputeSegments
  // uses. Dividing by cells puts the last row and column exactly on 7 and 10.
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c)
      Current.points[r * side + c] = Vector3(-10 + 20.0 * c / cells, -7 + 14.0 * r / cells,
                                             0.3 * std::sin(r * 0.01 + c * 0.02));
}

void Project(const Vector3& p, int* x, int* y) {
  // The result is left in WorkView itself, so it has to be read before the next point is
  // projected.
  WorldToScreen(&WorkView, &p);
  *x = Pixel(WorkView.screenX);
  *y = Pixel(WorkView.screenY);
}

// The segments the road draws, projected once: the spline's samples joined in order, or each
// grid line cell by cell as the grid sink draws them.
void PrecomputeSegments() {
  Segments.clear();
  if (Current.kind == POLY_POLYLINE) {
    CurveWalker w;
    StartCurveWalk(&w, &Current, false);
    Vector3 v;
    int px = 0, py = 0, x, y;
    bool first = true;
    // The first sample only sets the starting point, so k samples give k - 1 segments.
    while (NextCurveSample(&w, &v)) {
      Project(v, &x, &y);
      if (!first) Segments.push_back({px, py, x, y});
      first = false;
      px = x;
      py = y;
    }
    return;
  }
  const int side = Current.segsM + 1;
  auto at = [&](int r, int c, int* x, int* y) { Project(Current.points[r * side + c], x, y); };
  // Row r of cells lies between point rows r - 1 and r. Each cell adds its edge on row r and its
  // right edge; the left edge is added only in column 0 and the edge on row r - 1 only in the
  // first row, so no shared line is stored twice. A mesh of 500 x 500 cells gives 2 * 250000 + 500
  // + 500 = 501000 segments.
  for (int r = 1; r <= Current.segsN; ++r)
    for (int c = 0; c < Current.segsM; ++c) {
      int x0, y0, x1, y1, x2, y2, x3, y3;
      at(r, c, &x0, &y0);
      at(r, c + 1, &x1, &y1);
      at(r - 1, c + 1, &x2, &y2);
      at(r - 1, c, &x3, &y3);
      if (c == 0) Segments.push_back({x3, y3, x0, y0});
      Segments.push_back({x0, y0, x1, y1});
      Segments.push_back({x1, y1, x2, y2});
      if (r == 1) Segments.push_back({x2, y2, x3, y3});
    }
}

void Road() {
  X11_SetColor(7);
  OutputPolyObject(&Current);
}

void Length() {
  // Keeps the otherwise unused length from being optimized away together with the call.
  benchmark::DoNotOptimize(PolylineLength(&Current));
}

void Batched() {
  X11_SetColor(7);
  // Each segment gets its own MoveTo, even where it starts at the end of the one before, so the
  // baseline makes two adapter calls per segment.
  for (const Segment& s : Segments) {
    X11_MoveTo(s.x1, s.y1);
    X11_LineTo(s.x2, s.y2);
  }
}

void Prepare(bool spline, int size) {
  if (spline)
    MakeSpline(size);
  else
    MakeMesh(size);
  // Has to come after the object is built, and needs the view to be set up already, because it
  // projects through WorkView.
  PrecomputeSegments();
}

void BM_SplineDrawn(benchmark::State& state) {
  Prepare(true, static_cast<int>(state.range(0)));
  for (auto _ : state) Road();
  // An item is one segment, so the rate compares directly with that of the batched run at the same
  // size.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Segments.size()));
}
BENCHMARK(BM_SplineDrawn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SplineLength(benchmark::State& state) {
  Prepare(true, static_cast<int>(state.range(0)));
  for (auto _ : state) Length();
}
BENCHMARK(BM_SplineLength)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SplineSegmentsBatched(benchmark::State& state) {
  Prepare(true, static_cast<int>(state.range(0)));
  for (auto _ : state) Batched();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Segments.size()));
}
BENCHMARK(BM_SplineSegmentsBatched)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MeshDrawn(benchmark::State& state) {
  Prepare(false, static_cast<int>(state.range(0)));
  for (auto _ : state) Road();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Segments.size()));
}
// The arguments are cells per side, so going from 500 to 1000 makes four times the cells, whereas
// the spline sizes grow tenfold.
BENCHMARK(BM_MeshDrawn)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_MeshSegmentsBatched(benchmark::State& state) {
  Prepare(false, static_cast<int>(state.range(0)));
  for (auto _ : state) Batched();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Segments.size()));
}
BENCHMARK(BM_MeshSegmentsBatched)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void Report(const char* what, bool spline, int size) {
  Prepare(spline, size);
  std::vector<bench::Step> steps = {bench::ProcessorTimed(Road), bench::ProcessorTimed(Batched)};
  // The length step exists for splines only and then has index 2. The last figure below is read
  // under the same condition, since a mesh has no third median.
  if (spline) steps.push_back(bench::ProcessorTimed(Length));
  const bench::Rounds t = bench::Interleave(steps);
  const bench::Ratio r = t.RatioOf(0, 1);
  printf("%s %d: %zu segments drawn in %.2f ms; the same segments batched: %.2f ms; ratio %.2f %s",
         what, size, Segments.size(), t.Median(0) * 1e3, t.Median(1) * 1e3, r.median,
         bench::Spread(r).c_str());
  if (spline) printf("; arc length alone %.2f ms", t.Median(2) * 1e3);
  printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);
  // The view must be ready before any benchmark runs, as Prepare projects the segments with it and
  // Road draws through it.
  redraw::SetUpBenchView();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Report("B-spline of control points", true, 10000);
  Report("B-spline of control points", true, 100000);
  Report("MESH of cells per side", false, 500);
  Report("MESH of cells per side", false, 1000);
  // The last Report leaves its mesh in Current, and this releases it.
  FreeCurrent();
  benchmark::Shutdown();
  return 0;
}
