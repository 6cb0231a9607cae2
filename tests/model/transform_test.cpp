/*
 * Checks how an edit (scale, gravity, turn, mirror, move) changes points and primitive parameters,
 * and how layer transforms stack up to place a point on display. SetOp loads globals that
 * TransformPoint and XformPrimitiveParams work from, so it has to run before them.
 * SetLayerTransform fills the level of InstanceStack that matches a layer's depth, and
 * ApplyInstanceStack then takes a point through the levels from the innermost outwards. Expected
 * values are worked out by hand, and a tolerance of 0 marks results that must be exact.
 */
#include <cstring>
#include <cmath>

#include "model_fixture.h"

namespace {

// A tolerance of 0 still takes -0 and +0 as equal, so tests that care about the sign of zero use
// signbit or memcmp instead.
void Near(const Vector3& a, const Vector3& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

void SetOp(int op, Vector3 base, Vector3 second) {
  EditOp = op;
  BasePoint = base;
  InputPoint = second;
  MoveVector = second - base;
  // Comes last because it takes no arguments: the edit and its two points must already be in the
  // globals.
  ComputeRotateAngle();
}

using TransformTest = ModelTest;

TEST_F(TransformTest, ScaleByDistanceAndAxisExclusion) {
  // The factor is the distance between the two points. Each offset from the base doubles: (2,3,4)
  // is (1,2,3) away, which becomes (2,4,6) and lands on (3,5,7).
  SetOp(EDIT_SCALE, Vector3(1, 1, 1), Vector3(1, 3, 1));  // factor 2
  Vector3 p(2, 3, 4);
  TransformPoint(&p);
  Near(p, Vector3(3, 5, 7));
  // Each bit switches one axis off. 0x2 is y, so y keeps its 3 while x and z still scale.
  ScaleAxisOff = 0x2;
  p = Vector3(2, 3, 4);
  TransformPoint(&p);
  Near(p, Vector3(3, 3, 7));
  ScaleAxisOff = 0;
  // Coinciding points give a factor of 0, which is not rejected: every point collapses onto the
  // base.
  SetOp(EDIT_SCALE, Vector3(1, 1, 1), Vector3(1, 1, 1));
  p = Vector3(5, -2, 8);
  TransformPoint(&p);
  Near(p, Vector3(1, 1, 1));
}

TEST_F(TransformTest, GravityPullsPushesAndKeepsCentre) {
  SetOp(EDIT_GRAVITY, Vector3(), Vector3(0, 0, 0));
  Vector3 p(2, 0, 0);
  TransformPoint(&p);
  Near(p, Vector3(1.75, 0, 0));
  // At the centre the distance is zero and there is no direction to move in, so the point must
  // come back exactly, without a division by zero.
  Vector3 c(0, 0, 0);
  TransformPoint(&c);
  Near(c, Vector3(0, 0, 0), 0);
  // A negative value pushes outwards by the same 0.25 that the earlier call pulled inwards.
  GravityValue = -1.0;
  p = Vector3(2, 0, 0);
  TransformPoint(&p);
  Near(p, Vector3(2.25, 0, 0));
}

TEST_F(TransformTest, NonFiniteResultLeavesPointUnchanged) {
  // Scaling x would give 1e200 * 1e200, far above the largest double (about 1.8e308). The whole
  // point is then kept, including y and z, whose own products would have been finite.
  SetOp(EDIT_SCALE, Vector3(), Vector3(1e200, 0, 0));
  Vector3 p(1e200, 1, 1);
  TransformPoint(&p);
  Near(p, Vector3(1e200, 1, 1), 0);
  SetOp(EDIT_GRAVITY, Vector3(), Vector3(1e-200, 0, 0));
  Vector3 q(0, 0, 0);
  TransformPoint(&q);
  EXPECT_TRUE(IsFiniteVector(q));
}

TEST_F(TransformTest, ThreeRotationsAreTheSameTurnAboutTheViewAxis) {
  Vector3 results[3];
  int ops[3] = {EDIT_XROT, EDIT_YROT, EDIT_ZROT};
  for (int i = 0; i < 3; ++i) {
    // The direction from base to second point is +y, so the point's offset (1,0) from the base
    // turns to (0,1) and (2,1,5) becomes (1,2,5). Depth z is untouched.
    SetOp(ops[i], Vector3(1, 1, 0), Vector3(1, 2, 0));  // a quarter turn in the FRONT view
    results[i] = Vector3(2, 1, 5);
    TransformPoint(&results[i]);
  }
  Near(results[0], Vector3(1, 2, 5), 1e-9);
  Near(results[1], results[0], 0);
  Near(results[2], results[0], 0);
  EXPECT_NEAR(RotateAngle, kPi / 2, 1e-9);
  // The degrees run the other way round from the radians: a quarter turn gives about 270. The
  // constant is 180/pi cut to ten digits, and a more exact one in the code would fail this
  // comparison.
  EXPECT_DOUBLE_EQ(RotateAngleDegrees, 360 - 57.29577951 * RotateAngle);
}

TEST_F(TransformTest, MirrorFixesItsTwoPoints) {
  // The mirror line has direction (3,4)/5. The offset of p from the base is (-1,3), its part along
  // the line is 1.8, and p lands on about (4.16, 1.88) with z still 3.
  SetOp(EDIT_MIRROR, Vector3(1, 2, 0), Vector3(4, 6, 0));
  Vector3 a = BasePoint, b = InputPoint, p(0, 5, 3);
  TransformPoint(&a);
  TransformPoint(&b);
  TransformPoint(&p);
  Near(a, BasePoint, 1e-12);
  Near(b, InputPoint, 1e-12);
  EXPECT_NEAR(p.z, 3, 1e-12);
  // Mirroring twice must give the start back, which checks the position without spelling out the
  // mirrored point.
  TransformPoint(&p);
  Near(p, Vector3(0, 5, 3), 1e-12);
}

TEST_F(TransformTest, PrimitiveParamsScaleAndTurn) {
  PrimitiveRecord r;
  r.scale = Vector3(1, 2, 3);
  r.rotate = Vector3(10, 20, 30);
  SetOp(EDIT_SCALE, Vector3(), Vector3(0, 0, 2));
  // 0x4 excludes z, so with factor 2 the scale (1,2,3) becomes (2,4,3).
  ScaleAxisOff = 0x4;
  XformPrimitiveParams(&r);
  Near(r.scale, Vector3(2, 4, 3), 0);
  // The turn is added to the one angle that belongs to the view axis: 30 + 270 gives about 300,
  // while the x and y angles stay.
  SetOp(EDIT_ZROT, Vector3(), Vector3(0, 1, 0));  // FRONT rows: the view axis is z
  XformPrimitiveParams(&r);
  Near(r.rotate, Vector3(10, 20, NormalizeAngle(30 + RotateAngleDegrees)), 1e-9);
  SetOp(EDIT_MOVE, Vector3(), Vector3(1, 1, 1));
  PrimitiveRecord before = r;
  XformPrimitiveParams(&r);
  Near(r.scale, before.scale, 0);
}

TEST_F(TransformTest, LayerLevelsStackInPreorder) {
  Layer* outer = AddLayer("Outer", 0);
  outer->translate = Vector3(10, 0, 0);
  Layer* inner = AddLayer("Inner", 1);
  inner->translate = Vector3(0, 1, 0);
  inner->scale = Vector3(2, 2, 2);
  Vector3 p(1, 1, 1);
  InstanceDepth = 0;
  ApplyInstanceStack(&p);
  Near(p, Vector3(1, 1, 1), 0);
  ASSERT_EQ(SetLayerTransform(outer), 1);
  ASSERT_EQ(SetLayerTransform(inner), 1);
  EXPECT_EQ(InstanceDepth, 2);
  ApplyInstanceStack(&p);
  // The inner level goes first: (1,1,1) doubles to (2,2,2), moves to (2,3,2), then the outer level
  // adds 10 to x.
  Near(p, Vector3(12, 3, 2), 0);
  // Identity scale and no rotation: only the translation.
  EXPECT_EQ(InstanceStack[0].hasScale, 0);
  EXPECT_EQ(InstanceStack[0].hasRotation, 0);
  // The other way round: a level that only moves above one that scales, each in its turn.
  outer->scale = Vector3(2, 2, 2);
  inner->scale = Vector3(1, 1, 1);
  // Both layers are set again because ApplyInstanceStack sees only InstanceStack, where the outer
  // level was last marked as having no scale. Now (1,1,1) moves to (1,2,1), doubles to (2,4,2) and
  // ends at (12,4,2).
  SetLayerTransform(outer);
  SetLayerTransform(inner);
  p = Vector3(1, 1, 1);
  ApplyInstanceStack(&p);
  Near(p, Vector3(12, 4, 2), 0);
  // A level that does nothing still adds its zero translation: -0 comes out as +0.
  outer->scale = Vector3(1, 1, 1);
  outer->translate = inner->translate = Vector3();
  SetLayerTransform(outer);
  SetLayerTransform(inner);
  p = Vector3(-0.0, -0.0, -0.0);
  ApplyInstanceStack(&p);
  EXPECT_FALSE(std::signbit(p.x) || std::signbit(p.y) || std::signbit(p.z));
}

// A run of points through the instance levels comes out as each point alone does, to the
// bit, whatever mix of levels that only move and levels that scale or turn the stack holds.
TEST_F(TransformTest, ARunOfPointsMatchesEachPointAlone) {
  struct Level {
    Vector3 translate, scale, rotate;
  };
  const Level move{{1, -0.0, 1e-17}, {1, 1, 1}, {}};
  // Chosen so that adding up translations beforehand shows. With far outside move, x = 1 goes to 2
  // and then to 1e16 + 2, but 1e16 + 1 rounds to 1e16 and the summed form would end at 1e16.
  const Level far{{1e16, 0.375, 3}, {1, 1, 1}, {}};
  const Level still{{}, {1, 1, 1}, {}};
  const Level scale{{0.1, 0.2, 0.3}, {3, -1, 0.7}, {}};
  const Level turn{{-2, 0, 7}, {1, 1, 1}, {10, 20, 30}};
  const std::vector<std::vector<Level>> stacks = {
      {}, {still}, {move}, {move, still, far}, {far, move}, {scale}, {move, scale},
      {scale, move, move}, {turn, move}, {move, turn, still, scale}};
  const Vector3 points[] = {{-0.0, -0.0, -0.0}, {1, 2, 3}, {1e300, -1e-300, 0.1}, {-4, 5.5, -6}};
  for (size_t s = 0; s < stacks.size(); ++s) {
    SCOPED_TRACE("stack " + std::to_string(s));
    InstanceDepth = 0;
    for (size_t k = 0; k < stacks[s].size(); ++k) {
      // The index k is the layer's depth, so the first entry of a stack is the outermost level.
      Layer* l = AddLayer(("L" + std::to_string(s) + "_" + std::to_string(k)).c_str(), k);
      l->translate = stacks[s][k].translate;
      l->scale = stacks[s][k].scale;
      l->rotate = stacks[s][k].rotate;
      ASSERT_EQ(SetLayerTransform(l), 1);
    }
    Vector3 run[4];
    std::copy(points, points + 4, run);
    ApplyInstanceStackToPoints(run, 4);
    for (int i = 0; i < 4; ++i) {
      Vector3 one = points[i];
      ApplyInstanceStack(&one);
      // Compares bytes, since == would let -0 pass for +0.
      EXPECT_EQ(std::memcmp(&one, &run[i], sizeof one), 0) << "point " << i;
    }
  }
}

TEST_F(TransformTest, LevelsBeyondTheStackAreRefused) {
  // Depth 49 is the last level that fits, and InstanceDepth is the layer's depth plus one. A
  // refused layer must leave InstanceDepth as it was.
  Layer* l = AddLayer("Deep", 49);
  EXPECT_EQ(SetLayerTransform(l), 1);
  EXPECT_EQ(InstanceDepth, 50);
  l->depth = 50;
  EXPECT_EQ(SetLayerTransform(l), 0);
  EXPECT_EQ(InstanceDepth, 50);
  l->depth = 10;
  // Nesting counts on top of the layer's own depth, so 45 + 10 is past the end although 10 alone
  // would fit.
  InstanceNesting = 45;
  EXPECT_EQ(SetLayerTransform(l), 0);
  InstanceNesting = 0;
  l->depth = -7;  // a file may say anything: read as 0
  EXPECT_EQ(SetLayerTransform(l), 1);
  EXPECT_EQ(InstanceDepth, 1);
}

TEST_F(TransformTest, RotationOrderMattersOnlyWithBothYAndZ) {
  Layer* l = AddLayer("Rot", 0);
  auto apply = [&](Vector3 rot, int xyz) {
    l->rotate = rot;
    l->rotateXYZ = xyz;
    SetLayerTransform(l);
    Vector3 p(1, 2, 3);
    ApplyInstanceStack(&p);
    return p;
  };
  // With one of y and z at zero, both orders must agree exactly. The flag therefore changes only
  // which of those two turns comes first.
  Near(apply(Vector3(30, 40, 0), 0), apply(Vector3(30, 40, 0), 1), 0);
  Near(apply(Vector3(30, 0, 50), 0), apply(Vector3(30, 0, 50), 1), 0);
  Vector3 a = apply(Vector3(0, 40, 50), 0), b = apply(Vector3(0, 40, 50), 1);
  EXPECT_GT(VectorLength(a - b), 1e-3);
  // About y with 360 - y: +90 turns z towards x.
  Vector3 q = apply(Vector3(0, 90, 0), 0);
  Near(q, Vector3(3, 2, -1), 1e-12);
}

TEST_F(TransformTest, DisplayTransformOnlyOnScreenAndShade) {
  Layer* l = AddLayer("T", 0);
  l->translate = Vector3(5, 0, 0);
  SetLayerTransform(l);
  // A move is pending throughout the loop but must not show there, since the edit is added only
  // while drawing the preview.
  SetOp(EDIT_MOVE, Vector3(), Vector3(0, 1, 0));
  for (int mode = 0; mode <= 5; ++mode) {
    FaceOutMode = mode;
    Vector3 p(1, 1, 1);
    XformForDisplay(&p);
    if (mode == FACE_SCREEN || mode == FACE_SHADE)
      Near(p, Vector3(6, 1, 1), 0);
    else
      Near(p, Vector3(1, 1, 1), 0);
  }
  FaceOutMode = FACE_SCREEN;
  Rec.drawMode = MODEL_PREVIEW;  // the drag preview: the edit first, then the layer
  Vector3 p(1, 1, 1);
  XformForDisplay(&p);
  // The pending move takes (1,1,1) to (1,2,1), then the layer adds 5 to x.
  Near(p, Vector3(6, 2, 1), 0);
}

}  // namespace
