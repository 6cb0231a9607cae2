// Fuzz target of the work-file reader: every input is loaded as a work file, and every other
// input is also merged into the scene. With QVB_FUZZ_SEEDS naming an empty directory, the
// start writes seed files there with the program's own writer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/text.h"
#include "files/render_settings.h"
#include "files/work_file.h"
#include "fuzz_files.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/records.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/screen.h"

namespace {

std::string InputPath;

void WriteSeeds(const char* dir) {
  std::string path = std::string(dir) + "/one.qvb";
  if (access(path.c_str(), F_OK) == 0) return;
  FreeAllLayers();
  NewLayerAtHead();
  SaveWorkFile((std::string(dir) + "/empty.qvb").c_str());
  PrimitiveRecord s;
  s.kind = PRIM_SPHERE, s.r1 = 2, s.scale = Vector3(1, 1, 1);
  NewPrimitiveObject(&s);
  SaveWorkFile(path.c_str());
  Layer* b = NewLayerAtTail();
  b->depth = 1;
  b->instanceOf = FirstLayer;
  Layer* c = NewLayerAtTail();
  c->instanceOf = b;
  PolyObject mesh;
  Vector3 pts[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)};
  mesh.points = pts, mesh.nPoints = 4, mesh.kind = POLY_MESH, mesh.segsN = 1, mesh.segsM = 1;
  NewObjectNode(ClonePolyObject(mesh), KIND_POLYLINE);
  TriangleRecord t{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
  NewObjectNode(CloneObjectRecord(&t, KIND_TRIANGLE), KIND_TRIANGLE);
  LightRecord light;
  NewObjectNode(CloneObjectRecord(&light, KIND_LIGHT), KIND_LIGHT);
  SaveWorkFile((std::string(dir) + "/layers.qvb").c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  HeadlessReset();
  SetDefaults();
  SetRenderDefaults();
  const std::string& dir = fuzz::MakeDir("work");
  CopyText(WorkDir, dir.c_str());
  CopyText(SupportDir, dir.c_str());
  // The display stays closed: the console then keeps its lines as text instead of
  // scrolling a band of the frame buffer for each, which cost more than the load itself.
  // Loads still lay out the viewports and walk the scene for the redraw.
  InputPath = fuzz::PathOf("input.qvb");
  if (const char* seeds = getenv("QVB_FUZZ_SEEDS")) WriteSeeds(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::WriteFile(InputPath, data, size)) return 0;
  CmdTranscriptClear();
  LoadWorkFile(InputPath.c_str());
  if (size % 2) MergeWorkFile(InputPath.c_str());
  // Every allocation of the input freed again: an input that ends with more blocks than it
  // began with makes libFuzzer run it once more under the leak checker.
  FreeAllLayers();
  CmdTranscriptClear();
  HeadlessClearTextLog();
  return 0;
}
