// Curved meshes: the Bernstein weights, patch evaluation against values worked from the
// formulas, the windows, smoothing and seams of the patch walk, the counts in every output
// mode, and meshes whose counts do not make patches.
#include "model/bezier_mesh.h"

#include <cmath>
#include <limits>
#include <vector>

#include "model/mesh.h"
#include "model_fixture.h"

namespace {

// A SPLINE mesh over its own point array; f gives P[r][c].
struct Mesh {
  std::vector<Vector3> pts;
  PolyObject p;
  template <class F>
  Mesh(int n, int m, F f, int flags = 0, int steps = 4, double angle = 8.0) {
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= m; ++c) pts.push_back(f(r, c));
    p.kind = POLY_MESH;
    p.flags = static_cast<uint8_t>(POLY_SPLINE | flags);
    p.segsN = n;
    p.segsM = m;
    p.steps = steps;
    p.angle = angle;
    p.points = pts.data();
    p.nPoints = static_cast<int>(pts.size());
  }
};

Vector3 Flat(int r, int c) {
  return Vector3(c, 0, r);
}
// Integer heights that bend the surface both ways; every midpoint and 2 x 2 mean is exact.
Vector3 Bumpy(int r, int c) {
  return Vector3(c, (r * 7 + c * 3) % 5 + r * c % 3, r);
}

bool Same(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

struct Net {
  Vector3 q[4][4];
  int acrossRows;
};
std::vector<Net> nets;
int RecordNet(const PolyObject*, int acrossRows) {
  Net n;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) n.q[a][b] = PatchNet[a][b];
  n.acrossRows = acrossRows;
  nets.push_back(n);
  return 0;
}

class BezierMeshTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    nets.clear();
  }
  void TearDown() override {
    FaceOutMode = FACE_SCREEN;
    ModelTest::TearDown();
  }
  // The quads of the mesh as the shader receives them.
  static std::vector<std::vector<Vector3>> Quads(PolyObject* p) {
    Rec.shaded.clear();
    FaceOutMode = FACE_SHADE;
    EXPECT_EQ(OutputMesh(p), 0);
    FaceOutMode = FACE_SCREEN;
    return Rec.shaded;
  }
};

TEST(Bernstein, WeightsWorkedByHand) {
  struct Case {
    float t;
    float w[4];
  } cases[] = {{0, {1, 0, 0, 0}},
               {0.25f, {27 / 64.f, 27 / 64.f, 9 / 64.f, 1 / 64.f}},
               {0.5f, {0.125f, 0.375f, 0.375f, 0.125f}},
               {1, {0, 0, 0, 1}}};
  for (const Case& c : cases)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Bernstein3(i, c.t), c.w[i]) << c.t << " " << i;
  EXPECT_EQ(Bernstein3(7, 0.5f), 0.125f);  // any other index is the cubic term
}

// One patch, no smoothing: the evenly spaced net is the plane S(u, v) = (3v, 0, 3u), and every
// weight at these parameters is exact, so every corner of the 4 x 8 quads is exact too.
TEST_F(BezierMeshTest, SinglePatchIsEvaluatedExactly) {
  Mesh m(3, 3, Flat);
  auto quads = Quads(&m.p);
  ASSERT_EQ(quads.size(), 32u);
  const std::vector<Vector3> first = {{0, 0, 0.75}, {0.375, 0, 0.75}, {0.375, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Same(quads[0][i], first[i])) << i;
  for (int iu = 1; iu <= 4; ++iu)
    for (int iv = 1; iv <= 8; ++iv) {
      const auto& q = quads[(iu - 1) * 8 + iv - 1];
      const double uA = (iu - 1) / 4.0, uB = iu / 4.0, vA = (iv - 1) / 8.0, vB = iv / 8.0;
      EXPECT_TRUE(Same(q[0], Vector3(3 * vA, 0, 3 * uB)) &&
                  Same(q[1], Vector3(3 * vB, 0, 3 * uB)) &&
                  Same(q[2], Vector3(3 * vB, 0, 3 * uA)) && Same(q[3], Vector3(3 * vA, 0, 3 * uA)))
          << iu << "," << iv;
    }

  // Raised inner points: the centre weighs them by (3/8)^2 each, 4 x 9/64 x 4 = 2.25.
  Mesh bump(
      3, 3, [](int r, int c) { return Vector3(c, (r % 3 && c % 3) ? 4 : 0, r); }, 0, 2, 2);
  quads = Quads(&bump.p);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_TRUE(Same(quads[0][1], Vector3(1.5, 2.25, 1.5)));
  EXPECT_TRUE(Same(quads[3][3], Vector3(1.5, 2.25, 1.5)));
  EXPECT_TRUE(Same(quads[3][1], Vector3(3, 0, 3)));  // the corners stay the grid's corners

  // A fractional angle keeps its divisor: 8 columns whose last ends at v = 8/8.5.
  Mesh frac(3, 3, Flat, 0, 4, 8.5);
  quads = Quads(&frac.p);
  ASSERT_EQ(quads.size(), 32u);
  EXPECT_NEAR(quads[7][1].x, 3 * 8 / 8.5, 1e-6);
}

// Neighbouring windows share their boundary at the midpoints of the two grid lines they have
// in common, with equal steps either side (no crease), and four patches meet at the mean of
// the 2 x 2 block around their corner.
TEST_F(BezierMeshTest, SmoothedPatchesJoinWithoutCrease) {
  Mesh m(5, 5, Bumpy);
  ASSERT_EQ(WalkBezierPatches(&m.p, RecordNet), 0);
  ASSERT_EQ(nets.size(), 4u);  // (0,0), (0,1), (1,0), (1,1)
  auto P = [&](int r, int c) { return m.pts[r * 6 + c]; };
  const Net &n00 = nets[0], &n01 = nets[1], &n10 = nets[2], &n11 = nets[3];
  for (int k = 0; k < 4; ++k) {
    // Across rows: n00's row 3 is n10's row 0, and the rows either side step equally.
    EXPECT_TRUE(Same(n00.q[3][k], n10.q[0][k])) << k;
    EXPECT_TRUE(Same(n00.q[3][k] - n00.q[2][k], n10.q[1][k] - n10.q[0][k])) << k;
    // Across columns: n00's column 3 is n01's column 0.
    EXPECT_TRUE(Same(n00.q[k][3], n01.q[k][0])) << k;
    EXPECT_TRUE(Same(n00.q[k][3] - n00.q[k][2], n01.q[k][1] - n01.q[k][0])) << k;
  }
  EXPECT_TRUE(Same(n00.q[3][1], (P(2, 1) + P(3, 1)) * 0.5));  // rows 2 and 3 are shared
  const Vector3 corner = (P(2, 2) + P(2, 3) + P(3, 2) + P(3, 3)) * 0.25;
  for (const Vector3& c : {n00.q[3][3], n01.q[3][0], n10.q[0][3], n11.q[0][0]})
    EXPECT_TRUE(Same(c, corner));
  EXPECT_TRUE(Same(n00.q[0][0], P(0, 0)));  // open sides keep the grid's corners
  EXPECT_TRUE(Same(n11.q[3][3], P(5, 5)));

  // Evaluated, the first patch's last row of quads ends where the second's first row begins.
  Mesh two(5, 3, Bumpy);
  auto quads = Quads(&two.p);
  ASSERT_EQ(quads.size(), 64u);
  for (int iv = 0; iv < 8; ++iv) {
    EXPECT_TRUE(Same(quads[24 + iv][0], quads[32 + iv][3])) << iv;
    EXPECT_TRUE(Same(quads[24 + iv][1], quads[32 + iv][2])) << iv;
  }
}

// Seam patches across a wrap meet the smoothed sides of the patch grid, with equal steps
// either side: each seam window's edge is the first patch column's (or row's) edge.
TEST_F(BezierMeshTest, SeamPatchesCloseTheWrap) {
  Mesh cols(5, 7, Bumpy, POLY_M_CLOSED);
  ASSERT_EQ(WalkBezierPatches(&cols.p, RecordNet), 0);
  ASSERT_EQ(nets.size(), 8u);  // 2 x 3 patches, then one seam per window of rows
  for (int w = 0; w < 2; ++w) {
    const Net &first = nets[w * 3], &last = nets[w * 3 + 2], &seam = nets[6 + w];
    EXPECT_EQ(seam.acrossRows, 0);
    for (int a = 0; a < 4; ++a) {
      EXPECT_TRUE(Same(seam.q[a][0], first.q[a][0])) << w << a;
      EXPECT_TRUE(Same(seam.q[a][1] - seam.q[a][0], first.q[a][0] - first.q[a][1])) << w << a;
      EXPECT_TRUE(Same(seam.q[a][3], last.q[a][3])) << w << a;
    }
  }

  nets.clear();
  Mesh rows(7, 5, Bumpy, POLY_N_CLOSED);
  ASSERT_EQ(WalkBezierPatches(&rows.p, RecordNet), 0);
  ASSERT_EQ(nets.size(), 3u * 2 + 2);
  for (int w = 0; w < 2; ++w) {
    const Net &top = nets[w], &bottom = nets[4 + w], &seam = nets[6 + w];
    EXPECT_EQ(seam.acrossRows, 1);
    for (int a = 0; a < 4; ++a) {  // the seam's first index runs along the columns
      EXPECT_TRUE(Same(seam.q[a][0], top.q[0][a])) << w << a;
      EXPECT_TRUE(Same(seam.q[a][3], bottom.q[3][a])) << w << a;
      EXPECT_TRUE(Same(seam.q[a][3] - seam.q[a][2], bottom.q[2][a] - bottom.q[3][a])) << w << a;
    }
  }
}

// Quads per output: patches x steps x trunc(angle), the seams with the counts swapped, FRAME's
// control grid in every mode, bounded counts from odd records, and nothing (with a note) for
// a mesh whose counts do not make patches.
TEST_F(BezierMeshTest, QuadCountsInEveryCase) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int n, m, flags, steps;
    double angle;
    size_t quads;
    bool note;
  } cases[] = {
      {3, 3, 0, 4, 8, 32, false},
      {5, 3, 0, 4, 8, 64, false},
      {5, 7, POLY_M_CLOSED, 4, 8, 8 * 32, false},
      {7, 3, POLY_N_CLOSED, 4, 8.9, 4 * 32, false},
      {3, 3, POLY_N_CLOSED | POLY_M_CLOSED, 2, 3, (1 + 1 + 1) * 6, false},  // no corner patch
      {3, 3, POLY_FRAME, 4, 8, 32 + 9, false},
      {3, 3, 0, 0, nan, 1, false},            // counts below one are used as one
      {3, 3, 0, 2000000000, 1, 1000, false},  // and huge ones bounded
      {4, 3, 0, 4, 8, 0, true},
      {3, 1, 0, 4, 8, 0, true},
      {4, 4, POLY_FRAME, 4, 8, 16, true},  // the grid under FRAME still comes
  };
  for (const Case& c : cases) {
    Mesh mesh(c.n, c.m, Bumpy, c.flags, c.steps, c.angle);
    Rec.console.clear();
    EXPECT_EQ(Quads(&mesh.p).size(), c.quads) << c.n << "x" << c.m << " flags " << c.flags;
    EXPECT_EQ(Rec.console.find("skipped") != std::string::npos, c.note) << Rec.console;
  }
  Mesh shortOfPoints(5, 5, Bumpy);
  shortOfPoints.p.nPoints = 35;  // one fewer than the grid needs: nothing read beyond it
  EXPECT_TRUE(Quads(&shortOfPoints.p).empty());

  // Overflowing midpoints give infinite surface points: those quads are left out.
  Mesh huge(5, 3, [](int r, int c) { return Vector3(c, r % 2 ? 1.7e308 : -1.7e308, r); });
  for (const auto& q : Quads(&huge.p))
    for (const Vector3& v : q) EXPECT_TRUE(IsFiniteVector(v));
}

// Step counts read from a file are bounded for the whole mesh, not only per patch: nine
// patches of 1000 x 1000 make at most kMaxBezierQuads small quads, thinned alike both ways.
TEST_F(BezierMeshTest, QuadsOfAWholeMeshAreBounded) {
  static long long triangles;
  triangles = 0;
  Hooks.spoolPovTriangle = [](Vector3, Vector3, Vector3) { return int(++triangles > 0); };
  Mesh mesh(7, 7, Bumpy, 0, 1000, 1000);
  EXPECT_EQ(BezierPatchCount(&mesh.p), 9);
  FaceOutMode = FACE_POV;
  EXPECT_EQ(OutputMesh(&mesh.p), 0);
  FaceOutMode = FACE_SCREEN;
  Hooks.spoolPovTriangle = nullptr;
  EXPECT_EQ(triangles, 2LL * 9 * 666 * 666);
  EXPECT_LE(triangles / 2, kMaxBezierQuads);
}

// On the screen each small quad's edges are drawn once per patch, a pick hit stops the walk at
// once, and a mesh that makes no patches still shows its grid.
TEST_F(BezierMeshTest, ScreenDrawsEdgesAndStopsOnHit) {
  Mesh m(3, 3, Flat, 0, 2, 2);
  EXPECT_EQ(OutputMesh(&m.p), 0);
  EXPECT_EQ(Rec.lines.size(), 12u);  // 2 x 2 quads: 3 lines each way, 2 segments each
  Rec.lines.clear();
  Rec.lineCalls = 0;
  Rec.stopAfter = 4;
  EXPECT_EQ(OutputMesh(&m.p), 1);
  EXPECT_EQ(Rec.lines.size(), 5u);
  Rec.stopAfter = -1;

  Mesh even(2, 2, Flat);
  Rec.lines.clear();
  Rec.console.clear();
  EXPECT_EQ(OutputMesh(&even.p), 0);
  EXPECT_EQ(Rec.lines.size(), 12u);  // the 2 x 2 control grid
  EXPECT_EQ(Rec.console, "");        // redraws do not fill the console
}

}  // namespace
