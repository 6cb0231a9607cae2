/*
 * Edits, transforms and outputs polyline objects. An edit enters through EditPolyNode and
 * TransformPolyEntity, which picks copy, in-place, assign or array from the current edit action;
 * the transforming ones move points through EachPosition. Drawing from any of these goes through
 * OutputPolyObject, which hands the record to the generator of its kind. EditOp, ArrayType,
 * BasePoint and the drawing colour are shared globals, so what is changed here is put back before
 * returning.
 */
#include "model/polyline.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/text.h"
#include "model/curve.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/mesh.h"
#include "model/pipe_wall.h"
#include "model/selection.h"
#include "model/sweep.h"
#include "model/transform.h"

int PolyInsertPoint(PolyObject* p, const Vector3* v, int index) {
  if (!p || !v || index < 0 || index > p->nPoints) return 0;
  if (p->nPoints <= 0) p->points = nullptr;
  const int n = p->nPoints < 0 ? 0 : p->nPoints;
  // The array grows before any point moves, so a failed realloc leaves the object as it was. v has
  // to lie outside this array, since realloc may move it before *v is read.
  void* grown = realloc(p->points, sizeof(Vector3) * (static_cast<size_t>(n) + 1));
  if (!grown) return 0;
  p->points = static_cast<Vector3*>(grown);
  // Runs from the top down so that no point is overwritten before it is copied: with 3 points and
  // index 1, point 2 goes to 3, then 1 to 2.
  for (int i = n; i > index; --i) p->points[i] = p->points[i - 1];
  p->points[index] = *v;
  p->nPoints = n + 1;
  return 1;
}

int PolyDeletePoint(PolyObject* p, int index) {
  if (!p || !p->points || index < 0 || index >= p->nPoints) return 0;
  // The last point is a case of its own because malloc(0) may return null, which would look like a
  // lack of memory below.
  if (p->nPoints == 1) {
    free(p->points);
    p->points = nullptr;
    p->nPoints = 0;
    return 1;
  }
  const size_t left = static_cast<size_t>(p->nPoints) - 1;
  Vector3* smaller = static_cast<Vector3*>(malloc(sizeof(Vector3) * left));
  if (!smaller) return 0;
  memcpy(static_cast<void*>(smaller), p->points, sizeof(Vector3) * static_cast<size_t>(index));
  // Of 5 points with index 1 removed, left is 4: one point is copied before the gap and 4 - 1 = 3
  // after it. The old array is freed only once both parts are copied.
  memcpy(static_cast<void*>(smaller + index), p->points + index + 1,
         sizeof(Vector3) * (left - static_cast<size_t>(index)));
  free(p->points);
  p->points = smaller;
  p->nPoints = static_cast<int32_t>(left);
  return 1;
}

ObjectNode* PolyCloneToLayer(const PolyObject* p) {
  if (!p) return nullptr;
  PolyObject* copy = ClonePolyObject(*p);
  if (!copy) return nullptr;
  ObjectNode* n = NewObjectNode(copy, KIND_POLYLINE);
  // Without a node nothing owns the copy yet, so it is freed here.
  if (!n) FreeObjectRecord(copy, KIND_POLYLINE);
  return n;
}

int PolyAxisPointsMove(const PolyObject* p) {
  // For these kinds pointA holds radii or a height and width, which a move or rotation would turn
  // into different sizes.
  if (p->kind == POLY_PIPE || p->kind == POLY_WALL) return 0;
  return p->kind == POLY_MESH && (p->flags & POLY_SPLINE) ? 0 : 1;
}

namespace {

// Every point of p, and its axis points when they are positions, through f.
template <typename F>
void EachPosition(PolyObject* p, F f) {
  for (int i = 0; i < p->nPoints && p->points; ++i) f(&p->points[i]);
  if (PolyAxisPointsMove(p)) {
    f(&p->pointA);
    f(&p->pointB);
  }
}

// A copy of src with n's texture and flags, its positions through f, drawn; null (after the
// message) when memory runs out.
template <typename F>
ObjectNode* PushTransformedCopy(const PolyObject* src, const ObjectNode* n, F f) {
  ObjectNode* c = PolyCloneToLayer(src);
  if (!c) {
    ModelPrintf("\nOut of Memory");
    return nullptr;
  }
  CopyText(c->texture, n->texture);
  c->flags = n->flags;
  PolyObject* copy = static_cast<PolyObject*>(c->data);
  // The copy is moved before it is drawn, so it does not appear on top of its source.
  EachPosition(copy, f);
  OutputPolyObject(copy);
  return c;
}

void TransformInPlace(PolyObject* p) {
  const int colour = ModelGetColor();
  // The object is erased by drawing it in the background colour, which works only while its points
  // are still the old ones; the move therefore comes after.
  ModelSetColor(ModelBackgroundColor);
  OutputPolyObject(p);
  ModelSetColor(colour);
  EachPosition(p, TransformPoint);
  if (!DeselectAfter) {
    BeginHighlight();
    OutputPolyObject(p);
    EndHighlight();
  } else {
    OutputPolyObject(p);
  }
}

// ArrayCount copies, each made from the one before, so the steps add up.
int ArrayPoly(PolyObject* p, const ObjectNode* n) {
  OutputPolyObject(p);
  ArrayRun run;
  // When the run cannot begin, the original has been redrawn, no copy is made and the result is
  // still 1.
  if (!BeginArrayRun(&run)) return 1;
  const double step = run.polarStep;
  const PolyObject* last = p;
  int ok = 1;
  // Each copy starts from last, so a polar step s puts three copies at s, 2s and 3s from the
  // original. ArrayRunStep comes before TransformPoint in each round to set up step k.
  for (int k = 1; k <= ArrayCount; ++k) {
    ObjectNode* c = nullptr;
    if (ArrayType == 1) {
      c = PushTransformedCopy(last, n,
                              [step](Vector3* v) { RotatePointInViewPlane(BasePoint, v, step); });
    } else if (ArrayType >= 0 && ArrayType <= 3) {
      ArrayRunStep(&run, k);
      c = PushTransformedCopy(last, n, TransformPoint);
    } else {
      c = PushTransformedCopy(last, n, [](Vector3*) {});  // an unknown type: plain copies
    }
    if (!c) {
      // Copies already made stay in the layer, and EndArrayRun still closes the run.
      ok = 0;
      break;
    }
    last = static_cast<const PolyObject*>(c->data);
  }
  EndArrayRun(&run);
  return ok;
}

}  // namespace

int TransformPolyEntity(ObjectNode* n) {
  if (!n || !n->data) return 1;
  PolyObject* p = static_cast<PolyObject*>(n->data);
  const int savedOp = EditOp;
  // Read before EditOp is rewritten, since afterwards the copying and the in-place mirror both
  // read EDIT_MIRROR and could not be told apart.
  const int action = CurrentEditAction();
  // The internal mirror codes act on the points as MIRROR itself.
  if (EditOp == EDIT_MIRROR_COPY || EditOp == EDIT_MIRROR_INPLACE) EditOp = EDIT_MIRROR;
  int ok = 1;
  switch (action) {
    case EDIT_ACTION_COPY:
      OutputPolyObject(p);
      if (!PushTransformedCopy(p, n, TransformPoint)) ok = 0;
      break;
    case EDIT_ACTION_IN_PLACE:
      TransformInPlace(p);
      break;
    case EDIT_ACTION_ASSIGN:
      AssignNodeAttribute(n, EditOp);
      OutputPolyObject(p);
      break;
    case EDIT_ACTION_ARRAY:
      ok = ArrayPoly(p, n);
      break;
    default:
      break;
  }
  EditOp = savedOp;
  return ok;
}

int OutputPolyObject(PolyObject* p) {
  // Two points are only the common minimum; the fixed shapes check their own larger count in
  // OutputShape.
  if (!p || !p->points || p->nPoints < 2) return 0;
  switch (p->kind) {
    case POLY_POLYLINE:
      return DrawPolylineWire(p);
    case POLY_MESH:
      return OutputMesh(p);
    case POLY_PCUBE:
      return OutputPCube(p);
    case POLY_WEDGE:
      return OutputWedge(p);
    case POLY_PYRAMID:
      return OutputPyramid(p);
    case POLY_EXTRUDE:
      return OutputExtrusion(p);
    case POLY_REVOLUTION:
      return OutputRevolution(p);
    case POLY_CONE_SWEEP:
      return OutputConeSweep(p);
    case POLY_PIPE:
      return OutputThicken(p);
    case POLY_WALL:
      return OutputWall(p);
    default:
      return 0;
  }
}

namespace {

// One face as indices into the object's points. A triangle leaves index[3] at zero and unread.
struct ShapeFace {
  int corners;  // 3 or 4
  int index[4];
  int mask;  // the edges the screen draws, so that each edge of the solid is drawn once
};

int OutputShape(PolyObject* p, int need, const ShapeFace* faces, int count) {
  // Objects of these kinds with too few points (from a file or an editor) output nothing.
  if (!p || !p->points || p->nPoints < need) return 0;
  for (int f = 0; f < count; ++f) {
    Vector3 c[4];
    for (int i = 0; i < faces[f].corners; ++i) c[i] = p->points[faces[f].index[i]];
    const int stop =
        faces[f].corners == 4 ? OutputQuad(c, faces[f].mask) : OutputTriangle(c, faces[f].mask);
    if (stop) return 1;
  }
  return 0;
}

// Points 0 to 3 and 4 to 7 are two opposite faces with all four edges drawn; each of the four
// sides adds one joining edge, so 4 + 4 + 4 = 12.
constexpr ShapeFace kPCubeFaces[] = {
    {4, {0, 1, 2, 3}, 15}, {4, {4, 5, 6, 7}, 15}, {4, {0, 1, 5, 4}, 2},
    {4, {1, 2, 6, 5}, 2},  {4, {2, 3, 7, 6}, 2},  {4, {3, 0, 4, 7}, 2},
};
// Point 4 is the apex over the base 0 to 3. The base draws 4 edges and each triangle one more, 8
// in all.
constexpr ShapeFace kPyramidFaces[] = {
    {4, {0, 1, 2, 3}, 15}, {3, {4, 0, 1}, 1}, {3, {4, 1, 2}, 1},
    {3, {4, 2, 3}, 1},     {3, {4, 3, 0}, 1},
};
// Two triangular ends draw 3 edges each and the three quads one each, which makes the 9 edges of a
// wedge.
constexpr ShapeFace kWedgeFaces[] = {
    {3, {0, 1, 2}, 7},    {3, {3, 4, 5}, 7},    {4, {0, 1, 4, 3}, 8},
    {4, {1, 2, 5, 4}, 8}, {4, {2, 0, 3, 5}, 8},
};

}  // namespace

int OutputPCube(PolyObject* p) {
  // The point count must exceed the largest index in the table, here 7, and the face count must
  // match the table's length.
  return OutputShape(p, kPCubePoints, kPCubeFaces, 6);
}
int OutputWedge(PolyObject* p) {
  return OutputShape(p, kWedgePoints, kWedgeFaces, 5);
}
int OutputPyramid(PolyObject* p) {
  return OutputShape(p, kPyramidPoints, kPyramidFaces, 5);
}

int OutputPolyNode(ObjectNode* n) {
  return n && n->data ? OutputPolyObject(static_cast<PolyObject*>(n->data)) : 0;
}

// The layer goes unused, because copies are added to CurrentLayer.
int EditPolyNode(ObjectNode* n, Layer*) {
  return TransformPolyEntity(n);
}
