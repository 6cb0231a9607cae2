// Curved meshes in the scene file as the ray tracer's own bicubic patches, one per patch of
// the mesh's patch walk (the same windows, smoothing and seams the screen shows), while
// BezierOutput is on.
#pragma once

#include "model/records.h"

// Every patch of p inside its already opened union, then the seam patches; a mesh whose counts
// do not make patches writes nothing and leaves a note on the console.
void PovWriteMeshPatches(const PolyObject* p);
// PatchNet as one bicubic_patch: type 0 while OptimizePovOut is on, else 1.
void PovWriteBicubicPatch(int uSteps, int vSteps, double flatness);
