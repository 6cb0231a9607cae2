/*
 * Routes finished triangles and quads to whichever output FaceOutMode selects. The Output
 * functions first transform the corners if the mode needs it, then either draw the masked edges as
 * one pen path or pass the corners to the Emit functions, which switch on the mode and call a hook
 * or build an object. Drawing reports a stop through the pen result, the other modes through
 * PollUserBreak. The mode and counters are globals shared with the generators, so a caller sets
 * the mode before sending faces and puts it back afterwards.
 */
#include "model/face_sink.h"

#include "model/hooks.h"
#include "model/layer.h"
#include "model/transform.h"
#include "model/user_break.h"
#include "model/walks.h"

int FaceOutMode = FACE_SCREEN;
FILE* ExportFile = nullptr;
int PointsPreTransformed = 0;
int ExplodeCreatedCount = 0;
int ExplodeFailedCount = 0;

int DrawEdge3D(const Vector3& a, const Vector3& b) {
  ModelMoveTo(&a);
  return ModelLineTo(&b);
}

void SinkDxfFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  if (Hooks.dxfFace) Hooks.dxfFace(a, b, c, d);
}

void SinkRawTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  if (Hooks.rawTriangle) Hooks.rawTriangle(a, b, c);
}

namespace {

// Builds and draws one object. The mode is SCREEN during both calls, because in EXPLODE mode a
// face that the drawing sends back to these sinks would itself become another object. The mode is
// then set to EXPLODE outright, not to a saved value, so call this only from that mode.
void ExplodeWith(ObjectNode* (*make)(const Vector3*), const Vector3* corners) {
  FaceOutMode = FACE_SCREEN;
  ObjectNode* n = make(corners);
  if (n) {
    ++ExplodeCreatedCount;
    DrawEntity(n);
  } else {
    ++ExplodeFailedCount;
  }
  FaceOutMode = FACE_EXPLODE;
}

}  // namespace

void ExplodeTriangle(const Vector3 tri[3]) {
  ExplodeWith(Hooks.newTriangleObject ? Hooks.newTriangleObject : PlainNewTriangleObject, tri);
}

void ExplodeQuad(const Vector3 quad[4]) {
  ExplodeWith(Hooks.newFaceObject ? Hooks.newFaceObject : PlainNewFaceObject, quad);
}

int EmitTriangleFace(const Vector3 t[3]) {
  switch (FaceOutMode) {
    case FACE_POV:
      if (Hooks.spoolPovTriangle) Hooks.spoolPovTriangle(t[0], t[1], t[2]);
      break;
    case FACE_DXF: SinkDxfFace(t[0], t[1], t[2], t[2]); break;
    case FACE_RAW: SinkRawTriangle(t[0], t[1], t[2]); break;
    case FACE_EXPLODE: ExplodeTriangle(t); break;
    case FACE_SHADE:
      if (Hooks.shadeTriangle) Hooks.shadeTriangle(t[0], t[1], t[2]);
      break;
    default: break;
  }
  // The hooks' own results are dropped; only the poll decides whether the caller stops, and it
  // runs in every mode.
  return PollUserBreak();
}

int EmitQuadFace(const Vector3 q[4]) {
  switch (FaceOutMode) {
    case FACE_POV:
      if (Hooks.spoolPovTriangle) {
        // The quad is split along the diagonal c0-c2. Both halves, c0 c1 c2 and c2 c3 c0, keep the
        // quad's winding, and the RAW case splits the same way.
        Hooks.spoolPovTriangle(q[0], q[1], q[2]);
        Hooks.spoolPovTriangle(q[2], q[3], q[0]);
      }
      break;
    case FACE_DXF: SinkDxfFace(q[0], q[1], q[2], q[3]); break;
    case FACE_RAW:
      SinkRawTriangle(q[0], q[1], q[2]);
      SinkRawTriangle(q[2], q[3], q[0]);
      break;
    case FACE_EXPLODE: ExplodeQuad(q); break;
    case FACE_SHADE:
      if (Hooks.shadeQuad) Hooks.shadeQuad(q[0], q[1], q[2], q[3]);
      break;
    default: break;
  }
  return PollUserBreak();
}

namespace {

// The pen steps of the masked edges around a polygon of n corners (edge i from corner i to
// i + 1), each a move to its start and a line to its end, for every mask of three and of four
// edges. An edge that starts where the one before it ended needs no move: the line left the
// pen, and everything a move sets, at that corner.
struct EdgeSteps {
  // Eight is enough: at most a move and a line for each of four edges.
  PenStep steps[8] = {};
  int count = 0;
};
template <int n>
struct EdgeTable {
  EdgeSteps of[1 << n];
  constexpr EdgeTable() : of() {
    for (int mask = 0; mask < (1 << n); ++mask) {
      int k = 0;
      for (int i = 0; i < n; ++i)
        if (mask & (1 << i)) {
          if (k == 0 || of[mask].steps[k - 1].index != i)
            of[mask].steps[k++] = {static_cast<unsigned short>(i), 0};
          of[mask].steps[k++] = {static_cast<unsigned short>(i + 1 < n ? i + 1 : 0), 1};
        }
      of[mask].count = k;
    }
  }
};
constexpr EdgeTable<3> kTriangleEdges;
constexpr EdgeTable<4> kQuadEdges;

template <int n>
int DrawMaskedEdges(const Vector3* corners, const EdgeTable<n>& table, int mask) {
  // Bits beyond the polygon's edges are masked off to keep the index inside the table, and a mask
  // with no edges returns 0 without touching the pen.
  const EdgeSteps& e = table.of[mask & ((1 << n) - 1)];
  return e.count ? ModelPenPath(corners, n, e.steps, e.count) : 0;
}

}  // namespace

int OutputTriangle(Vector3 tri[3], int mask) {
  // The transform comes before the mode test because the shader also takes display coordinates;
  // the export and EXPLODE modes get the corners as passed.
  if (FaceModeTransforms()) XformPointsForDisplay(tri, 3);
  if (FaceOutMode != FACE_SCREEN) return EmitTriangleFace(tri);
  return DrawMaskedEdges(tri, kTriangleEdges, mask);
}

int OutputQuad(Vector3 quad[4], int mask) {
  if (FaceModeTransforms() && !PointsPreTransformed) XformPointsForDisplay(quad, 4);
  if (FaceOutMode != FACE_SCREEN) return EmitQuadFace(quad);
  return DrawMaskedEdges(quad, kQuadEdges, mask);
}

int OutputMeshQuad(Vector3 quad[4], int row, int col, int preTransformed) {
  if (FaceModeTransforms() && !preTransformed) XformPointsForDisplay(quad, 4);
  if (FaceOutMode != FACE_SCREEN) return EmitQuadFace(quad);
  // Column 0 first draws its left edge (c3 to c0); row 1 closes the quad (c2 to c3).
  static const EdgeSteps kMeshQuad[4] = {
      {{{0, 0}, {1, 1}, {2, 1}}, 3},
      {{{0, 0}, {1, 1}, {2, 1}, {3, 1}}, 4},
      {{{3, 0}, {0, 1}, {1, 1}, {2, 1}}, 4},
      {{{3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}, 5},
  };
  // Adding 2 for column 0 and 1 for row 1 picks the path: row 1, column 0 gives 3 and draws all
  // four edges, while row 2, column 3 gives 0 and draws only c0-c1-c2.
  const EdgeSteps& e = kMeshQuad[(col == 0 ? 2 : 0) + (row == 1 ? 1 : 0)];
  return ModelPenPath(quad, 4, e.steps, e.count);
}

void ResetFaceSinkState() {
  FaceOutMode = FACE_SCREEN;
  ExportFile = nullptr;
  PointsPreTransformed = 0;
  ExplodeCreatedCount = 0;
  ExplodeFailedCount = 0;
}
