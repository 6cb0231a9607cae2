// The mesh polyline kind: a rectangular grid of points, row-major, output one quad per cell
// through the grid sink (each grid line drawn once on the screen), with the wrap quads of
// closed meshes.
#pragma once

#include "model/records.h"

// The plain grid (and the curved patches of a SPLINE mesh, when that generator is present);
// 1 when a quad reported a pick hit or an interruption. A grid whose counts do not match its
// points outputs nothing.
int OutputMesh(PolyObject* p);
// The cells and the wrap quads only.
int OutputMeshGrid(PolyObject* p);
