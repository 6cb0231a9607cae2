/*
 * Checks the vector arithmetic, angle reduction and the rotations and mirrors done in the plane of
 * the current view. The view functions get their axes from GetViewAxisRows, and RowsGuard swaps in
 * a known frame through ViewAxisRowsHook for the length of one test. Rows 1 and 2 span the view
 * plane and row 3 is the depth direction, which these operations must leave alone.
 */
#include "model/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Here the view plane is x and z, and y is depth.
void TopRows(Vector3* r1, Vector3* r2, Vector3* r3) {
  *r1 = Vector3(1, 0, 0);
  *r2 = Vector3(0, 0, 1);
  *r3 = Vector3(0, 1, 0);
}

// An oblique view: rows of a rotated orthonormal frame.
void ObliqueRows(Vector3* r1, Vector3* r2, Vector3* r3) {
  // The frame is turned by 0.3 radians about y. The rows stay unit length and perpendicular, which
  // the dot products with row 3 in the tests depend on.
  double c = std::cos(0.3), s = std::sin(0.3);
  *r1 = Vector3(c, 0, -s);
  *r2 = Vector3(0, 1, 0);
  *r3 = Vector3(s, 0, c);
}

// The destructor clears the hook on every way out of a test. It sets null rather than the previous
// hook, so guards cannot be nested.
struct RowsGuard {
  explicit RowsGuard(void (*f)(Vector3*, Vector3*, Vector3*)) { ViewAxisRowsHook = f; }
  ~RowsGuard() { ViewAxisRowsHook = nullptr; }
};

void ExpectNear(const Vector3& a, const Vector3& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Vector3, DefaultIsOriginAndOperatorsWork) {
  Vector3 v;
  EXPECT_EQ(v.x, 0.0);
  EXPECT_EQ(v.y, 0.0);
  EXPECT_EQ(v.z, 0.0);
  Vector3 a(1, 2, 3), b(4, 6, 8);
  ExpectNear((a + b) / 2, Vector3(2.5, 4, 5.5), 0);
  ExpectNear(2 * a - b, Vector3(-2, -2, -2), 0);
  a += b;
  a -= Vector3(1, 1, 1);
  a *= 0.5;
  ExpectNear(a, Vector3(2, 3.5, 5), 0);
}

TEST(Vector3, NormalizeAngleTable) {
  struct {
    // Positive input ends in (0, 360] and negative input in [0, 360), so 720 gives 360 but -360
    // gives 0. For 1e7, 27777 full turns make 9999720 and leave 280.
    double in, out;
  } cases[] = {{725, 5}, {720, 360}, {360, 360}, {-90, 270}, {-360, 0}, {0, 0}, {1e7, 280}, {-1e7, 80}};
  for (auto& c : cases) EXPECT_DOUBLE_EQ(NormalizeAngle(c.in), c.out) << c.in;
}

TEST(Vector3, NormalizeAngleReturnsAtOnceForHugeAndNonFinite) {
  // The plain subtraction loop never ends for these.
  EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(-INFINITY)));
  EXPECT_TRUE(std::isnan(NormalizeAngle(NAN)));
  // Neighbouring doubles at this size lie far more than 360 apart, so taking 360 away changes
  // nothing. Only the range is checked, as the exact remainder says little here.
  double r = NormalizeAngle(1e300);
  EXPECT_GT(r, 0.0);
  EXPECT_LE(r, 360.0);
  r = NormalizeAngle(-1e300);
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 360.0);
}

TEST(Vector3, CrossDivideMultiplyLength) {
  Vector3 r;
  VectorCross(&r, Vector3(1, 0, 0), Vector3(0, 1, 0));
  ExpectNear(r, Vector3(0, 0, 1), 0);
  // A zero divisor acts like 5e-10, giving large finite values instead of infinity: 1 becomes 2e9.
  // Negative zero does the same and does not flip the sign.
  VectorDivide(&r, Vector3(1, 2, 3), 0.0);
  ExpectNear(r, Vector3(2e9, 4e9, 6e9), 1e-3);
  VectorDivide(&r, Vector3(1, 0, 0), -0.0);
  EXPECT_NEAR(r.x, 2e9, 1e-3);
  VectorMultiply(&r, Vector3(1, 2, 3), Vector3(4, 5, 6));
  ExpectNear(r, Vector3(4, 10, 18), 0);
  EXPECT_DOUBLE_EQ(VectorLength(Vector3(3, 4, 12)), 13.0);
  EXPECT_DOUBLE_EQ(DegToRad(180), kPi);
  EXPECT_EQ(MinInt(3, -2), -2);
  EXPECT_EQ(MaxInt(3, -2), 3);
}

TEST(Vector3, PlainRotations) {
  Vector3 v(1, 0, 5);
  RotateAboutZ(&v, kPi / 2);
  ExpectNear(v, Vector3(0, 1, 5));
  v = Vector3(1, 7, 0);
  // A positive angle about y turns x towards z.
  RotateAboutY(&v, kPi / 2);
  ExpectNear(v, Vector3(0, 7, 1));
  v = Vector3(2, 0, 3);
  // The last two arguments are the cosine and sine, here those of a quarter turn.
  RotateXY(&v, 0, 1);
  ExpectNear(v, Vector3(0, 2, 3));
}

TEST(Vector3, DirectionAzimuthInTopView) {
  RowsGuard g(TopRows);
  EXPECT_NEAR(DirectionAzimuth(Vector3(), Vector3(0, 0, 1)), kPi / 2, 1e-9);
  // A direction straight along depth has no length in the view plane, so the angle falls back to
  // 0. The next check shows that angles count up to a full turn instead of going negative.
  EXPECT_EQ(DirectionAzimuth(Vector3(), Vector3(0, 5, 0)), 0.0);
  EXPECT_NEAR(DirectionAzimuth(Vector3(), Vector3(0, 0, -1)), 3 * kPi / 2, 1e-9);
}

TEST(Vector3, RotateInViewPlaneKeepsDepthAndFullTurnReturns) {
  RowsGuard g(ObliqueRows);
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  Vector3 centre(1, 2, 3), p(4, -1, 7);
  Vector3 q = p;
  RotatePointInViewPlane(centre, &q, 1.1);
  // The dot product with row 3 is the depth relative to the centre.
  EXPECT_NEAR(VectorDot(q - centre, r3), VectorDot(p - centre, r3), 1e-12);
  EXPECT_NEAR(VectorLength(q - centre), VectorLength(p - centre), 1e-12);
  q = p;
  RotatePointInViewPlane(centre, &q, 2 * kPi);
  ExpectNear(q, p);
  // A positive angle turns row 1 towards row 2.
  q = centre + r1;
  RotatePointInViewPlane(centre, &q, kPi / 2);
  ExpectNear(q, centre + r2);
}

TEST(Vector3, MirrorAcrossDirection) {
  RowsGuard g(ObliqueRows);
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  Vector3 base(1, 1, 1), dir = r1 + r2;
  // A depth offset does not take a point off the mirror: the mirror is the plane through base that
  // holds both dir and row 3. Since dir has length sqrt(2), this also shows it need not be a unit
  // vector.
  Vector3 on = base + 2.5 * dir + 0.7 * r3;
  Vector3 q = on;
  MirrorPointAcrossDirection(base, &q, dir);
  ExpectNear(q, on);
  Vector3 p(3, -2, 5);
  q = p;
  MirrorPointAcrossDirection(base, &q, dir);
  // Without this check, a mirror that did nothing would pass the test of mirroring twice.
  EXPECT_GT(VectorLength(q - p), 1e-3);
  MirrorPointAcrossDirection(base, &q, dir);
  ExpectNear(q, p);
  // Across the row-1 axis the row-2 coordinate changes sign.
  q = base + r2 * 2.0 + r1;
  MirrorPointAcrossDirection(base, &q, r1);
  ExpectNear(q, base - r2 * 2.0 + r1);
}

}  // namespace
