// The mesh polyline kind: a rectangular grid of points, row-major, output one quad per cell
// through the grid sink (each grid line drawn once on the screen), with the wrap quads of
// closed meshes.
#pragma once

#include <functional>

#include "model/records.h"

// The plain grid, or the curved patches of a SPLINE mesh (model/bezier_mesh.h) with the grid
// too under FRAME; 1 when a quad reported a pick hit or an interruption. A grid whose counts
// do not match its points outputs nothing. A SPLINE mesh whose counts do not make patches
// shows its grid on the screen and is left out of every other output with a console note.
int OutputMesh(PolyObject* p);
// The cells and the wrap quads only.
int OutputMeshGrid(PolyObject* p);

// A mesh grid wider than a stored mesh holds (kMaxMeshCount cells either way) as tiles of at
// most kMaxMeshCount cells that share their border lines, so the surface is the same and every
// tile saves as it stands. A closed direction that is cut is opened by repeating its first line
// at the end; a direction that fits keeps its closure. `add` gets each tile in turn (its points
// are valid during the call); the walk stops with false when `add` returns false. A mesh that
// fits is handed over as it is. The points must hold (segsN + 1) x (segsM + 1) entries.
bool ForEachMeshTile(const PolyObject& mesh, const std::function<bool(const PolyObject&)>& add);
