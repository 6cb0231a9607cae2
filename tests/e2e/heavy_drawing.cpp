// heavy_drawing FILE [MESHES]: writes a work file whose drawing takes many seconds to redraw
// (curved meshes of four million small quads each), for the tests of long work giving way.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "files/work_file.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/records.h"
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
  // Nine patches of 1000 x 1000 steps, thinned to 666 x 666 by the evaluator, a little bent.
  std::vector<Vector3> grid;
  for (int r = 0; r <= 7; ++r)
    for (int c = 0; c <= 7; ++c) grid.push_back(Vector3(c - 3.5, (r * c) % 3 * 0.2, r - 3.5));
  PolyObject mesh;
  mesh.kind = POLY_MESH;
  mesh.flags = POLY_SPLINE;
  mesh.segsN = mesh.segsM = 7;
  mesh.steps = 1000;
  mesh.angle = 1000;
  mesh.points = grid.data();
  mesh.nPoints = static_cast<int>(grid.size());
  for (int i = 0; i < meshes; ++i)
    if (!PolyCloneToLayer(&mesh)) return 1;
  return SaveWorkFile(argv[1]) ? 0 : 1;
}
