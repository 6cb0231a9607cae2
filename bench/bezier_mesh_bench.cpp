// Curved-mesh generation: a Bezier mesh of 9 x 9 patches evaluated into 10^5 and 10^6 small
// quads handed to a sink that stores them in memory, against storing the same quads, made
// beforehand, through the same sink. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/bench_timing.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/mesh.h"

namespace {

struct Quad {
  Vector3 c[4];
};

std::vector<Vector3> Grid;
PolyObject Mesh;
std::vector<Quad> Made;   // the quads of one generation, kept for the baseline
std::vector<Quad> Store;  // where the sink writes
size_t Stored;

int StoreQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Store[Stored++] = Quad{{a, b, c, d}};
  return 1;
}

// 20 x 20 grid points: the 19 x 19 cells make 9 x 9 patches of steps x steps quads each.
void MakeMesh(int steps) {
  Grid.clear();
  for (int r = 0; r <= 19; ++r)
    for (int c = 0; c <= 19; ++c)
      Grid.push_back(Vector3(c, 0.4 * std::sin(r * 0.7) * std::cos(c * 0.5), r));
  Mesh = PolyObject();
  Mesh.kind = POLY_MESH;
  Mesh.flags = POLY_SPLINE;
  Mesh.segsN = Mesh.segsM = 19;  // odd: 9 x 9 patches inside the 20 x 20 cells
  Mesh.points = Grid.data();
  Mesh.nPoints = static_cast<int>(Grid.size());
  Mesh.steps = steps;
  Mesh.angle = steps;
  Hooks.shadeQuad = StoreQuad;
  FaceOutMode = FACE_SHADE;
  const size_t count = 81u * steps * steps;
  Store.assign(count, Quad());
  Stored = 0;
  OutputMesh(&Mesh);
  Made.assign(Store.begin(), Store.begin() + Stored);
}

void Generate() {
  Stored = 0;
  OutputMesh(&Mesh);
  benchmark::DoNotOptimize(Store.data());
}

void WriteMade() {
  Stored = 0;
  for (const Quad& q : Made) StoreQuad(q.c[0], q.c[1], q.c[2], q.c[3]);
  benchmark::DoNotOptimize(Store.data());
}

// steps per patch for about 10^5 and 10^6 quads over 81 patches
constexpr int kSmall = 35, kLarge = 111;

void BM_BezierGenerated(benchmark::State& state) {
  MakeMesh(static_cast<int>(state.range(0)));
  for (auto _ : state) Generate();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Made.size()));
}
BENCHMARK(BM_BezierGenerated)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_QuadsWrittenToMemory(benchmark::State& state) {
  MakeMesh(static_cast<int>(state.range(0)));
  for (auto _ : state) WriteMade();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Made.size()));
}
BENCHMARK(BM_QuadsWrittenToMemory)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void Report(int steps) {
  MakeMesh(steps);
  const bench::Rounds t =
      bench::Interleave({bench::ProcessorTimed(Generate), bench::ProcessorTimed(WriteMade)});
  const bench::Ratio r = t.RatioOf(0, 1);
  printf(
      "Bezier mesh, 81 patches of %d x %d: %zu quads generated in %.2f ms; written to memory "
      "%.2f ms; ratio %.2f %s\n",
      steps, steps, Made.size(), t.Median(0) * 1e3, t.Median(1) * 1e3, r.median,
      bench::Spread(r).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Report(kSmall);
  Report(kLarge);
  benchmark::Shutdown();
  return 0;
}
