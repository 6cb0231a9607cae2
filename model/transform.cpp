/*
 * Moves points and primitive parameters by one global edit operation, and carries layer transforms
 * down to drawn points. EditOp and its parameters are globals that must be set before a point is
 * passed in; the rotations also need ComputeRotateAngle to have run. For screen and shade output a
 * point takes the preview edit first and the instance stack second. SetLayerTransform fills one
 * stack level and sets how many levels apply, so it has to precede the points of its layer. An
 * array run brackets its copies with BeginArrayRun and EndArrayRun, borrowing EditOp and
 * MoveVector in between.
 */
#include "model/transform.h"

#include <cmath>

#include "model/face_sink.h"
#include "model/hooks.h"

int EditOp = EDIT_NONE;
Vector3 BasePoint;
Vector3 InputPoint;
Vector3 MoveVector;
double RotateAngle = 0.0;
double RotateAngleDegrees = 0.0;
int ScaleAxisOff = 0;
double GravityValue = 1.0;
double GravityPower = 2.0;
int ArrayCount = 0;
int ArrayType = 0;
double ArrayAngle = 0.0;
PolyObject* ArrayPath = nullptr;
int MirrorEraseOriginals = 0;

InstanceXform InstanceStack[kInstanceLevels] = {};
int InstanceNesting = 0;
int InstanceDepth = 0;

// Compares addresses only, so the freed record is not read.
void ForgetArrayPath(ObjectNode*, void* data) {
  if (data && data == ArrayPath) ArrayPath = nullptr;
}

// The distance itself is the factor: an input point 2 units from the base doubles the size, and
// one on the base gives 0, which collapses the scaled axes onto it.
double ScaleFactorOf(const Vector3& base, const Vector3& input) {
  return VectorLength(input - base);
}

void TransformPoint(Vector3* p) {
  Vector3 q = *p;
  switch (EditOp) {
    case EDIT_COPY:
    case EDIT_MOVE: q += MoveVector; break;
    case EDIT_SCALE: {
      // With base x 1 and factor 2, x = 4 becomes (4 - 1) * 2 + 1 = 7; the base point itself stays
      // put.
      double f = ScaleFactorOf(BasePoint, InputPoint);
      if (!(ScaleAxisOff & 1)) q.x = (q.x - BasePoint.x) * f + BasePoint.x;
      if (!(ScaleAxisOff & 2)) q.y = (q.y - BasePoint.y) * f + BasePoint.y;
      if (!(ScaleAxisOff & 4)) q.z = (q.z - BasePoint.z) * f + BasePoint.z;
      break;
    }
    case EDIT_GRAVITY: {
      Vector3 d = InputPoint - q;
      double len = VectorLength(d);
      // A point already at the centre of the pull has no direction to move in, and dividing by len
      // would give NaN.
      if (len == 0.0) return;
      // With the default value 1 and power 2, a point 2 units away moves 1 / 4 unit towards
      // InputPoint. The step is not capped at len: from 0.5 away it is 4 units, past the centre.
      q += (d / len) * (GravityValue / std::pow(len, GravityPower));
      break;
    }
    case EDIT_XROT:
    case EDIT_YROT:
    case EDIT_ZROT: RotatePointInViewPlane(BasePoint, &q, RotateAngle); break;
    case EDIT_MIRROR: MirrorPointAcrossDirection(BasePoint, &q, MoveVector); break;
    default: return;
  }
  // One overflowing coordinate rejects all three, so p is never left half transformed.
  if (IsFiniteVector(q)) *p = q;
}

void XformForDisplay(Vector3* p) {
  if (FaceOutMode != FACE_SCREEN && FaceOutMode != FACE_SHADE) return;
  // Without an edit under way the preview has nothing to move: no need to ask the view.
  if (EditOp != EDIT_NONE && ModelDrawMode() == MODEL_PREVIEW) TransformPoint(p);
  ApplyInstanceStack(p);
}

void XformPointsForDisplay(Vector3* p, int n) {
  if (FaceOutMode != FACE_SCREEN && FaceOutMode != FACE_SHADE) return;
  if (EditOp != EDIT_NONE && ModelDrawMode() == MODEL_PREVIEW)
    for (int i = 0; i < n; ++i) TransformPoint(&p[i]);
  ApplyInstanceStackToPoints(p, n);
}

void ComputeRotateAngle() {
  if (EditOp != EDIT_XROT && EditOp != EDIT_YROT && EditOp != EDIT_ZROT) return;
  RotateAngle = DirectionAzimuth(BasePoint, InputPoint);
  // The degrees run opposite to the radians: an azimuth of a quarter turn gives 360 - 90 = 270.
  RotateAngleDegrees = 360.0 - kDegreesPerRadian * RotateAngle;
}

void XformPrimitiveParams(PrimitiveRecord* r) {
  if (EditOp == EDIT_SCALE) {
    double f = ScaleFactorOf(BasePoint, InputPoint);
    Vector3 s = r->scale;
    if (!(ScaleAxisOff & 1)) s.x *= f;
    if (!(ScaleAxisOff & 2)) s.y *= f;
    if (!(ScaleAxisOff & 4)) s.z *= f;
    if (IsFiniteVector(s)) r->scale = s;
  } else if (EditOp == EDIT_XROT || EditOp == EDIT_YROT || EditOp == EDIT_ZROT) {
    Vector3 r1, r2, r3;
    GetViewAxisRows(&r1, &r2, &r3);
    // The stored angles are split along the three view axes, the turn is added to the r3 part
    // alone, and the parts are put together again.
    double a = VectorDot(r->rotate, r3);
    double b = VectorDot(r->rotate, r2);
    double c = VectorDot(r->rotate, r1);
    a = NormalizeAngle(a + RotateAngleDegrees);
    Vector3 rot = r1 * c + r2 * b + r3 * a;
    if (IsFiniteVector(rot)) r->rotate = rot;
  }
}

void PreviewPrimitiveParams(PrimitiveRecord* r) {
  if (ModelDrawMode() == MODEL_PREVIEW) XformPrimitiveParams(r);
}

int LayerLevel(const Layer* l) { return (l->depth > 0 ? l->depth : 0) + InstanceNesting; }

int SetLayerTransform(const Layer* l) {
  int level = LayerLevel(l);
  if (level < 0 || level >= kInstanceLevels) return 0;
  InstanceXform& e = InstanceStack[level];
  bool any = false;
  if (l->rotate.x != 0.0) {
    double a = DegToRad(l->rotate.x);
    e.cosX = std::cos(a);
    e.sinX = std::sin(a);
    any = true;
  }
  if (l->rotate.y != 0.0) {
    // The Y turn goes the other way round: 90 degrees is stored as 270, which flips the sign of
    // the sine.
    double a = DegToRad(360.0 - l->rotate.y);
    e.cosY = std::cos(a);
    e.sinY = std::sin(a);
    any = true;
  }
  if (l->rotate.z != 0.0) {
    double a = DegToRad(l->rotate.z);
    e.cosZ = std::cos(a);
    e.sinZ = std::sin(a);
    any = true;
  }
  // An axis with angle zero keeps the sine and cosine of the level's previous user, and rotate
  // itself is stale when no axis turns. Readers must go by hasRotation and e.rotate.
  e.hasRotation = any ? 1 : 0;
  if (any) e.rotate = l->rotate;
  if (l->scale.x == 1.0 && l->scale.y == 1.0 && l->scale.z == 1.0) {
    e.hasScale = 0;
  } else {
    e.scale = l->scale;
    e.hasScale = 1;
  }
  e.translate = l->translate;
  e.rotateXYZ = l->rotateXYZ;
  // Deeper levels left from an earlier layer drop out here, while levels 0 to level - 1 still
  // apply and must already hold the enclosing transforms.
  InstanceDepth = level + 1;
  return 1;
}

namespace {

// Levels `from` down to 0 on each of the n points of p, whatever each level holds: the run is
// taken one level at a time, every point with the same steps in the same order.
[[gnu::noinline]] void ApplyInstanceLevels(Vector3* p, int n, int from) {
  // The deepest level goes first, since its result is expressed in the space of the level above
  // it. Within a level the order is scale, rotate, translate; changing it would scale or turn the
  // offset too.
  for (int k = from; k >= 0; --k) {
    const InstanceXform& e = InstanceStack[k];
    const double tx = e.translate.x, ty = e.translate.y, tz = e.translate.z;
    if (e.hasScale) {
      const double sx = e.scale.x, sy = e.scale.y, sz = e.scale.z;
      if (sx != 1.0)
        for (int i = 0; i < n; ++i) p[i].x *= sx;
      if (sy != 1.0)
        for (int i = 0; i < n; ++i) p[i].y *= sy;
      if (sz != 1.0)
        for (int i = 0; i < n; ++i) p[i].z *= sz;
    }
    if (e.hasRotation) RotatePointsBySines(p, n, e.rotate, e, e.rotateXYZ != 0);
    for (int i = 0; i < n; ++i) {
      p[i].x += tx;
      p[i].y += ty;
      p[i].z += tz;
    }
  }
}

}  // namespace

void ApplyInstanceStack(Vector3* p) { ApplyInstanceStackToPoints(p, 1); }

void ApplyInstanceStackToPoints(Vector3* p, int n) {
  // Every corner of a redraw comes through here, most often for levels that only move: those
  // on top are added point by point in registers, and the rest (from the first level that
  // scales or rotates) is left to the general loop. The + also turns -0 into +0, as a full
  // level does.
  const int top = (InstanceDepth < kInstanceLevels ? InstanceDepth : kInstanceLevels) - 1;
  // With InstanceDepth 4 and a rotation in level 1 only, top is 3 and k stops at 1: levels 3 and 2
  // are added here, 1 and 0 go to the general loop. At depth 0 both are -1 and the points stay
  // unchanged.
  int k = top;
  while (k >= 0 && !(InstanceStack[k].hasScale | InstanceStack[k].hasRotation)) --k;
  if (k < top)
    for (int i = 0; i < n; ++i) {
      double x = p[i].x, y = p[i].y, z = p[i].z;
      // Offsets are added one by one from the top, not summed beforehand, so rounding matches the
      // general loop.
      for (int j = top; j > k; --j) {
        const Vector3& t = InstanceStack[j].translate;
        x += t.x;
        y += t.y;
        z += t.z;
      }
      p[i].x = x;
      p[i].y = y;
      p[i].z = z;
    }
  if (k >= 0) ApplyInstanceLevels(p, n, k);
}

int CurrentEditAction() {
  switch (EditOp) {
    case EDIT_COPY:
    case EDIT_MIRROR_COPY: return EDIT_ACTION_COPY;
    case EDIT_MIRROR: return MirrorEraseOriginals ? EDIT_ACTION_IN_PLACE : EDIT_ACTION_COPY;
    case EDIT_MOVE:
    case EDIT_SCALE:
    case 4:
    case EDIT_GRAVITY:
    case EDIT_XROT:
    case EDIT_YROT:
    case EDIT_ZROT:
    case EDIT_MIRROR_INPLACE: return EDIT_ACTION_IN_PLACE;
    case EDIT_ASSIGN_TEXTURE:
    case EDIT_ASSIGN_NO_SHADOW:
    case EDIT_ASSIGN_SMOOTH: return EDIT_ACTION_ASSIGN;
    case EDIT_ARRAY: return EDIT_ACTION_ARRAY;
    default: return EDIT_ACTION_NONE;
  }
}

// MoveVector is saved before anything can change it. EditOp is not saved, so it stays changed
// after EndArrayRun.
int BeginArrayRun(ArrayRun* a) {
  *a = ArrayRun();
  a->keepMove = MoveVector;
  switch (ArrayType) {
    case 0: EditOp = EDIT_MOVE; break;
    // The original takes a place as well: 3 copies over 360 degrees stand 90 degrees apart.
    case 1: a->polarStep = ArrayAngle * kPi / 180.0 / (ArrayCount + 1); break;
    case 2: EditOp = EDIT_SCALE; break;
    case 3:
      if (!ArrayPath) return 0;
      a->length = ModelPolylineLength(ArrayPath);
      EditOp = EDIT_MOVE;
      ModelPolylinePointAtLength(ArrayPath, &a->previous, 0);
      break;
    default: break;
  }
  return 1;
}

// Calls must come in order from k = 1, because each step starts at the place the last one stored.
// On a straight path of length 10 with 5 copies, every step is 2 units long.
void ArrayRunStep(ArrayRun* a, int k) {
  if (ArrayType != 3 || !ArrayPath || ArrayCount < 1) return;
  Vector3 q;
  ModelPolylinePointAtLength(ArrayPath, &q, k * a->length / ArrayCount);
  MoveVector = q - a->previous;
  a->previous = q;
}

void EndArrayRun(const ArrayRun* a) { MoveVector = a->keepMove; }

void ResetTransformState() {
  EditOp = EDIT_NONE;
  BasePoint = InputPoint = MoveVector = Vector3();
  RotateAngle = RotateAngleDegrees = 0.0;
  ScaleAxisOff = 0;
  GravityValue = 1.0;
  GravityPower = 2.0;
  ArrayCount = 0;
  ArrayType = 0;
  ArrayAngle = 0.0;
  ArrayPath = nullptr;
  MirrorEraseOriginals = 0;
  for (auto& x : InstanceStack) x = {};
  InstanceNesting = InstanceDepth = 0;
}
