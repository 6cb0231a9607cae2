// heavy_drawing FILE [MESHES]: writes a work file whose drawing takes many seconds to redraw
// (curved meshes of four million small quads each), for the tests of long work giving way.
#include <cstdio>
#include <cstdlib>

#include "files/work_file.h"
#include "model/layer.h"
#include "tests/support/heavy_mesh.h"
#include "ui/config.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: heavy_drawing FILE [MESHES]\n");
    return 2;
  }
  const int meshes = argc > 2 ? atoi(argv[2]) : 40;
  SetDefaults();
  FreeAllLayers();
  NewLayerAtHead();
  if (!AddHeavyMeshes(meshes)) return 1;
  return SaveWorkFile(argv[1]) ? 0 : 1;
}
