// Revolution generation: 10^6 faces from a straight profile (1000 pieces x 1000 rings) and
// from a B-spline profile (250 resampled pieces x 4000 rings), each face handed through the
// real road (kind dispatch, piece walk, axis rotation, the shade sink) into a face array in
// memory, against only writing the same faces, computed beforehand, into that array. Prints
// the ratios at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_timing.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/polyline.h"

namespace {

struct Quad {
  Vector3 c[4];
};

PolyObject Current;
std::vector<Vector3> Profile;
std::vector<Quad> Faces, Precomputed;
size_t Next = 0;

int Store(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Quad& q = Faces[Next++ % Faces.size()];
  q.c[0] = a, q.c[1] = b, q.c[2] = c, q.c[3] = d;
  return 1;
}

void Make(bool spline) {
  const int pieces = spline ? 250 : 1000, rings = spline ? 4000 : 1000;
  const int points = spline ? 40 : pieces + 1;
  Profile.resize(static_cast<size_t>(points));
  for (int i = 0; i < points; ++i)
    Profile[i] = Vector3(2 + std::sin(i * 0.21), -5 + 10.0 * i / (points - 1), 0);
  Current = PolyObject();
  Current.kind = POLY_REVOLUTION;
  Current.flags = spline ? POLY_SPLINE : 0;
  Current.steps = 8;
  Current.points = Profile.data();
  Current.nPoints = points;
  Current.pointA = Vector3(0, -6, 0);
  Current.pointB = Vector3(0, 6, 0);
  Current.angle = 360;
  Current.segsN = spline ? pieces : 0;
  Current.segsM = rings;
  Faces.assign(static_cast<size_t>(pieces) * rings, Quad());
  // The reference faces: the road's own output, copied once.
  Next = 0;
  FaceOutMode = FACE_SHADE;
  OutputPolyObject(&Current);
  FaceOutMode = FACE_SCREEN;
  Precomputed = Faces;
}

void Road() {
  Next = 0;
  FaceOutMode = FACE_SHADE;
  OutputPolyObject(&Current);
  FaceOutMode = FACE_SCREEN;
  benchmark::DoNotOptimize(Faces.data());
}

void WriteOnly() {
  Next = 0;
  for (const Quad& q : Precomputed) Store(q.c[0], q.c[1], q.c[2], q.c[3]);
  benchmark::DoNotOptimize(Faces.data());
}

void BM_RevolutionGenerated(benchmark::State& state) {
  Make(state.range(0) != 0);
  for (auto _ : state) Road();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Faces.size()));
}
BENCHMARK(BM_RevolutionGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FacesWrittenOnly(benchmark::State& state) {
  Make(state.range(0) != 0);
  for (auto _ : state) WriteOnly();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Faces.size()));
}
BENCHMARK(BM_FacesWrittenOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Report(const char* what, bool spline) {
  Make(spline);
  const bench::Rounds t =
      bench::Interleave({bench::ProcessorTimed(Road), bench::ProcessorTimed(WriteOnly)});
  const bench::Ratio r = t.RatioOf(0, 1);
  printf("%s: %zu faces generated in %.1f ms; written only: %.1f ms; ratio %.2f %s\n", what,
         Faces.size(), t.Median(0) * 1e3, t.Median(1) * 1e3, r.median, bench::Spread(r).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Hooks = ModelHooks();
  Hooks.shadeQuad = Store;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Report("straight profile", false);
  Report("spline profile", true);
  benchmark::Shutdown();
  return 0;
}
