// Swept surfaces, pipes and walls rendered by the ray tracer: each parses and shows where the
// program's camera view draws it, and a smooth revolution has no facet seams where its flat
// twin has them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/light_commands.h"
#include "model/layer.h"
#include "render_fixture.h"

namespace {

class SweepRender : public CameraRenderTest {
 protected:
  // p (its points copied) as a new object with the matte texture.
  static ObjectNode* Add(PolyObject p, std::vector<Vector3> pts, uint8_t flags = 0) {
    if (!p.steps) p.steps = 6;
    ObjectNode* n = AddPolyNode(p, pts);
    strcpy(n->texture, "matte");
    n->flags = flags;
    return n;
  }
};

constexpr int kWidth = CameraRenderTest::kWidth, kHeight = CameraRenderTest::kHeight;

bool Background(const Image& img, int x, int y) {
  const unsigned char* p = img.At(x, y);
  return p[0] < 8 && p[1] < 8 && p[2] > 247;
}

// How many of the 5 x 5 pixels around where the camera view draws p are background.
int BackgroundAround(const Image& img, const Vector3& p) {
  int x = -1, y = -1;
  if (!DrawnPixel(p, &x, &y) || x < 2 || y < 2 || x > kWidth - 3 || y > kHeight - 3) return -1;
  int n = 0;
  for (int j = y - 2; j <= y + 2; ++j)
    for (int i = x - 2; i <= x + 2; ++i) n += Background(img, i, j);
  return n;
}

PolyObject Kind(int kind, Vector3 a = {}, Vector3 b = {}, int segsM = 0, double angle = 0) {
  PolyObject p;
  p.kind = kind;
  p.pointA = a;
  p.pointB = b;
  p.segsM = segsM;
  p.angle = angle;
  return p;
}

}  // namespace

// One scene per surface: it parses and renders, its surface covers the pixels where the
// camera view draws points on it, and the background shows where it has none.
TEST_F(SweepRender, EverySurfaceWhereTheCameraDrawsIt) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  const std::vector<Vector3> chevron = {{-2, -1, 0}, {0, -1, -1}, {2, -1, 0}};
  const std::vector<Vector3> square = {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}};
  const std::vector<Vector3> barrel = {{1, -1, 0}, {1.5, 0, 0}, {1, 1, 0}};
  const std::vector<Vector3> zigzag = {{-2.5, -1, 0}, {-1, 1, 0}, {0.5, -1, 0}, {2, 1, 0}};
  struct Case {
    const char* name;
    PolyObject p;
    std::vector<Vector3> pts;
    uint8_t polyFlags;
    std::vector<Vector3> on, off;
  } cases[] = {
      {"open_extrusion",
       Kind(POLY_EXTRUDE, {0, 0, 0}, {0, 2, 0}),
       chevron,
       0,
       {{-1, 0, -0.5}, {1, 0, -0.5}},
       {{0, 1.6, 0}, {-3, 0, 0}}},
      {"closed_extrusion",
       Kind(POLY_EXTRUDE, {0, 0, 0}, {0, 2, 0}),
       square,
       POLY_CLOSED,
       {{0, 0, -1}, {0.7, 0.5, -1}},
       {{0, 1.6, 0}, {1.8, 0, -1}}},
      {"full_revolution",
       Kind(POLY_REVOLUTION, {0, -1, 0}, {0, 1, 0}, 16, 360),
       barrel,
       0,
       {{0, 0, -1.5}, {-0.6, 0, -1.37}, {0.6, 0, -1.37}},
       {{2.5, 0, 0}, {0, 1.5, 0}}},
      // A quarter turn from +x towards -z: the quadrant beyond it stays empty.
      {"partial_revolution",
       Kind(POLY_REVOLUTION, {0, -1, 0}, {0, 1, 0}, 6, 90),
       barrel,
       0,
       {{0.75, 0, -1.3}},
       {{-0.75, 0, -1.3}, {0, 1.5, 0}}},
      {"cone_sweep",
       Kind(POLY_CONE_SWEEP, {0, 1, 0}),
       square,
       POLY_CLOSED,
       {{0, 0, -0.5}, {0, -0.8, -0.9}},
       {{0, 1.4, 0}, {-1.5, 0.5, 0}}},
      // Mitred joints: the outer corners are filled out beyond the bare cones.
      {"sharp_pipe",
       Kind(POLY_PIPE, {0.3, 0.3, 0}, {1, 0, 0}, 8),
       zigzag,
       0,
       {{-1.75, 0, 0}, {-1, 1, 0}, {-1, 1.12, 0}, {0.5, -1, 0}},
       {{-1, -0.5, 0}, {0, 1.5, 0}}},
      {"wall",
       Kind(POLY_WALL, {2, 0.2, 0}),
       {{-2, -1, 0}, {2, -1, 0}},
       0,
       {{0, 0, -0.1}, {-1.5, 0.5, -0.1}},
       {{0, 1.5, 0}, {2.6, 0, 0}}},
  };
  for (const Case& c : cases) {
    PolyObject p = c.p;
    p.flags = c.polyFlags;
    ObjectNode* n = Add(p, c.pts);
    Image img;
    std::string log;
    ASSERT_TRUE(Render(c.name, &img, &log)) << c.name << "\n" << log;
    for (const Vector3& v : c.on)
      EXPECT_EQ(BackgroundAround(img, v), 0) << c.name << " at " << v.x << "," << v.y << "," << v.z;
    for (const Vector3& v : c.off)
      EXPECT_EQ(BackgroundAround(img, v), 25)
          << c.name << " at " << v.x << "," << v.y << "," << v.z;
    void* data = n->data;
    UnlinkObjectNode(n, CurrentLayer);
    FreeObjectRecord(data, KIND_POLYLINE);
  }
}

// A coarse revolution, lit from the side: across its middle row the flat triangles change
// brightness in steps at the seams, the smooth triangles only gradually.
TEST_F(SweepRender, SmoothRevolutionHasNoSeams) {
  if (!OnPath("povray")) GTEST_SKIP() << "povray is not installed";
  LightRecord light;
  light.position = Vector3(-8, 4, -8);
  AddLightObject(&light);
  PolyObject p = Kind(POLY_REVOLUTION, {0, -1, 0}, {0, 1, 0}, 8, 360);
  ObjectNode* n = Add(p, {{1.5, -1, 0}, {1.5, 1, 0}});
  int x0 = -1, x1 = -1, y = -1, yy = -1;
  ASSERT_TRUE(DrawnPixel(Vector3(-1.2, 0, -0.9), &x0, &y));
  ASSERT_TRUE(DrawnPixel(Vector3(1.2, 0, -0.9), &x1, &yy));
  auto largestStep = [&](const Image& img) {
    int most = 0;
    for (int x = x0; x < x1; ++x) {
      const unsigned char *a = img.At(x, y), *b = img.At(x + 1, y);
      most = std::max(most, std::abs((a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2])));
    }
    return most;
  };
  Image flat, smooth;
  std::string log;
  ASSERT_TRUE(Render("flat_revolution", &flat, &log)) << log;
  n->flags = OBJ_SMOOTH;
  ASSERT_TRUE(Render("smooth_revolution", &smooth, &log)) << log;
  ASSERT_NE(log.find("smooth_triangle"), std::string::npos);
  const int flatStep = largestStep(flat), smoothStep = largestStep(smooth);
  EXPECT_GT(flatStep, 40) << "flat " << flatStep << " smooth " << smoothStep;
  EXPECT_LT(smoothStep * 3, flatStep) << "flat " << flatStep << " smooth " << smoothStep;
}
