// The curve of a polyline object: samples of the B-spline and the chords, their length, the
// point at an arc length, the wire drawing, and the axis rotation and XY direction. The
// expected coordinates are worked out by hand from the span formulas for a 6 x 6 square of
// control points: (0,0), (6,0), (6,6), (0,6).
#include "model/curve.h"

#include <cmath>
#include <vector>

#include "model_fixture.h"

namespace {

struct Curve {
  std::vector<Vector3> pts;
  PolyObject p;
  Curve(std::vector<Vector3> v, int flags, int steps) : pts(std::move(v)) {
    p.points = pts.data();
    p.nPoints = static_cast<int>(pts.size());
    p.flags = static_cast<uint8_t>(flags);
    p.steps = steps;
    p.kind = POLY_POLYLINE;
  }
};

const std::vector<Vector3> kSquare = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}};

std::vector<Vector3> Samples(const PolyObject* p) {
  CurveWalker w;
  StartCurveWalk(&w, p, false);
  std::vector<Vector3> out;
  Vector3 v;
  while (NextCurveSample(&w, &v)) out.push_back(v);
  return out;
}

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

class CurveTest : public ModelTest {};

}  // namespace

// Open spline, 2 steps: span 0 is (-t^3 + 6t, t^3), span 1 has a = (0,-2), b = (-3,3),
// c = (3,3), d = (5,1); span 2 a = (1,1), b = (-3,-3), c = (-3,3), d = (5,5). Each span's
// last sample is repeated as the first of the next.
TEST_F(CurveTest, OpenSplineSamplesAreTheSpanPolynomials) {
  Curve c(kSquare, POLY_SPLINE, 2);
  const Vector3 want[] = {{0, 0, 0}, {2.875, 0.125, 0}, {5, 1, 0},         {5, 1, 0}, {5.75, 3, 0},
                          {5, 5, 0}, {5, 5, 0},         {2.875, 5.875, 0}, {0, 6, 0}};
  std::vector<Vector3> got = Samples(&c.p);
  ASSERT_EQ(got.size(), 9u);
  for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], want[i], "sample");
  const long double len = 2 * (std::sqrt(8.28125L) + std::sqrt(5.28125L) + std::sqrt(4.5625L));
  EXPECT_NEAR(static_cast<double>(PolylineLength(&c.p)), static_cast<double>(len), 1e-12);
}

// Closed spline, 1 step: one span per chord from P1-P2 round to P0-P1, starting and ending
// at (P0 + 4 P1 + P2) / 6 = (5,1), never at P0.
TEST_F(CurveTest, ClosedSplineRunsRoundFromItsStartPoint) {
  Curve c(kSquare, POLY_SPLINE | POLY_CLOSED, 1);
  const Vector3 want[] = {{5, 1, 0}, {5, 5, 0}, {5, 5, 0}, {1, 5, 0},
                          {1, 5, 0}, {1, 1, 0}, {1, 1, 0}, {5, 1, 0}};
  std::vector<Vector3> got = Samples(&c.p);
  ASSERT_EQ(got.size(), 8u);
  for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], want[i], "sample");
  EXPECT_NEAR(static_cast<double>(PolylineLength(&c.p)), 16.0, 1e-12);
}

TEST_F(CurveTest, SampleCountsAndWhenTheCurveIsStraight) {
  Curve open8(kSquare, POLY_SPLINE, 8);
  std::vector<Vector3> s = Samples(&open8.p);
  ASSERT_EQ(s.size(), 27u);  // 3 spans of 9 samples, the joins counted twice
  ExpectNear(s.front(), kSquare[0], "first is P0");
  ExpectNear(s.back(), kSquare[3], "last is P3");
  long double chords = 0;
  for (size_t i = 1; i < s.size(); ++i) chords += PointDistance(&s[i - 1], &s[i]);
  EXPECT_EQ(PolylineLength(&open8.p), chords);

  Curve three({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, POLY_SPLINE, 8);  // too few: chords
  EXPECT_EQ(Samples(&three.p).size(), 3u);
  EXPECT_NEAR(static_cast<double>(PolylineLength(&three.p)), 7.0, 1e-15);

  Curve noSteps(kSquare, POLY_SPLINE, 0);  // a stored 0 samples as 1 step per span
  EXPECT_EQ(Samples(&noSteps.p).size(), 6u);
  Curve one({{2, 2, 2}}, 0, 8);
  EXPECT_EQ(PolylineLength(&one.p), 0);
}

// The point at an arc length, by hand on the chords (0,0)-(3,0)-(3,4), closed back by a
// chord of length 5, and on the splines above.
TEST_F(CurveTest, PointAtLengthGoldenTable) {
  Curve open({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 0, 8);
  Curve closed({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, POLY_CLOSED, 8);
  Curve spline(kSquare, POLY_SPLINE, 2);
  Curve ring(kSquare, POLY_SPLINE | POLY_CLOSED, 1);
  const long double first = std::sqrt(8.28125L), second = std::sqrt(5.28125L);
  struct Row {
    const PolyObject* p;
    long double s;
    Vector3 want;
    const char* what;
  } rows[] = {
      {&open.p, 0, {0, 0, 0}, "start"},
      {&open.p, 3, {3, 0, 0}, "a chord's length gives its end"},
      {&open.p, 5, {3, 2, 0}, "inside the second chord"},
      {&open.p, 100, {3, 4, 0}, "beyond an open curve: its last point"},
      {&open.p, -1, {-1, 0, 0}, "negative: back along the first chord"},
      {&closed.p, 9.5, {1.5, 2, 0}, "the closing chord is walked last"},
      {&closed.p, 100, {0, 0, 0}, "beyond a closed curve: its first point"},
      {&spline.p, first, {2.875, 0.125, 0}, "spline: end of the first chord"},
      {&spline.p, first + second / 2, {3.9375, 0.5625, 0}, "spline: middle of the second"},
      {&spline.p, 1000, {0, 6, 0}, "beyond an open spline: P(N-1)"},
      {&ring.p, 0, {5, 1, 0}, "closed spline starts at (P0 + 4 P1 + P2) / 6"},
      {&ring.p, 6, {3, 5, 0}, "across a zero-length join"},
      {&ring.p, 1000, {5, 1, 0}, "beyond a closed spline: its start"},
  };
  for (const Row& r : rows) {
    Vector3 got(-99, -99, -99);
    PolylinePointAtLength(r.p, &got, r.s);
    ExpectNear(got, r.want, r.what);
  }
}

// Coincident points give chords of length zero: the walk returns a point of the curve and
// never divides zero by zero.
TEST_F(CurveTest, CoincidentPointsGiveFinitePoints) {
  Curve same({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, POLY_SPLINE, 8);
  EXPECT_EQ(PolylineLength(&same.p), 0);
  Curve doubled({{1, 1, 0}, {1, 1, 0}, {2, 1, 0}}, 0, 8);
  for (long double s : {0.0L, -0.5L, 0.5L, 5.0L}) {
    Vector3 a, b;
    PolylinePointAtLength(&same.p, &a, s);
    PolylinePointAtLength(&doubled.p, &b, s);
    EXPECT_TRUE(IsFiniteVector(a) && IsFiniteVector(b)) << static_cast<double>(s);
  }
  Vector3 v;
  PolylinePointAtLength(&doubled.p, &v, 0.5L);
  ExpectNear(v, Vector3(1.5, 1, 0), "past the zero chord");
  PolylinePointAtLength(&same.p, &v, std::nanl(""));
  EXPECT_TRUE(IsFiniteVector(v));
}

TEST_F(CurveTest, WireDrawsTheCurveThenTheFrame) {
  Curve c(kSquare, POLY_SPLINE, 2);
  EXPECT_EQ(DrawPolylineWire(&c.p), 0);
  EXPECT_EQ(Rec.lines.size(), 8u);  // 9 samples
  ExpectNear(Rec.lines.back().b, Vector3(0, 6, 0), "curve ends at P3");

  Rec.lines.clear();
  c.p.flags |= POLY_FRAME;
  DrawPolylineWire(&c.p);
  ASSERT_EQ(Rec.lines.size(), 11u);  // and the control polygon
  ExpectNear(Rec.lines[8].a, kSquare[0], "polygon from P0");
  ExpectNear(Rec.lines[10].b, kSquare[3], "to P3");

  Rec.lines.clear();
  Curve straight(kSquare, POLY_FRAME | POLY_CLOSED, 8);  // FRAME changes nothing
  DrawPolylineWire(&straight.p);
  ASSERT_EQ(Rec.lines.size(), 4u);
  ExpectNear(Rec.lines[3].b, kSquare[0], "closing chord");

  Rec.lines.clear();
  FaceOutMode = FACE_DXF;
  EXPECT_EQ(DrawPolylineWire(&c.p), 0);
  EXPECT_TRUE(Rec.lines.empty());
  FaceOutMode = FACE_SCREEN;

  Rec.lines.clear();
  Rec.lineCalls = 0;
  Rec.stopAfter = 2;  // a hit on the third line stops the wire
  EXPECT_EQ(DrawPolylineWire(&c.p), 1);
  EXPECT_EQ(Rec.lines.size(), 3u);
}

// The wire goes through the display transform: the span's control points are moved first.
TEST_F(CurveTest, WireIsDrawnThroughTheInstanceStack) {
  Curve c(kSquare, POLY_SPLINE, 2);
  InstanceStack[0].translate = Vector3(10, 0, 0);
  InstanceDepth = 1;
  DrawPolylineWire(&c.p);
  ASSERT_FALSE(Rec.lines.empty());
  ExpectNear(Rec.lines.front().a, Vector3(10, 0, 0), "moved start");
  ExpectNear(Rec.lines.back().b, Vector3(10, 6, 0), "moved end");
}

TEST_F(CurveTest, AxisRotationAndXYDirection) {
  AxisFrame z;
  InitAxisFrame(&z, Vector3(1, 1, 0), Vector3(0, 0, 2));
  Vector3 p(2, 1, 5);
  RotateAboutAxis(&z, &p, kPi / 2);  // right-handed about +Z through (1,1)
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 5, 1e-5);
  Vector3 on(1, 1, 7);
  RotateAboutAxis(&z, &on, 1.234);
  EXPECT_NEAR(VectorLength(on - Vector3(1, 1, 7)), 0, 1e-5);
  Vector3 q(3, -2, 4), keep = q;
  RotateAboutAxis(&z, &q, 0);
  EXPECT_NEAR(VectorLength(q - keep), 0, 1e-12);

  Vector3 o, down(0, -1, 0), ahead(1, 0, 5);
  EXPECT_NEAR(VectorAngleXY(&o, &down), 3 * kPi / 2, 1e-5);
  EXPECT_EQ(VectorAngleXY(&o, &ahead), 0);
}
