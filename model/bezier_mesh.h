// The curved patches of a SPLINE mesh. The grid is read as a chain of 4 x 4 windows that
// overlap by two rows or columns; each window becomes the control net of one bicubic Bezier
// patch, shared edges and corners are smoothed to midpoints so that neighbouring patches join
// without a crease, and closed meshes get seam patches across the wrap. One walk serves both
// the evaluator (small quads through the grid sink) and the scene file's native patches, so
// the two cannot drift apart.
#pragma once

#include "model/records.h"

// The control net of the patch being evaluated or written: PatchNet[a][b], a = patch row,
// b = patch column. Filled and read only by the patch walk and its emitters.
extern Vector3 PatchNet[4][4];
// Back to the state at program start (for a fresh session in the same process).
void ResetBezierMeshState();

// Steps of a patch used for output are bounded, so that a hostile count from a file cannot
// make a redraw or an export run for hours; the stored values are left alone.
constexpr int kMaxPatchSteps = 1000;
// The small quads of one whole mesh are bounded as well: the mesh editor refuses step counts
// beyond this, and the evaluator thins the steps of a stored mesh that would pass it.
constexpr long long kMaxBezierQuads = 4000000;

// Control points of the scene file's patches are written with eight decimals: a coordinate
// beyond this magnitude would make a number the ray tracer cannot read (and has no fraction
// left to show). The Bezier creators refuse such sizes; the writer leaves such patches out.
constexpr double kMaxPatchCoordinate = 1e15;
// 1 when every coordinate of v is a number within +-kMaxPatchCoordinate.
inline int PatchPointWritable(const Vector3& v) {
  return v.x >= -kMaxPatchCoordinate && v.x <= kMaxPatchCoordinate && v.y >= -kMaxPatchCoordinate &&
         v.y <= kMaxPatchCoordinate && v.z >= -kMaxPatchCoordinate && v.z <= kMaxPatchCoordinate;
}

// 1 when p is a valid grid whose counts make whole patch windows: N and M odd and at least 3.
// Anything else outputs no patches (the grid stays visible on the screen).
int BezierMeshFits(const PolyObject* p);
// The console note for a Bezier mesh that was left out of an output.
void ReportUnfitBezierMesh(const PolyObject* p);

// Called once per patch with PatchNet filled (through XformForDisplay) and smoothed.
// acrossRows is 1 for the seam patches across the row wrap, whose first index runs along the
// grid's columns (their step counts swap). A nonzero result ends the walk with 1.
using BezierPatchFn = int (*)(const PolyObject* p, int acrossRows);
// The ordinary patches, then the column-wrap seams (M_CLOSED), then the row-wrap seams
// (N_CLOSED). Nothing when the mesh does not fit patches.
int WalkBezierPatches(const PolyObject* p, BezierPatchFn emit);

// The patches WalkBezierPatches visits for p (0 when it does not fit).
int BezierPatchCount(const PolyObject* p);
// The small quads p makes with u x v steps a patch (each truncated, at least 1).
long long BezierQuadCount(const PolyObject* p, double u, double v);

// The evaluator: every patch as small quads through OutputMeshQuad; 1 on a pick hit or an
// interruption.
int OutputBezierMesh(const PolyObject* p);
// PatchNet on a grid of trunc(nu) x trunc(nv) small quads; u and v step by 1/nu and 1/nv.
int OutputBezierPatch(float nu, float nv);
// The cubic Bernstein weight i of t (i outside 0..2 reads as 3).
float Bernstein3(int i, float t);

// The smoothing steps on PatchNet. Each computes its corners first, from the values as they
// stand, with mid(x, y) = (x - y) * 0.5 + y.
void SmoothPatchRow0(int left, int right);
void SmoothPatchRow3(int left, int right);
void SmoothPatchCol0(int top, int bottom);
void SmoothPatchCol3(int top, int bottom);
void MidPatchRow0();  // row 0 := midpoints of rows 0 and 1
void MidPatchRow3();  // row 3 := midpoints of rows 3 and 2
