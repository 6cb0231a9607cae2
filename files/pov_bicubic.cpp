#include "files/pov_bicubic.h"

#include <cmath>

#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "model/bezier_mesh.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

// The ray tracer subdivides a patch 2^steps times each way, so counts beyond this bound would
// only exhaust its memory; the stored values are left alone.
constexpr int kMaxPovPatchSteps = 16;

int PovSteps(double count) {
  if (!(count >= 1)) return 1;  // also NaN
  return count >= kMaxPovPatchSteps ? kMaxPovPatchSteps : static_cast<int>(count);
}

int skippedPatches;

int WritePatch(const PolyObject* p, int acrossRows) {
  for (const auto& row : PatchNet)
    for (const Vector3& v : row)
      if (!PatchPointWritable(v)) {  // too far out to write, or midpoints that overflowed
        ++skippedPatches;
        return 0;
      }
  const int u = PovSteps(p->steps), v = PovSteps(p->angle);
  // Across the row wrap the patch's first index runs along the grid's columns.
  if (acrossRows)
    PovWriteBicubicPatch(v, u, p->pointA.x);
  else
    PovWriteBicubicPatch(u, v, p->pointA.x);
  return 0;
}

}  // namespace

void PovWriteBicubicPatch(int uSteps, int vSteps, double flatness) {
  PovIndent();
  PovPrintf("    bicubic_patch { type %d  flatness %g  u_steps %d  v_steps %d",
            OptimizePovOut ? 0 : 1, flatness, uSteps, vSteps);
  for (int a = 0; a < 4; ++a) {
    const Vector3* r = PatchNet[a];
    PovIndent();
    PovPrintf(
        "        <%3.8f, %3.8f, %3.8f>, <%3.8f, %3.8f, %3.8f>, <%3.8f, %3.8f, %3.8f>, "
        "<%3.8f, %3.8f, %3.8f>%s",
        r[0].x, r[0].y, r[0].z, r[1].x, r[1].y, r[1].z, r[2].x, r[2].y, r[2].z, r[3].x, r[3].y,
        r[3].z, a < 3 ? "," : "");
  }
  PovIndent();
  PovPrintf("    }");
}

void PovWriteMeshPatches(const PolyObject* p) {
  if (!BezierMeshFits(p)) {
    ReportUnfitBezierMesh(p);
    return;
  }
  skippedPatches = 0;
  WalkBezierPatches(p, WritePatch);
  if (skippedPatches)
    CmdPrintf("\n%d Bezier patches skipped: their points are out of range", skippedPatches);
}
