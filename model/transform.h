// The edit operation applied to points (one global operation code and its parameters) and the
// instance stack that carries the transforms of layers down to every drawn point.
#pragma once

#include "model/layer.h"
#include "model/records.h"
#include "model/vector3.h"

enum EditOpCode : int {
  EDIT_NONE = 0,
  EDIT_COPY = 1,
  EDIT_MOVE = 2,
  EDIT_SCALE = 3,
  EDIT_GRAVITY = 5,
  EDIT_ASSIGN_TEXTURE = 6,
  EDIT_CHANGE_LAYER = 7,
  EDIT_ERASE = 8,
  EDIT_XROT = 9,
  EDIT_YROT = 10,
  EDIT_ZROT = 11,
  EDIT_ARRAY = 12,
  EDIT_ASSIGN_NO_SHADOW = 14,
  EDIT_ASSIGN_SMOOTH = 15,
  EDIT_MIRROR = 16,
  EDIT_MIRROR_COPY = 80,
  EDIT_MIRROR_INPLACE = 81,
};

extern int EditOp;
extern Vector3 BasePoint;
extern Vector3 InputPoint;
extern Vector3 MoveVector;  // InputPoint - BasePoint
extern double RotateAngle;         // radians
extern double RotateAngleDegrees;  // 360 - 57.29577951 * RotateAngle
extern int ScaleAxisOff;           // 0x1 x, 0x2 y, 0x4 z kept out of scaling
extern double GravityValue;        // 1.0
extern double GravityPower;        // 2.0
extern int ArrayCount;
extern int ArrayType;  // 0 rectangular, 1 polar, 2 scale, 3 along a path
extern double ArrayAngle;
extern PolyObject* ArrayPath;
// The object-freed hook (AddObjectFreedHook) that forgets ArrayPath when its record is freed:
// a path array must not keep pointing at a path polyline that was just freed.
void ForgetArrayPath(ObjectNode* n, void* data);
extern int MirrorEraseOriginals;

constexpr int kInstanceLevels = 50;

struct InstanceXform {
  Vector3 translate;
  Vector3 scale;
  Vector3 rotate;  // degrees
  int rotateXYZ;
  int hasRotation;
  int hasScale;
  double cosX, cosY, cosZ;
  double sinX, sinY, sinZ;
};

extern InstanceXform InstanceStack[kInstanceLevels];
extern int InstanceNesting;  // added to a layer's depth while drawn as an instance
extern int InstanceDepth;    // levels 0 .. InstanceDepth-1 are applied
// The edit operation, its parameters and the instance stack back to their start values.
void ResetTransformState();

// The factor SCALE applies: the distance from base to the input point. Not finite when that
// distance is beyond the range of doubles (the prompt refuses such an answer).
double ScaleFactorOf(const Vector3& base, const Vector3& input);
// Applies EditOp to p in place. A result that is not finite (a scale or pull beyond the range
// of doubles) leaves p where it was.
void TransformPoint(Vector3* p);
// In SCREEN and SHADE output: the preview edit (when WorkView draws PREVIEW), then the
// instance stack. In every other output mode p is left alone.
void XformForDisplay(Vector3* p);
// XformForDisplay of p[0] .. p[n - 1].
void XformPointsForDisplay(Vector3* p, int n);
// What an object kind's edit handler does for the current EditOp.
enum EditAction : int {
  EDIT_ACTION_NONE = 0,      // CHANGE_LAYER, ERASE (the selection walk's own) and the rest
  EDIT_ACTION_COPY = 1,      // COPY, and MIRROR without erasing the originals
  EDIT_ACTION_IN_PLACE = 2,  // MOVE, SCALE, GRAVITY, the rotations, MIRROR erasing them
  EDIT_ACTION_ASSIGN = 3,    // the texture, no-shadow and smooth assigns
  EDIT_ACTION_ARRAY = 4,
};
// The action for EditOp. MIRROR becomes a copy or an in-place change by MirrorEraseOriginals
// (the internal codes 80 and 81 name them too); EditOp itself is left as it is.
int CurrentEditAction();

// One ARRAY run of an edit handler: the preparation by ArrayType and the step of each copy,
// which every kind shares. Each copy is made from the one before it.
struct ArrayRun {
  double polarStep = 0.0;  // radians per copy of a polar array
  long double length = 0;  // of the path
  Vector3 previous;        // place on the path of the copy before
  Vector3 keepMove;        // MoveVector before the run
};
// EditOp := MOVE for rectangular and path arrays, SCALE for scale arrays; the polar step.
// 0 when nothing is to be copied (a path array without a path).
int BeginArrayRun(ArrayRun* a);
// Copy k (1 .. ArrayCount) of a path array: MoveVector := the step from the copy before to the
// point k / ArrayCount of the way along the path.
void ArrayRunStep(ArrayRun* a, int k);
// MoveVector as it was before the run.
void EndArrayRun(const ArrayRun* a);

// For XROT, YROT, ZROT: RotateAngle and RotateAngleDegrees from BasePoint and InputPoint.
void ComputeRotateAngle();
// The edit operation's effect on a primitive's scale (SCALE) and rotation (the rotations).
void XformPrimitiveParams(PrimitiveRecord* r);
// XformPrimitiveParams only while WorkView draws PREVIEW.
void PreviewPrimitiveParams(PrimitiveRecord* r);
// Fills the level l.depth + InstanceNesting from l. Returns 0 (and changes nothing) when that
// level does not exist (50 or more), else 1. A negative depth counts as 0.
int SetLayerTransform(const Layer* l);
// Applies levels InstanceDepth-1 down to 0 to p in place.
void ApplyInstanceStack(Vector3* p);
// ApplyInstanceStack on each of the n points of p: the same steps for every point, taken one
// level at a time over the whole run.
void ApplyInstanceStackToPoints(Vector3* p, int n);
// The level a layer takes at the current nesting (its depth, negative read as 0, plus
// InstanceNesting).
int LayerLevel(const Layer* l);
