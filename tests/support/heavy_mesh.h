// A drawing that takes many seconds to redraw, for the tests of long work giving way: curved
// meshes of nine patches at 1000 x 1000 steps each (thinned to 666 x 666 by the evaluator's
// bound), a little bent, added to CurrentLayer.
#pragma once

#include <vector>

#include "model/polyline.h"
#include "model/records.h"

// Adds count such meshes; false when one could not be made.
inline bool AddHeavyMeshes(int count) {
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
  for (int i = 0; i < count; ++i)
    if (!PolyCloneToLayer(&mesh)) return false;
  return true;
}
