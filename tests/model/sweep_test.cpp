// Extrusions, cone sweeps, revolutions, pipes and walls: their faces in every output mode, the
// screen edges each drawn once, hand-worked corners, and records that cannot make a surface.
#include "model/sweep.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/pipe_wall.h"
#include "model/polyline.h"
#include "model_fixture.h"

namespace {

std::vector<std::vector<Vector3>> Spooled;

int SpoolHook(Vector3 a, Vector3 b, Vector3 c) {
  Spooled.push_back({a, b, c});
  return 1;
}

// What one object gives in each output mode.
struct Counts {
  int pov = 0, raw = 0, dxf = 0, explode = 0, quads = 0, triangles = 0;
  bool finite = true;  // no "nan" or "inf" in the RAW and DXF text
};

class SweepTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    AddLayer("L");
    Spooled.clear();
    Hooks.spoolPovTriangle = SpoolHook;
  }

  // A record of kind k over pts (the vector must outlive it).
  static PolyObject Make(int kind, std::vector<Vector3>& pts, int flags = 0) {
    PolyObject p;
    p.kind = kind;
    p.flags = static_cast<uint8_t>(flags);
    p.steps = 4;
    p.points = pts.data();
    p.nPoints = static_cast<int>(pts.size());
    return p;
  }

  static std::string RunToText(PolyObject* p, int mode) {
    FILE* f = tmpfile();
    ExportFile = f;
    FaceOutMode = mode;
    OutputPolyObject(p);
    FaceOutMode = FACE_SCREEN;
    ExportFile = nullptr;
    std::string text(static_cast<size_t>(ftell(f)), '\0');
    rewind(f);
    if (!text.empty()) {
      EXPECT_EQ(fread(text.data(), 1, text.size(), f), text.size());
    }
    fclose(f);
    return text;
  }

  static Counts Count(PolyObject* p) {
    Counts c;
    Spooled.clear();
    FaceOutMode = FACE_POV;
    OutputPolyObject(p);
    c.pov = static_cast<int>(Spooled.size());
    const std::string raw = RunToText(p, FACE_RAW), dxf = RunToText(p, FACE_DXF);
    for (char ch : raw) c.raw += ch == '\n';
    for (size_t at = dxf.find("3DFACE"); at != std::string::npos; at = dxf.find("3DFACE", at + 1))
      ++c.dxf;
    c.finite = raw.find("nan") == std::string::npos && raw.find("inf") == std::string::npos &&
               dxf.find("nan") == std::string::npos && dxf.find("inf") == std::string::npos;
    for (const auto& t : Spooled)
      for (const Vector3& v : t) c.finite = c.finite && IsFiniteVector(v);
    ExplodeCreatedCount = ExplodeFailedCount = 0;
    FaceOutMode = FACE_EXPLODE;
    OutputPolyObject(p);
    c.explode = ExplodeCreatedCount;
    Rec.shaded.clear();
    FaceOutMode = FACE_SHADE;
    OutputPolyObject(p);
    FaceOutMode = FACE_SCREEN;
    for (const auto& f : Rec.shaded) (f.size() == 4 ? c.quads : c.triangles)++;
    return c;
  }

  // Screen lines of p: how many were drawn and how many distinct edges they cover.
  static std::pair<size_t, size_t> ScreenEdges(PolyObject* p) {
    Rec.lines.clear();
    EXPECT_EQ(OutputPolyObject(p), 0);
    auto keys = EdgeKeys();
    return {keys.size(), std::set(keys.begin(), keys.end()).size()};
  }
};

bool Near(const Vector3& a, const Vector3& b, double tol = 1e-9) {
  return VectorLength(a - b) <= tol;
}

std::vector<Vector3> Square() {
  return {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
}

}  // namespace

// Face counts by kind, closure and spline resampling; every file and explode output agrees
// with the shaded faces (POV and RAW two triangles per quad, DXF and EXPLODE one face each).
TEST_F(SweepTest, FaceCountsAgreeAcrossEveryOutput) {
  std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  std::vector<Vector3> five = {{1, 0, 0}, {2, 0, 1}, {3, 0, 0}, {2, 0, -1}, {1.5, 0, -2}};
  std::vector<Vector3> square = Square();
  struct Case {
    const char* what;
    int kind;
    std::vector<Vector3>* pts;
    int flags, segsN, segsM;
    int quads, triangles;
  } cases[] = {
      {"open extrusion", POLY_EXTRUDE, &three, 0, 0, 0, 2, 0},
      {"closed extrusion", POLY_EXTRUDE, &three, POLY_CLOSED, 0, 0, 3, 0},
      {"spline extrusion", POLY_EXTRUDE, &five, POLY_SPLINE, 16, 0, 16, 0},
      {"closed spline extrusion", POLY_EXTRUDE, &five, POLY_SPLINE | POLY_CLOSED, 16, 0, 16, 0},
      {"closed cone sweep", POLY_CONE_SWEEP, &square, POLY_CLOSED, 0, 0, 0, 4},
      {"spline cone sweep", POLY_CONE_SWEEP, &five, POLY_SPLINE, 16, 0, 0, 16},
      {"revolution", POLY_REVOLUTION, &three, 0, 0, 6, 12, 0},
      {"spline revolution", POLY_REVOLUTION, &five, POLY_SPLINE | POLY_CLOSED, 16, 3, 48, 0},
      {"open pipe", POLY_PIPE, &three, 0, 0, 8, 16, 0},
      {"closed pipe", POLY_PIPE, &three, POLY_CLOSED, 0, 8, 24, 0},
      {"spline pipe", POLY_PIPE, &five, POLY_SPLINE, 10, 6, 60, 0},
      {"open wall", POLY_WALL, &three, 0, 0, 0, 12, 0},
      {"closed wall", POLY_WALL, &square, POLY_CLOSED, 0, 0, 24, 0},
      {"spline without pieces", POLY_EXTRUDE, &five, POLY_SPLINE, 0, 0, 0, 0},
      {"revolution without rings", POLY_REVOLUTION, &three, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PolyObject p = Make(c.kind, *c.pts, c.flags);
    p.segsN = c.segsN;
    p.segsM = c.segsM;
    p.angle = 270;
    p.pointA = c.kind == POLY_PIPE || c.kind == POLY_WALL ? Vector3(0.2, 0.3, 0) : Vector3(0, 5, 5);
    p.pointB = c.kind == POLY_REVOLUTION ? Vector3(0, 6, 5) : Vector3(0, 5, 7);
    const Counts n = Count(&p);
    EXPECT_EQ(n.quads, c.quads) << c.what;
    EXPECT_EQ(n.triangles, c.triangles) << c.what;
    EXPECT_EQ(n.pov, 2 * c.quads + c.triangles) << c.what;
    EXPECT_EQ(n.raw, n.pov) << c.what;
    EXPECT_EQ(n.dxf, c.quads + c.triangles) << c.what;
    EXPECT_EQ(n.explode, n.dxf) << c.what;
    EXPECT_TRUE(n.finite) << c.what;
  }
}

// Corners worked by hand: the extrusion's band, the cone's apex first, the DXF triangle with
// its last corner repeated, the wall footprint 12 x 2 at the height of its first point.
TEST_F(SweepTest, GoldenCorners) {
  std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  PolyObject ex = Make(POLY_EXTRUDE, three);
  ex.pointA = Vector3(5, 5, 0);
  ex.pointB = Vector3(5, 5, 2);
  Count(&ex);
  ASSERT_EQ(Rec.shaded.size(), 2u);
  const std::vector<Vector3> band = {{1, 0, 0}, {1, 1, 0}, {1, 1, 2}, {1, 0, 2}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(Rec.shaded[1][i], band[i])) << i;
  ASSERT_EQ(Spooled.size(), 4u);
  EXPECT_TRUE(Near(Spooled[1][0], {1, 0, 2}) && Near(Spooled[1][1], {0, 0, 2}) &&
              Near(Spooled[1][2], {0, 0, 0}));

  std::vector<Vector3> square = Square();
  PolyObject cone = Make(POLY_CONE_SWEEP, square, POLY_CLOSED);
  cone.pointA = Vector3(1, 1, 3);
  Count(&cone);
  ASSERT_EQ(Rec.shaded.size(), 4u);
  for (const auto& t : Rec.shaded) EXPECT_TRUE(Near(t[0], {1, 1, 3}));
  EXPECT_TRUE(Near(Rec.shaded[3][1], {0, 0, 0}) && Near(Rec.shaded[3][2], {0, 2, 0}));
  const std::string dxf = RunToText(&cone, FACE_DXF);
  EXPECT_EQ(dxf.substr(0, dxf.find("  0\n3DFACE", 4)),
            "  0\n3DFACE\n  8\nL\n  10\n1\n  20\n1\n  30\n3\n  11\n2\n  21\n0\n  31\n0\n"
            "  12\n0\n  22\n0\n  32\n0\n  13\n0\n  23\n0\n  33\n0\n");

  std::vector<Vector3> piece = {{0, 1, 0}, {10, 7, 0}};
  PolyObject wall = Make(POLY_WALL, piece);
  wall.pointA = Vector3(4, 2, 0);  // height 4, width 2
  Count(&wall);
  ASSERT_EQ(Rec.shaded.size(), 6u);
  const std::vector<Vector3> foot = {{-1, 1, -1}, {11, 1, -1}, {11, 1, 1}, {-1, 1, 1}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(Rec.shaded[0][i], foot[i])) << i;
  EXPECT_TRUE(Near(Rec.shaded[3][2], {11, 5, 1}));  // the top, at a.y + h
}

// The revolution turns right-handed about A->B in equal steps, ring 1 starting at the
// profile itself; a full turn's last ring ends where the first began; coincident axis points
// turn about X through A.
TEST_F(SweepTest, RevolutionRings) {
  std::vector<Vector3> profile = {{1, 0, 0}, {1, 0, 1}};
  PolyObject p = Make(POLY_REVOLUTION, profile);
  p.pointA = Vector3(0, 0, 0);
  p.pointB = Vector3(0, 0, 4);  // the Z axis
  p.angle = 90;
  p.segsM = 4;
  Count(&p);
  ASSERT_EQ(Rec.shaded.size(), 4u);
  for (int j = 0; j < 4; ++j) {
    const double to = (j + 1) * 22.5 * kPi / 180, from = j * 22.5 * kPi / 180;
    // The frame's degree factor leaves the points about 1e-6 off the exact turn.
    EXPECT_TRUE(Near(Rec.shaded[j][0], {std::cos(to), std::sin(to), 0}, 1e-5)) << j;
    EXPECT_TRUE(Near(Rec.shaded[j][3], {std::cos(from), std::sin(from), 0}, 1e-5)) << j;
  }
  EXPECT_TRUE(Near(Rec.shaded[0][3], profile[0], 1e-9));

  p.angle = 360;
  p.segsM = 16;
  Count(&p);
  ASSERT_EQ(Rec.shaded.size(), 16u);
  EXPECT_TRUE(Near(Rec.shaded[15][0], Rec.shaded[0][3], 1e-6));
  EXPECT_TRUE(Near(Rec.shaded[15][1], Rec.shaded[0][2], 1e-6));

  p.pointB = p.pointA = Vector3(0, 2, 0);
  std::vector<Vector3> off = {{0, 3, 0}, {1, 3, 0}};
  p.points = off.data();
  p.angle = 90;
  p.segsM = 1;
  Count(&p);
  ASSERT_EQ(Rec.shaded.size(), 1u);
  EXPECT_TRUE(Near(Rec.shaded[0][0], {0, 2, 1})) << Rec.shaded[0][0].y << " " << Rec.shaded[0][0].z;
  EXPECT_TRUE(Near(Rec.shaded[0][1], {1, 2, 1}));
}

// Profile ends on the axis (a sphere from pole to pole, about a slanted axis) stay exactly on
// it in every ring, so the faces meeting at a pole share one vertex and one smoothed normal.
TEST_F(SweepTest, RevolutionPolesStayOnTheAxis) {
  const Vector3 a(1, 2, 3), dir = Vector3(1, 1, 2) / std::sqrt(6.0);
  const Vector3 side = Vector3(1, -1, 0) / std::sqrt(2.0);
  std::vector<Vector3> profile;
  for (int i = 0; i <= 8; ++i) {
    const double t = i * kPi / 8;
    profile.push_back(a + dir * (2 * std::cos(t)) + side * (2 * std::sin(t)));
  }
  PolyObject p = Make(POLY_REVOLUTION, profile);
  p.pointA = a;
  p.pointB = a + dir * 5;
  p.angle = 360;
  p.segsM = 12;
  Count(&p);
  ASSERT_FALSE(Spooled.empty());
  int poles = 0;
  for (const auto& t : Spooled)
    for (const Vector3& v : t) {
      const Vector3 r = v - a;
      const double off = VectorLength(r - dir * VectorDot(r, dir));
      if (off < 1e-3) {
        ++poles;
        EXPECT_LT(off, 1e-12);
      }
    }
  EXPECT_EQ(poles, 2 * 12);  // one triangle per ring at each pole
}

// Screen output: every edge of the band, the cone, the ring grid, the tube and the wall box is
// drawn once; only the profile chords may repeat the wire.
TEST_F(SweepTest, ScreenDrawsEachEdgeOnce) {
  std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  PolyObject ex = Make(POLY_EXTRUDE, three);
  ex.pointA = Vector3(5, 5, 0);
  ex.pointB = Vector3(5, 5, 2);
  // vector 1 + wire 2 + band 7 lines; the two chords b->a repeat the wire.
  EXPECT_EQ(ScreenEdges(&ex), std::make_pair(size_t{10}, size_t{8}));
  ex.flags = POLY_CLOSED;
  EXPECT_EQ(ScreenEdges(&ex), std::make_pair(size_t{13}, size_t{10}));

  std::vector<Vector3> square = Square();
  PolyObject cone = Make(POLY_CONE_SWEEP, square, POLY_CLOSED);
  cone.pointA = Vector3(1, 1, 3);
  EXPECT_EQ(ScreenEdges(&cone), std::make_pair(size_t{8}, size_t{8}));

  PolyObject rev = Make(POLY_REVOLUTION, three);
  rev.pointA = Vector3(0, -1, 0);
  rev.pointB = Vector3(3, -1, 0);  // the X axis direction: an exact frame
  rev.angle = 90;
  rev.segsM = 4;
  // wire 2 + axis 1 + 22 ring lines, of which ring 1's closing chords repeat the wire:
  // 5 meridians of 2 edges, 3 parallels of 4 arcs, the axis.
  EXPECT_EQ(ScreenEdges(&rev), std::make_pair(size_t{25}, size_t{23}));

  std::vector<Vector3> piece = {{0, 0, 0}, {10, 3, 0}};
  PolyObject wall = Make(POLY_WALL, piece);
  wall.pointA = Vector3(4, 2, 0);
  EXPECT_EQ(ScreenEdges(&wall), std::make_pair(size_t{13}, size_t{13}));

  PolyObject pipe = Make(POLY_PIPE, piece);
  pipe.pointA = Vector3(1, 1, 0);
  pipe.segsM = 8;
  EXPECT_EQ(ScreenEdges(&pipe), std::make_pair(size_t{25}, size_t{25}));
}

// Pipe radii run linearly along the points (the closing tube first, back from r1 to r0); a
// vertical piece is still a round tube; a pick hit on the first tube quad stops at once and
// leaves PointsPreTransformed clear.
TEST_F(SweepTest, PipeRadiiAndPickStop) {
  std::vector<Vector3> five = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {8, 4, 0}, {8, 4, 4}};
  PolyObject p = Make(POLY_PIPE, five, POLY_CLOSED);
  p.pointA = Vector3(1, 3, 0);
  p.segsM = 4;
  Count(&p);
  ASSERT_EQ(Rec.shaded.size(), 20u);
  EXPECT_NEAR(PointDistance(&Rec.shaded[0][0], &five[4]), 3, 1e-9);  // closing tube first
  EXPECT_NEAR(PointDistance(&Rec.shaded[0][1], &five[0]), 1, 1e-9);
  for (int i = 0; i < 4; ++i) {
    const auto& q = Rec.shaded[4 * (i + 1)];
    EXPECT_NEAR(PointDistance(&q[0], &five[i]), 1 + 0.5 * i, 1e-9) << i;
    EXPECT_NEAR(PointDistance(&q[1], &five[i + 1]), 1.5 + 0.5 * i, 1e-9) << i;
  }

  std::vector<Vector3> up = {{1, 0, 1}, {1, 5, 1}};
  PolyObject v = Make(POLY_PIPE, up);
  v.pointA = Vector3(1, 1, 0);
  v.segsM = 6;
  Count(&v);
  ASSERT_EQ(Rec.shaded.size(), 6u);
  for (const auto& q : Rec.shaded)
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(std::hypot(q[i].x - 1, q[i].z - 1), 1, 1e-9);
      EXPECT_NEAR(q[i].y, i == 1 || i == 2 ? 5 : 0, 1e-9);
    }

  Rec.lines.clear();
  Rec.lineCalls = 0;
  Rec.stopAfter = 1;  // the wire's one line, then the first tube edge
  EXPECT_EQ(OutputPolyObject(&v), 1);
  EXPECT_EQ(Rec.lines.size(), 2u);
  EXPECT_EQ(PointsPreTransformed, 0);
  Rec.lines.clear();
  Rec.lineCalls = 0;
  Rec.stopAfter = 0;  // a hit on the extrusion vector ends before the profile
  PolyObject ex = Make(POLY_EXTRUDE, up);
  ex.pointB = Vector3(0, 0, 1);
  EXPECT_EQ(OutputPolyObject(&ex), 1);
  EXPECT_EQ(Rec.lines.size(), 1u);
}

// Records that cannot make a surface: the faces that would be lines or points are left out
// in every output alike, nothing non-finite is written, and a touching profile still closes.
TEST_F(SweepTest, BadInputMakesNoBrokenFaces) {
  std::vector<Vector3> repeated = {{1, 0, 0}, {1, 0, 0}, {2, 0, 1}};
  std::vector<Vector3> onAxis = {{0, 0, 2}, {1, 0, 1}, {0, 0, 0}};  // ends on the Z axis
  std::vector<Vector3> alongAxis = {{0, 0, 0}, {0, 0, 2}, {1, 0, 2}};
  std::vector<Vector3> bad = {{1, 0, 0}, {NAN, 0, 1}, {2, 0, 0}};
  std::vector<Vector3> hairpin = {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}};
  struct Case {
    const char* what;
    int kind;
    std::vector<Vector3>* pts;
    double angle;
    Vector3 a, b;
    int quads, triangles;
  } cases[] = {
      {"zero-length piece extruded", POLY_EXTRUDE, &repeated, 0, {0, 3, 0}, {0, 3, 1}, 1, 0},
      {"zero extrusion vector", POLY_EXTRUDE, &onAxis, 0, {0, 0, 9}, {0, 0, 9}, 0, 0},
      {"zero-length piece revolved", POLY_REVOLUTION, &repeated, 90, {}, {0, 0, 1}, 2, 0},
      {"revolution of 0 degrees", POLY_REVOLUTION, &onAxis, 0, {}, {0, 0, 1}, 0, 0},
      {"profile touching the axis", POLY_REVOLUTION, &onAxis, 360, {}, {0, 0, 1}, 0, 4},
      {"profile along the axis", POLY_REVOLUTION, &alongAxis, 360, {}, {0, 0, 1}, 0, 2},
      {"non-finite point", POLY_REVOLUTION, &bad, 90, {}, {0, 0, 1}, 0, 0},
      {"zero-length piece coned", POLY_CONE_SWEEP, &repeated, 0, {0, 0, 5}, {}, 0, 1},
      {"pipe of radius 0", POLY_PIPE, &onAxis, 0, {0, 0, 0}, {}, 0, 0},
      {"pipe closing to a point", POLY_PIPE, &repeated, 0, {1, 0, 0}, {}, 0, 2},
      {"pipe with a 180 degree turn", POLY_PIPE, &hairpin, 0, {1, 1, 0}, {1, 0, 0}, 4, 0},
      {"wall without width", POLY_WALL, &onAxis, 0, {2, 0, 0}, {}, 0, 0},
      {"non-finite wall", POLY_WALL, &onAxis, 0, {2, INFINITY, 0}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    PolyObject p = Make(c.kind, *c.pts);
    p.angle = c.angle;
    p.segsM = 2;
    p.pointA = c.a;
    p.pointB = c.b;
    const Counts n = Count(&p);
    EXPECT_EQ(n.quads, c.quads) << c.what;
    EXPECT_EQ(n.triangles, c.triangles) << c.what;
    EXPECT_EQ(n.raw, n.pov) << c.what;
    EXPECT_EQ(n.dxf, n.explode) << c.what;
    EXPECT_EQ(n.dxf, c.quads + c.triangles) << c.what;
    EXPECT_TRUE(n.finite) << c.what;
  }
}

// Shaded (and screen) faces go through the layer-instance stack once, pipes and walls too
// although their sink is told the corners are done; exported faces stay in the object's own
// coordinates.
TEST_F(SweepTest, DisplayTransformActsOnceAndOnlyOnTheDisplay) {
  std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  InstanceStack[0].translate = Vector3(10, 0, 0);
  InstanceDepth = 1;
  for (int kind : {POLY_EXTRUDE, POLY_CONE_SWEEP, POLY_REVOLUTION, POLY_PIPE, POLY_WALL}) {
    PolyObject p = Make(kind, three);
    p.pointA = kind == POLY_PIPE || kind == POLY_WALL ? Vector3(0.5, 0.5, 0) : Vector3(0, 3, 0);
    p.pointB = Vector3(0, 3, 2);
    p.angle = 90;
    p.segsM = 4;
    Count(&p);
    ASSERT_FALSE(Rec.shaded.empty() || Spooled.empty()) << kind;
    EXPECT_TRUE(Near(Rec.shaded[0][0], Spooled[0][0] + Vector3(10, 0, 0))) << kind;
    EXPECT_TRUE(Near(Rec.shaded[0][1], Spooled[0][1] + Vector3(10, 0, 0))) << kind;
  }
}
