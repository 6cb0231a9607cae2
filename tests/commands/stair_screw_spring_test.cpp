// The helical creators driven through the real command loop: their prompts with the defaults
// and a second set of answers, the records and faces they store, the counts and sizes they
// refuse, cancel, and their drawing saved, loaded and saved again to the same bytes.
#include "commands/stair_screw_spring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command_script.h"
#include "model/layer.h"
#include "model/records.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

namespace {

// A point given in the working view's axes, in world space about origin.
Vector3 InView(const Vector3& origin, double x, double y, double z) {
  Vector3 v(x, y, z);
  ViewToWorld(&WorkView, &v);
  return v + origin;
}

class Helices : public CommandScript {
 protected:
  static std::vector<ObjectNode*> Made(int kind) {
    std::vector<ObjectNode*> all;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
      if (n->kind == kind) all.insert(all.begin(), n);
    return all;
  }
  static PolyObject* Poly(int i) {
    return static_cast<PolyObject*>(Made(KIND_POLYLINE).at(i)->data);
  }
  static FaceRecord* Face(int i) { return static_cast<FaceRecord*>(Made(KIND_FACE).at(i)->data); }
  static void ExpectHelixMesh(const PolyObject* p, int rows) {
    EXPECT_EQ(p->kind, POLY_MESH);
    EXPECT_EQ(p->flags, 0);
    EXPECT_EQ(p->segsN, rows);
    EXPECT_EQ(p->segsM, 3);
    EXPECT_EQ(p->nPoints, (rows + 1) * 4);
    EXPECT_TRUE(Same(p->pointA, Vector3(0.01, 0, 0)));
    EXPECT_EQ(p->steps, 8);
    EXPECT_EQ(p->angle, 8.0);
  }
  const Question* WireQuestion() const {
    for (const Question& q : asked)
      if (q.prompt == "\nSPRING> Wire Diameter: ") return &q;
    return nullptr;
  }
  void Fresh() {
    FreeAllLayers();
    NewLayerAtHead();
  }
};

}  // namespace

// Twelve stairs one unit high round a column 17 high; each stair turned 30 degrees from the one
// below and raised by one, with its six faces in order.
TEST_F(Helices, StaircaseColumnAndStairs) {
  const Vector3 c(1, 2, 3);
  const std::string t = Run({"STAIRCASE", "1,2,3", "1", "0.5", "3", "12"});
  ExpectInOrder(t, {"\nSTAIRCASE> Center point: ", "\nSTAIRCASE> Height of a single stair step: ",
                    "\nSTAIRCASE> Inner Radius: ", "\nSTAIRCASE> Outter Radius: ",
                    "\nSTAIRCASE> Enter n (to draw n stairs): "});
  EXPECT_EQ(t.find("*cancel*"), std::string::npos);
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  const PolyObject* col = Poly(0);
  ExpectHelixMesh(col, 12);
  // Row 3 at 90 degrees: the axis, the radius, and both at the top.
  const Vector3 row3[4] = {InView(c, 0, 0, 0), InView(c, 0, 0.5, 0), InView(c, 0, 0.5, 17),
                           InView(c, 0, 0, 17)};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Same(col->points[12 + k], row3[k], 1e-9)) << k;
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Same(col->points[48 + k], col->points[k], 1e-9));

  ASSERT_EQ(Made(KIND_FACE).size(), 72u);
  // Stair 1: turned 30 degrees, raised by 1. Its top face (P4, P5, P6, P7) comes second.
  auto corner = [&](double x, double y, double z) {
    const double a = kPi / 6;
    return InView(c, x * std::cos(a) - y * std::sin(a), y * std::cos(a) + x * std::sin(a), z);
  };
  const FaceRecord* top = Face(7);
  EXPECT_TRUE(Same(top->c0, corner(3, -0.75, 1.2), 1e-9));
  EXPECT_TRUE(Same(top->c1, corner(3, 0.75, 1.2), 1e-9));
  EXPECT_TRUE(Same(top->c2, corner(0.5, 0.75, 1.2), 1e-9));
  EXPECT_TRUE(Same(top->c3, corner(0.5, -0.75, 1.2), 1e-9));
  const FaceRecord* end = Face(11);  // (P0, P3, P7, P4)
  EXPECT_TRUE(Same(end->c1, corner(0.5, -0.75, 1), 1e-9));
  EXPECT_TRUE(Same(end->c3, corner(3, -0.75, 1.2), 1e-9));
  // The last stair's top is 11.2 above the centre.
  const Vector3 lastTop = InView(Vector3(), 0, 0, 11.2);
  const Vector3 rise = Face(67)->c0 - c;
  EXPECT_NEAR(rise.x * lastTop.x + rise.y * lastTop.y + rise.z * lastTop.z, 11.2 * 11.2, 1e-9);
}

TEST_F(Helices, StaircaseCountsAndZeroSizes) {
  std::string t = Run({"STAIRCASE", "0,0,0", "1", "1", "2", "2"});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  EXPECT_EQ(Poly(0)->segsN, 3);  // fewer than 3 stairs build 3
  EXPECT_EQ(Made(KIND_FACE).size(), 18u);
  Fresh();
  t = Run({"STAIRCASE", "0,0,0", "0", "1", "0", "1", "2", "201", "-5"});
  EXPECT_EQ(CountText(t, "\nHeight must not be zero."), 1) << t;
  EXPECT_EQ(CountText(t, "\nRadius must not be zero."), 1) << t;
  EXPECT_EQ(CountText(t, "\nMust not be greater than 200."), 1) << t;
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  EXPECT_EQ(Poly(0)->segsN, 3);
  // Counts are typed numbers only; an empty answer leaves the command with nothing built.
  Fresh();
  t = Run({"STAIRCASE", "0,0,0", "1", "1", "2", "4,4,0", ""});
  EXPECT_EQ(CountText(t, "\nSTAIRCASE> Enter n (to draw n stairs): "), 2) << t;
  EXPECT_TRUE(Made(KIND_POLYLINE).empty());
  EXPECT_TRUE(Made(KIND_FACE).empty());
}

TEST_F(Helices, ScrewThreadCoreAndThread) {
  const std::string t = Run({"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "2", "5", ""});
  ExpectInOrder(t, {"\nSCREWTHREAD> Center point: ", "\nSCREWTHREAD> Height: ",
                    "\nSCREWTHREAD> Inner Radius of screw: ", "\nSCREWTHREAD> Threads width: ",
                    "\nSCREWTHREAD> Threads height: ", "\nSCREWTHREAD> Number of Revolutions: ",
                    "\nSCREWTHREAD> Finally, Number of Segments <16>: "});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 2u) << t;
  ExpectHelixMesh(Poly(0), 16);
  EXPECT_TRUE(Same(Poly(0)->points[2], InView(Vector3(), 1, 0, 10), 1e-9));
  const PolyObject* thread = Poly(1);
  ExpectHelixMesh(thread, 80);
  // Row i rises by (H + th) / R / n = 0.15 per row, its heights held within 0 .. H.
  struct Want {
    int row;
    double low, high;
  } wants[] = {{0, 0, 0}, {1, 0, 0.15}, {20, 1, 3}, {80, 10, 10}};
  for (const Want& w : wants) {
    const double a = kPi / 8 * w.row;
    const Vector3* r = thread->points + 4 * w.row;
    EXPECT_TRUE(Same(r[0], InView(Vector3(), std::cos(a), std::sin(a), w.low), 1e-9)) << w.row;
    EXPECT_TRUE(Same(r[1], InView(Vector3(), 1.5 * std::cos(a), 1.5 * std::sin(a), w.low), 1e-9));
    EXPECT_TRUE(Same(r[2], InView(Vector3(), 1.5 * std::cos(a), 1.5 * std::sin(a), w.high), 1e-9))
        << w.row;
  }
  // 16 segments and two and a half turns: 41 rows; 2 segments become 3.
  Fresh();
  Run({"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "1", "2.5", ""});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 2u);
  EXPECT_EQ(Poly(1)->segsN, 40);
  Fresh();
  Run({"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "1", "2", "2"});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 2u);
  EXPECT_EQ(Poly(0)->segsN, 3);
  EXPECT_EQ(Poly(1)->segsN, 6);
}

TEST_F(Helices, ScrewThreadRefusals) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
    size_t meshes;
  } cases[] = {
      {{"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "2.5", "5", ""},
       "\nThreads Height value is to large!",
       0},
      {{"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "2", "-1", "5", ""},
       "\nMust be greater than ZERO.",
       2},
      {{"SCREWTHREAD", "0,0,0", "0", "10", "1", "0.5", "1", "5", ""},
       "\nHeight must not be zero.",
       2},
      {{"SCREWTHREAD", "0,0,0", "10", "0", "1", "0.5", "1", "5", ""},
       "\nRadius must not be zero.",
       2},
      // 16 x 20 rows do not fit the mesh count; neither does a tiny fraction of a turn.
      {{"SCREWTHREAD", "0,0,0", "10", "1", "0.1", "0.1", "20", ""},
       "\nSegments x Revolutions must be from 1 to 200.",
       0},
      {{"SCREWTHREAD", "0,0,0", "10", "1", "0.1", "0.1", "0.01", ""},
       "\nSegments x Revolutions must be from 1 to 200.",
       0},
      {{"SCREWTHREAD", "0,0,0", "10", "1", "0.1", "0", "1e300", ""},
       "\nSegments x Revolutions must be from 1 to 200.",
       0},
      {{"SCREWTHREAD", "0,0,0", "10", "1", "0.1", "0.1", "1", "999"},
       "\nMust not be greater than 200.",
       0},
  };
  for (const Case& c : cases) {
    Fresh();
    const std::string t = Run(c.lines);
    EXPECT_EQ(CountText(t, c.message), 1) << c.message << "\n" << t;
    EXPECT_EQ(Made(KIND_POLYLINE).size(), c.meshes) << c.message << "\n" << t;
    if (c.meshes == 0 && c.lines.back() != "999") {
      EXPECT_EQ(t.find("*cancel*"), std::string::npos) << t;
    }
    for (ObjectNode* n : Made(KIND_POLYLINE)) {
      const PolyObject* p = static_cast<PolyObject*>(n->data);
      for (int i = 0; i < p->nPoints; ++i) EXPECT_TRUE(IsFiniteVector(p->points[i]));
    }
  }
}

TEST_F(Helices, SpringHelix) {
  const Vector3 s(1, 1, 0);
  std::string t = Run({"SPRING", "1,1,0", "2", "0.1", "1", "0", "1", "90"});
  ExpectInOrder(t, {"\nStart point for spring: ", "\nSPRING> Spring Diameter: ",
                    "\nSPRING> Wire Diameter: ", "\nSPRING> Vertical Dist between windings: ",
                    "\nSPRING> Horizontal Dist between windings: ", "\nSPRING> Revolutions: ",
                    "\nSPRING> Degree resolution: "});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  const PolyObject* p = Poly(0);
  EXPECT_EQ(p->kind, POLY_PIPE);
  EXPECT_EQ(p->flags, 0);
  EXPECT_TRUE(Same(p->pointA, Vector3(0.1, 0.1, 0)));
  EXPECT_TRUE(Same(p->pointB, Vector3()));
  EXPECT_EQ(p->segsN, 32);
  EXPECT_EQ(p->segsM, 8);
  EXPECT_EQ(p->steps, 8);
  const Vector3 want[5] = {InView(s, 2, 0, 0), InView(s, 0, 2, 0.25), InView(s, -2, 0, 0.5),
                           InView(s, 0, -2, 0.75), InView(s, 2, 0, 1)};
  ASSERT_EQ(p->nPoints, 5);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(Same(p->points[k], want[k], 1e-9)) << k;
  // The wire's band starts on the helix when the diameter was typed, at the point when picked.
  const Question* wire = WireQuestion();
  ASSERT_NE(wire, nullptr);
  EXPECT_EQ(wire->band, kBandCircle);
  EXPECT_TRUE(Same(wire->base, InView(s, 2, 0, 0), 1e-9));
  Fresh();
  Run({"SPRING", "1,1,0", "4,5,0", "4,6,0", "1", "0.5", "2", "30"});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  ASSERT_NE(WireQuestion(), nullptr);
  EXPECT_TRUE(Same(WireQuestion()->base, Vector3(4, 5, 0)));
  p = Poly(0);
  EXPECT_TRUE(Same(p->pointA, Vector3(1, 1, 0)));  // the wire: picked 1 from the diameter point
  ASSERT_EQ(p->nPoints, 25);
  // Two turns of growth 0.5: the radius ends at 5 + 1.
  EXPECT_TRUE(Same(p->points[24], InView(s, 6, 0, 2), 1e-9));
  // 0.7 turns in steps of 0.5 degrees are 504 steps, although 360 x 0.7 / 0.5 computes a
  // little less.
  Fresh();
  Run({"SPRING", "0,0,0", "1", "0.1", "1", "0", "0.7", "0.5"});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  EXPECT_EQ(Poly(0)->nPoints, 505);
}

TEST_F(Helices, SpringInTheTopViewGrowsAlongY) {
  Run({"TOP", "SPRING", "0,0,0", "1", "0.1", "3", "0", "1", "90"});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u);
  const Vector3 end = Poly(0)->points[4];
  EXPECT_NEAR(std::fabs(end.y), 3, 1e-9);
  EXPECT_NEAR(std::hypot(end.x, end.z), 1, 1e-9);
}

TEST_F(Helices, SpringRefusals) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"SPRING", "0,0,0", "0", "1", "0.1", "1", "0", "1", "90"}, "\nDiameter must not be zero."},
      {{"SPRING", "0,0,0", "1", "0", "0.1", "1", "0", "1", "90"}, "\nDiameter must not be zero."},
      {{"SPRING", "0,0,0", "1", "0.1", "0", "0", "1", "1", "90"},
       "\nWindings must not lie on top of each other."},
      {{"SPRING", "0,0,0", "1", "0.1", "1", "0", "-2", "1", "90"}, "\nMust be greater than ZERO."},
      {{"SPRING", "0,0,0", "1", "0.1", "1", "0", "1", "0", "90"}, "\nMust be greater than ZERO."},
      // Too many steps, and less than one.
      {{"SPRING", "0,0,0", "1", "0.1", "1", "0", "1", "0.0001", "90"},
       "\nRevolutions x 360 / resolution must be from 1 to 10000."},
      {{"SPRING", "0,0,0", "1", "0.1", "1", "0", "0.1", "90", "9"},
       "\nRevolutions x 360 / resolution must be from 1 to 10000."},
  };
  for (const Case& c : cases) {
    Fresh();
    const std::string t = Run(c.lines);
    EXPECT_EQ(CountText(t, c.message), 1) << c.message << "\n" << t;
    ASSERT_EQ(Made(KIND_POLYLINE).size(), 1u) << t;
    const PolyObject* p = Poly(0);
    EXPECT_GE(p->nPoints, 2);
    EXPECT_LE(p->nPoints, kMaxSpringSteps + 1);
    for (int i = 0; i < p->nPoints; ++i) EXPECT_TRUE(IsFiniteVector(p->points[i]));
  }
  // Huge revolutions leave no resolution that fits: every one is refused until cancelled.
  Fresh();
  const std::string t = Run({"SPRING", "0,0,0", "1", "0.1", "1", "0", "1e300", "360", "^C"});
  EXPECT_EQ(CountText(t, "\nRevolutions x 360 / resolution must be from 1 to 10000."), 1) << t;
  EXPECT_EQ(FirstLayer->firstObject, nullptr);
}

TEST_F(Helices, CancelBuildsNothing) {
  const std::vector<std::vector<std::string>> cancels = {
      {"STAIRCASE", "^C"},
      {"STAIRCASE", "0,0,0", "1", "1", "2", "^C"},
      {"SCREWTHREAD", "0,0,0", "10", "^C"},
      {"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "2", "5", "^C"},
      {"SPRING", "0,0,0", "1", "^C"},
      {"SPRING", "0,0,0", "1", "0.1", "1", "0", "1", "^C"},
  };
  for (const auto& lines : cancels) {
    Fresh();
    const std::string t = Run(lines);
    EXPECT_NE(t.find("*cancel*"), std::string::npos) << t;
    EXPECT_EQ(FirstLayer->firstObject, nullptr) << lines[0] << " " << lines.size();
  }
}

TEST_F(Helices, SavedShapesLoadAndSaveBackToTheSameBytes) {
  Run({"STAIRCASE", "1,2,3", "1", "0.5", "3", "150"});
  Run({"SCREWTHREAD", "0,0,0", "10", "1", "0.5", "0.05", "12.5", "16"});
  Run({"SPRING", "0,0,0", "2", "0.1", "1", "0.25", "3", "10"});
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 4u);
  ASSERT_EQ(Made(KIND_FACE).size(), 900u);
  EXPECT_EQ(Poly(2)->segsN, 200);
  std::string first, second;
  SaveLoadSave(&first, &second);
  ASSERT_EQ(Made(KIND_POLYLINE).size(), 4u);
  EXPECT_EQ(Poly(0)->segsN, 150);
  EXPECT_EQ(Poly(2)->segsN, 200);
  EXPECT_EQ(Poly(2)->nPoints, 201 * 4);
  EXPECT_EQ(second, first);
}
