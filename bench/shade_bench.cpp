// SHADE of about 100000 triangles (tessellated spheres in the camera view of a 560 x 420
// viewport) against POV-Ray 3.7 rendering the same triangles as flat meshes at the same size,
// started as a program in the same run. Prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/install.h"
#include "base/text.h"
#include "bench/bench_timing.h"
#include "files/pov_camera.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/screen.h"
#include "ui/shade.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// Draws one fixed scene of spheres through the shader and through an external POV-Ray process,
// then compares their times. The layers and WorkView set up in main feed three passes: a count
// through the shade hooks, an export of raw triangles to a mesh file, and the timed redraws.
// FaceOutMode is shared state that picks where the faces go, so each pass sets it and puts
// FACE_SCREEN back. The scene file must exist before the interleaved rounds, because POV-Ray reads
// it from Dir.
std::string Dir, PovPath;
long Triangles = 0;

int CountTriangle(Vector3, Vector3, Vector3) {
  return ++Triangles, 1;
}
// A quad counts as two triangles, so the total is in the same unit as CountTriangle's.
int CountQuad(Vector3, Vector3, Vector3, Vector3) {
  return Triangles += 2, 1;
}

void BuildScene() {
  FreeAllLayers();
  NewLayerAtHead();
  FirstLayer->colour = 12;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      PrimitiveRecord s;
      s.kind = PRIM_SPHERE, s.r1 = 0.3, s.scale = Vector3(1, 1, 1), s.segments = 12;
      // The 400 centres span x -4 to 3.6 and y -3 to 2.7. Depth cycles through seven steps: i = 3,
      // j = 5 gives 8 % 7 = 1, so z = 0.2.
      s.position = Vector3(-4 + 0.4 * i, -3 + 0.3 * j, 0.2 * ((i + j) % 7));
      NewPrimitiveObject(&s);
    }
}

void Shade() {
  // Aborting keeps a failed setup from being timed as a very quick shade.
  if (!InitShade()) abort();
  FaceOutMode = FACE_SHADE;
  RedrawViewport();
  FaceOutMode = FACE_SCREEN;
  FreeShade();
}

// The triangles of the scene as POV-Ray reads them, with the program's camera.
void WritePovScene() {
  FILE* f = fopen(PovPath.c_str(), "w");
  fputs("#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\nbackground { color rgb 0 }\n", f);
  WritePovCamera(f, &WorkView);
  fputs("\nmesh {\n", f);
  FILE* raw = tmpfile();
  ExportFile = raw;
  FaceOutMode = FACE_RAW;
  DrawAllLayers();
  FaceOutMode = FACE_SCREEN;
  ExportFile = nullptr;
  rewind(raw);
  double v[9];
  // Nine numbers make one triangle; the loop stops at end of file or at the first incomplete
  // group.
  while (fscanf(raw, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                &v[5], &v[6], &v[7], &v[8]) == 9)
    fprintf(f, "triangle{<%g,%g,%g>,<%g,%g,%g>,<%g,%g,%g>}\n", v[0], v[1], v[2], v[3], v[4], v[5],
            v[6], v[7], v[8]);
  fclose(raw);
  // Full ambient and no diffuse give plain red faces without a light source in the scene.
  fputs(" texture { pigment { color rgb <1,0,0> } finish { ambient 1 diffuse 0 } } }\n", f);
  fclose(f);
}

void BM_Shade(benchmark::State& s) {
  for (auto _ : s) Shade();
}
BENCHMARK(BM_Shade)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  HeadlessReset();
  InstallProgram();
  SetDefaults();
  InitGraphics();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);
  // A writable array, since mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/qvb_bench_XXXXXX";
  Dir = mkdtemp(tmpl);
  PovPath = Dir + "/shade.pov";
  WorkView = Viewport();
  SetViewportRect(&WorkView, 0, 0, 560, 420);
  WorkView.up = Vector3(0, 1, 0);
  const Vector3 cam(0, 0, -12), target(0, 0, 0);
  SetCamera(&WorkView, &cam, &target);
  SetCameraAngle(&WorkView, 45);
  SetViewType(&WorkView, kViewCamera);
  ShadeType = 3;
  BuildScene();
  FaceOutMode = FACE_SHADE;
  Hooks.shadeTriangle = CountTriangle, Hooks.shadeQuad = CountQuad;
  DrawAllLayers();
  FaceOutMode = FACE_SCREEN;
  WritePovScene();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Multiplying before dividing keeps integer division from truncating the aspect ratio.
  const int height = 2 * WorkView.halfHeight, width = height * ScreenInfo.maxX / ScreenInfo.maxY;
  const bench::Rounds t = bench::Interleave(
      {bench::Timed(Shade),
       bench::Program({"povray", "+Ishade.pov", "+Oshade.png", "+FN", "+W" + std::to_string(width),
                       "+H" + std::to_string(height), "-A", "-D", "-V"},
                      Dir)});
  // Entry 1 is POV-Ray and entry 0 is Shade, so a ratio above 1 means SHADE took less time.
  const bench::Ratio r = t.RatioOf(1, 0, 0);
  printf(
      "SHADE of %ld triangles at %d x %d: %.1f ms vs POV-Ray 3.7 %.1f ms, POV-Ray / SHADE %.1f "
      "%s\n",
      Triangles, width, height, t.Median(0) * 1e3, t.Median(1) * 1e3, r.median,
      bench::Spread(r).c_str());
  benchmark::Shutdown();
  // The files go first because rmdir removes only an empty directory.
  for (const char* name : {"shade.pov", "shade.png"}) unlink((Dir + "/" + name).c_str());
  rmdir(Dir.c_str());
  return 0;
}
