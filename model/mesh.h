// The mesh polyline kind: a rectangular grid of points, row-major, output one quad per cell
// through the grid sink (each grid line drawn once on the screen), with the wrap quads of
// closed meshes.
#pragma once

#include "model/records.h"

// The plain grid, or the curved patches of a SPLINE mesh (model/bezier_mesh.h) with the grid
// too under FRAME; 1 when a quad reported a pick hit or an interruption. A grid whose counts
// do not match its points outputs nothing. A SPLINE mesh whose counts do not make patches
// shows its grid on the screen and is left out of every other output with a console note.
int OutputMesh(PolyObject* p);
// The cells and the wrap quads only.
int OutputMeshGrid(PolyObject* p);
