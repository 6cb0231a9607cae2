// The constructions from picked polylines driven through the real command loop: the fields the
// in-place conversions write, the picks they refuse, the Coons and ruled meshes, JOIN in its
// four orientations, PARRAY along a path, cancel at every question, and a saved drawing of
// their results loading and saving back to the same bytes.
#include "commands/constructions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "command_script.h"
#include "commands/face_commands.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/records.h"

namespace {

class Constructions : public CommandScript {
 protected:
  // A stored polyline of kind POLYLINE through pts.
  static PolyObject* Add(const std::vector<Vector3>& pts, int flags = 0, int kind = POLY_POLYLINE) {
    PolyObject p;
    p.kind = kind;
    p.flags = static_cast<uint8_t>(flags);
    p.steps = 8;
    p.segsN = p.segsM = 16;
    for (const Vector3& v : pts) PolyInsertPoint(&p, &v, p.nPoints);
    ObjectNode* n = PolyCloneToLayer(&p);
    free(p.points);
    return static_cast<PolyObject*>(n->data);
  }
  static std::vector<PolyObject*> Polys() { return PolylinesMade(); }
  static std::vector<Vector3> Points(const PolyObject* p) { return PolyPoints(p); }
  static void ExpectPoints(const PolyObject* p, const std::vector<Vector3>& want,
                           const std::string& what) {
    ASSERT_EQ(p->nPoints, static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_TRUE(Same(p->points[i], want[i], 1e-9))
          << what << " point " << i << ": " << p->points[i].x << "," << p->points[i].y << ","
          << p->points[i].z;
  }
  void Fresh() {
    FreeAllLayers();
    NewLayerAtHead();
  }
};

// The square the mesh tests build on: P00 (0,0), P10 (4,0), P11 (4,4), P01 (0,4).
const Vector3 P00(0, 0, 0), P10(4, 0, 0), P11(4, 4, 0), P01(0, 4, 0);

}  // namespace

TEST_F(Constructions, ConversionsWriteTheirFieldsAndKeepTheRest) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<const char*> prompts;
    int kind;
    Vector3 a, b;
    double angle;
    int segsN, segsM;
    int pickedKind = POLY_POLYLINE;
  } cases[] = {
      {{"EXTRUDE", "1,0,0", "0,0,0", "0,0,3"},
       {"EXTRUDE> Select polyline to convert: ", "\nEXTRUDE> Set point #1: ",
        "\nEXTRUDE> Set point #2: "},
       POLY_EXTRUDE,
       {0, 0, 0},
       {0, 0, 3},
       5,
       16,
       16},
      // A mesh is taken as well: it becomes an extrusion of its points.
      {{"EXTRUDE", "1,0,0", "1,1,1", "2,2,2"},
       {},
       POLY_EXTRUDE,
       {1, 1, 1},
       {2, 2, 2},
       5,
       16,
       16,
       POLY_MESH},
      {{"REVOLUTION", "1,0,0", "0,-1,0", "0,5,0"},
       {"REVOLUTION> Select polyline to convert: ", "\nREVOLUTION> Set point #1: ",
        "\nREVOLUTION> Set point #2: "},
       POLY_REVOLUTION,
       {0, -1, 0},
       {0, 5, 0},
       360,
       16,
       16},
      {{"CONE-SWEEP", "1,0,0", "1,1,5"},
       {"CONE-SWEEP> Select polyline to convert: ", "\nCONE-SWEEP> Set CONE point: "},
       POLY_CONE_SWEEP,
       {1, 1, 5},
       {7, 8, 9},
       5,
       16,
       16},
      {{"THICKEN", "1,0,0", "", "", ""},
       {"THICKEN> Select a polyline: ", "\nTHICKEN> Set starting Thickness value<1.0>: ",
        "\nTHICKEN> Set ending Thickness value<1>: ", "\nTHICKEN> Number of Segments <8>: "},
       POLY_PIPE,
       {1, 1, 0},
       {0, 0, 9},
       5,
       16,
       8},
      // The end thickness defaults to the start thickness.
      {{"THICKEN", "1,0,0", "0.5", "", "12"},
       {"\nTHICKEN> Set ending Thickness value<0.5>: "},
       POLY_PIPE,
       {0.5, 0.5, 0},
       {0, 0, 9},
       5,
       16,
       12},
      {{"THICKEN", "1,0,0", "0.5", "0.25", "3"},
       {},
       POLY_PIPE,
       {0.5, 0.25, 0},
       {0, 0, 9},
       5,
       16,
       3},
      {{"WALL", "1,0,0", "", ""},
       {"WALL> Select a polyline: ", "\nWALL> Set Height value of Wall <4>: ",
        "\nWALL> Set Width value of Wall <0.25>: "},
       POLY_WALL,
       {4, 0.25, 0},
       {7, 8, 9},
       5,
       16,
       8},
      {{"WALL", "1,0,0", "2", "0.5"}, {}, POLY_WALL, {2, 0.5, 0}, {7, 8, 9}, 5, 16, 8},
  };
  const std::vector<Vector3> pts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  for (const Case& c : cases) {
    Fresh();
    PolyObject* p = Add(pts, POLY_SPLINE | POLY_FRAME, c.pickedKind);
    if (c.pickedKind == POLY_MESH) p->segsN = 1, p->segsM = 1;
    p->pointA = Vector3(1, 2, 3);
    p->pointB = Vector3(7, 8, 9);
    p->angle = 5;
    const std::string t = Run(c.lines);
    ExpectInOrder(t, c.prompts);
    EXPECT_EQ(t.find("*cancel*"), std::string::npos) << t;
    ASSERT_EQ(Polys().size(), 1u);
    EXPECT_EQ(p->kind, c.kind) << c.lines[0];
    EXPECT_TRUE(Same(p->pointA, c.a)) << c.lines[0] << " " << p->pointA.x << "," << p->pointA.y;
    EXPECT_TRUE(Same(p->pointB, c.b)) << c.lines[0];
    EXPECT_EQ(p->angle, c.angle) << c.lines[0];
    EXPECT_EQ(p->segsN, c.segsN) << c.lines[0];
    EXPECT_EQ(p->segsM, c.segsM) << c.lines[0];
    EXPECT_EQ(p->flags, POLY_SPLINE | POLY_FRAME) << c.lines[0];
    EXPECT_EQ(p->steps, 8);
    ExpectPoints(p, pts, c.lines[0]);
  }
}

// Leaving any question cancels with the object as it was; a face and a zero side count are refused
// with their message and the question asked again.
TEST_F(Constructions, CancelAndRefusedPicks) {
  const std::vector<std::vector<std::string>> cancels = {
      {"EXTRUDE", "^C"},
      {"EXTRUDE", "1,0,0", "0,0,0", "^C"},
      {"REVOLUTION", "1,0,0", "^C"},
      {"CONE-SWEEP", "1,0,0", "^C"},
      {"THICKEN", "1,0,0", "2", "^C"},
      {"THICKEN", "1,0,0", "2", "3", "^C"},
      {"WALL", "1,0,0", "^C"},
      {"WALL", "1,0,0", "3", "^C"},
      {"JOIN", "1,0,0", "^C"},
      {"RULSURF", "1,0,0", "^C"},
      {"COONS", "^C"},
      {"PARRAY", "1,0,0", "^C"},
      {"PARRAY", "1,0,0", "1,0,0", "", "^C"},
  };
  for (const auto& lines : cancels) {
    Fresh();
    PolyObject* p = Add({{0, 0, 0}, {2, 0, 0}});
    const std::string t = Run(lines);
    EXPECT_NE(t.find("*cancel*"), std::string::npos) << lines[0] << "\n" << t;
    ASSERT_EQ(Polys().size(), 1u) << lines[0];
    EXPECT_EQ(p->kind, POLY_POLYLINE) << lines[0];
    EXPECT_TRUE(Same(p->pointA, Vector3()) && Same(p->pointB, Vector3())) << lines[0];
    EXPECT_EQ(p->segsM, 16) << lines[0];
  }

  Fresh();
  PolyObject* p = Add({{0, 0, 0}, {2, 0, 0}});
  const Vector3 face[4] = {{0, 4, 0}, {2, 4, 0}, {2, 6, 0}, {0, 6, 0}};
  ASSERT_NE(NewFaceObject(face), nullptr);
  std::string t = Run({"THICKEN", "1,4,0", "1,0,0", "", "", "0", "-1", "201", "6"});
  EXPECT_EQ(CountText(t, "THICKEN> Select a polyline: "), 2) << t;
  ExpectInOrder(t, {"Object NOT a polyline ", "\nMust be greater than ZERO.",
                    "\nMust be greater than ZERO.", "\nMust not be greater than 200."});
  EXPECT_EQ(p->kind, POLY_PIPE);
  EXPECT_EQ(p->segsM, 6);
  // Non-finite thicknesses are refused by the input line and mended there.
  Fresh();
  p = Add({{0, 0, 0}, {2, 0, 0}});
  t = Run({"THICKEN", "1,0,0", "1e999", "\b\b\b\b\b2", "-1e999", "\b\b\b\b\b\b3", ""});
  EXPECT_EQ(CountText(t, "\nInvalid number"), 2) << t;
  EXPECT_TRUE(Same(p->pointA, Vector3(2, 3, 0))) << t;
}

TEST_F(Constructions, JoinOrdersThePointsFromTheSharedEnd) {
  const Vector3 A(0, 0, 0), B(0, 4, 0), C(4, 4, 0), D(8, 4, 0), E(8, 0, 0);
  struct Case {
    std::vector<Vector3> one, two;
    std::vector<Vector3> joined;
  } cases[] = {
      {{A, B, C}, {C, D, E}, {A, B, C, D, E}},  // end of #1 at start of #2
      {{A, B, C}, {E, D, C}, {A, B, C, D, E}},  // ends meet
      {{C, B, A}, {C, D, E}, {A, B, C, D, E}},  // starts meet
      {{C, B, A}, {E, D, C}, {A, B, C, D, E}},  // start of #1 at end of #2
      {{A, B}, {A, E}, {B, A, E}},
  };
  for (const Case& c : cases) {
    Fresh();
    PolyObject* one = Add(c.one, POLY_CLOSED | POLY_SPLINE);
    PolyObject* two = Add(c.two);
    const Vector3 pickOne = (c.one[0] + c.one[1]) * 0.5;
    const Vector3 pickTwo = (c.two[c.two.size() - 1] + c.two[c.two.size() - 2]) * 0.5;
    char l1[64], l2[64];
    snprintf(l1, sizeof l1, "%g,%g,%g", pickOne.x, pickOne.y, pickOne.z);
    snprintf(l2, sizeof l2, "%g,%g,%g", pickTwo.x, pickTwo.y, pickTwo.z);
    const std::string t = Run({"JOIN", l1, l1, l2});
    ExpectInOrder(t, {"JOIN> Select polyline #1: ", "JOIN> Select polyline #2: ",
                      "\nMust select a different polyline ", "JOIN> Select polyline #2: "});
    const std::vector<PolyObject*> all = Polys();
    ASSERT_EQ(all.size(), 3u) << t;
    const PolyObject* j = all[2];
    ExpectPoints(j, c.joined, l1);
    EXPECT_EQ(j->kind, POLY_POLYLINE);
    EXPECT_EQ(j->flags, 0);
    EXPECT_EQ(j->steps, 8);
    EXPECT_EQ(j->segsN, 16);
    EXPECT_EQ(j->segsM, 16);
    EXPECT_EQ(one->nPoints, static_cast<int>(c.one.size()));  // the picked ones stay
    EXPECT_EQ(two->nPoints, static_cast<int>(c.two.size()));
  }
  // Ends that miss by more than the tolerance do not join; the command still succeeds.
  Fresh();
  Add({A, B});
  Add({Vector3(0, 4.00001, 0), C});
  const std::string t = Run({"JOIN", "0,2,0", "2,4.00001,0"});
  EXPECT_NE(t.find("\nPolylines must connect with each other"), std::string::npos) << t;
  EXPECT_EQ(t.find("*cancel*"), std::string::npos);
  EXPECT_EQ(Polys().size(), 2u);
}

TEST_F(Constructions, PointsEqualWithinTheTolerance) {
  EXPECT_EQ(PointsEqual({0, 0, 0}, {1e-6, -1e-6, 1e-6}), 1);
  EXPECT_EQ(PointsEqual({1, 2, 3}, {1, 2, 3 + 2e-6}), 0);
  EXPECT_EQ(PointsEqual({0, 0, 0}, {0, 0, NAN}), 0);
}

// The boundary of the square in any drawing direction gives its bilinear grid; a bent first
// edge bends row 0 and, blended, the rows after it.
TEST_F(Constructions, CoonsMeshOfFourEdges) {
  struct Case {
    bool rev1, rev2, rev3, rev4;
  } cases[] = {{false, false, false, false},
               {false, true, false, false},
               {true, false, true, false},
               {false, false, false, true},
               {true, true, true, true}};
  auto edge = [](Vector3 a, Vector3 b, bool rev) {
    return rev ? std::vector<Vector3>{b, (a + b) * 0.5, a} : std::vector<Vector3>{a, b};
  };
  for (const Case& c : cases) {
    Fresh();
    Add(edge(P00, P10, c.rev1));
    Add(edge(P10, P11, c.rev2));
    Add(edge(P01, P11, c.rev3));
    Add(edge(P00, P01, c.rev4));
    const std::string t = Run({"COONS", "1,0,0", "4,1,0", "1,4,0", "0,1,0", "2", "4"});
    ExpectInOrder(t, {"COONS> Select polyline #1: ", "COONS> Select polyline #2: ",
                      "COONS> Select polyline #3: ", "COONS> Select polyline #4: ",
                      "\nSet N Number <7>: ", "\nSet M Number <7>: ", "\n*Please Wait*"});
    ASSERT_EQ(Polys().size(), 5u) << t;
    const PolyObject* m = Polys()[4];
    EXPECT_EQ(m->kind, POLY_MESH);
    EXPECT_EQ(m->flags, 0);
    EXPECT_EQ(m->segsN, 2);
    EXPECT_EQ(m->segsM, 4);
    EXPECT_TRUE(Same(m->pointA, Vector3()) && Same(m->pointB, Vector3()) && m->angle == 0);
    std::vector<Vector3> grid;
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 4; ++j) grid.push_back(Vector3(4.0 * j / 4, 4.0 * i / 2, 0));
    ExpectPoints(m, grid,
                 "directions " + std::to_string(c.rev1) + std::to_string(c.rev2) +
                     std::to_string(c.rev3) + std::to_string(c.rev4));
  }
  Fresh();
  Add({P00, {2, 0, 1}, P10});
  Add({P10, P11});
  Add({P01, P11});
  Add({P00, P01});
  Run({"COONS", "1,0,0", "4,1,0", "1,4,0", "0,1,0", "2", "2"});
  ASSERT_EQ(Polys().size(), 5u);
  ExpectPoints(Polys()[4],
               {P00, {2, 0, 1}, P10, {0, 2, 0}, {2, 2, 0.5}, {4, 2, 0}, P01, {2, 4, 0}, P11},
               "bent");
}

// Each refused pick prints its message and asks the same question again; the boundary is then
// completed and its mesh built.
TEST_F(Constructions, CoonsRefusals) {
  const std::vector<Vector3> away = {{-3, -3, 0}, {-6, -3, 0}};
  struct Case {
    std::vector<Vector3> stray;
    int strayFlags;
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{{-3, 0, 0}, {-3, 3, 0}, {-6, 3, 0}},
       POLY_CLOSED,
       {"COONS", "-3,1,0", "1,0,0", "4,1,0", "1,4,0", "0,1,0", "1", "1"},
       "\nPolyline can't be closed "},
      {away,
       0,
       {"COONS", "1,0,0", "1,0,0", "4,1,0", "1,4,0", "0,1,0", "1", "1"},
       "\nPolylines can't be the same "},
      {away,
       0,
       {"COONS", "1,0,0", "-4,-3,0", "4,1,0", "1,4,0", "0,1,0", "1", "1"},
       "\nPLine #1 doesn't connect with PLine #2 "},
      // Touches the start of #2, not its free end.
      {{{4, 0, 0}, {8, -3, 0}},
       0,
       {"COONS", "1,0,0", "4,1,0", "6,-1.5,0", "1,4,0", "0,1,0", "1", "1"},
       "\nPLine #2 doesn't connect with PLine #3 "},
      {away,
       0,
       {"COONS", "1,0,0", "4,1,0", "1,4,0", "-4,-3,0", "0,1,0", "1", "1"},
       "\nPLine #3 doesn't connect with PLine #4 "},
      // Meets #3 but comes back elsewhere than at #1.
      {{{0, 4, 0}, {-4, -4, 0}},
       0,
       {"COONS", "1,0,0", "4,1,0", "1,4,0", "-2,0,0", "0,1,0", "1", "1"},
       "\nPLine #4 doesn't connect with PLine #1 "},
      {away,
       0,
       {"COONS", "1,0,0", "4,1,0", "1,4,0", "4,1,0", "0,1,0", "1", "1"},
       "\nPolylines can't be the same "},
  };
  for (const Case& c : cases) {
    Fresh();
    Add({P00, P10});
    Add({P10, P11});
    Add({P01, P11});
    Add({P00, P01});
    Add(c.stray, c.strayFlags);
    const std::string t = Run(c.lines);
    EXPECT_EQ(CountText(t, c.message), 1) << c.message << "\n" << t;
    ASSERT_EQ(Polys().size(), 6u) << c.message << "\n" << t;
    ExpectPoints(Polys()[5], {P00, P10, P01, P11}, c.message);
  }
}

TEST_F(Constructions, RuledSurfaceByArcLength) {
  struct Case {
    std::vector<Vector3> two;
    std::vector<Vector3> row1;
  } cases[] = {
      // Twice as long, three points: sampled at the same fractions of its own length.
      {{{0, 4, 0}, {6, 4, 0}, {8, 4, 0}}, {{0, 4, 0}, {4, 4, 0}, {8, 4, 0}}},
      // Drawn the other way: a bow-tie.
      {{{8, 4, 0}, {0, 4, 0}}, {{8, 4, 0}, {4, 4, 0}, {0, 4, 0}}},
      // A hundred thousand times shorter: still finite, all at its points.
      {{{0, 4, 0}, {4e-5, 4, 0}}, {{0, 4, 0}, {2e-5, 4, 0}, {4e-5, 4, 0}}},
  };
  for (const Case& c : cases) {
    Fresh();
    Add({{0, 0, 0}, {4, 0, 0}});
    Add(c.two);
    const std::string t = Run({"RULSURF", "1,0,0", "1,0,0", "0,4,0", "1", "2"});
    ExpectInOrder(t, {"RULSURF> Select polyline #1: ", "RULSURF> Select polyline #2: ",
                      "\nPolylines can't be the same ",
                      "RULSURF> Select polyline #2: ", "\nSet N Number <7>: ", "\n*Please Wait*"});
    ASSERT_EQ(Polys().size(), 3u) << t;
    const PolyObject* m = Polys()[2];
    EXPECT_EQ(m->kind, POLY_MESH);
    EXPECT_EQ(m->segsN, 1);
    EXPECT_EQ(m->segsM, 2);
    std::vector<Vector3> want = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    want.insert(want.end(), c.row1.begin(), c.row1.end());
    ExpectPoints(m, want, "rulsurf");
  }
}

// Four copies of a small polyline along a straight path of length 10.
TEST_F(Constructions, PathArrayCopiesAlongThePath) {
  Add({{0, -5, 0}, {10, -5, 0}});
  Add({{0, 5, 0}, {1, 5, 0}});
  const std::string t = Run({"PARRAY", "5,-5,0", "0.5,5,0", "", "4"});
  ExpectInOrder(t, {"PARRAY> Select polyline: ", "\nPARRAY> Select Objects",
                    "\nPARRAY> Set Number of Copies: "});
  EXPECT_EQ(t.find("*cancel*"), std::string::npos) << t;
  const std::vector<PolyObject*> all = Polys();
  ASSERT_EQ(all.size(), 6u) << t;
  std::vector<double> starts;
  for (size_t i = 2; i < all.size(); ++i) starts.push_back(all[i]->points[0].x);
  std::sort(starts.begin(), starts.end());
  const std::vector<double> want = {2.5, 5, 7.5, 10};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(starts[i], want[i], 1e-9);
  for (size_t i = 2; i < all.size(); ++i) EXPECT_NEAR(all[i]->points[0].y, 5, 1e-9);
  // A zero count makes no copies; a huge one is refused and asked again.
  Fresh();
  Add({{0, -5, 0}, {10, -5, 0}});
  Add({{0, 5, 0}, {1, 5, 0}});
  const std::string t2 = Run({"PARRAY", "5,-5,0", "0.5,5,0", "", "1e12", "0"});
  EXPECT_NE(t2.find("\nNumber of Copies must not be greater than"), std::string::npos) << t2;
  EXPECT_EQ(Polys().size(), 2u);
}

// A drawing with every object these commands build saves, loads and saves again to the same
// bytes, with mesh counts above 127 kept.
TEST_F(Constructions, SavedResultsLoadAndSaveBackToTheSameBytes) {
  Add({{0, 0, 0}, {4, 0, 0}});
  Add({{0, 4, 0}, {6, 4, 0}, {8, 4, 0}});
  Run({"RULSURF", "1,0,0", "1,4,0", "150", "3"});
  Add({{-8, 0, 0}, {-8, 2, 0}});
  Run({"EXTRUDE", "-8,1,0", "0,0,0", "0,0,2"});
  Add({{-10, 0, 0}, {-10, 2, 0}});
  Run({"REVOLUTION", "-10,1,0", "0,0,0", "0,1,0"});
  Add({{-12, 0, 0}, {-12, 2, 0}});
  Run({"CONE-SWEEP", "-12,1,0", "1,1,1"});
  Add({{-14, 0, 0}, {-14, 2, 0}});
  Run({"THICKEN", "-14,1,0", "0.5", "0.25", "130"});
  Add({{-16, 0, 0}, {-16, 2, 0}});
  Run({"WALL", "-16,1,0", "", ""});
  Add({{0, -4, 0}, {2, -4, 0}});
  Add({{2, -4, 0}, {2, -6, 0}});
  Run({"JOIN", "1,-4,0", "2,-5,0"});
  ASSERT_EQ(Polys().size(), 11u);
  std::string first, second;
  SaveLoadSave(&first, &second);
  ASSERT_EQ(Polys().size(), 11u);
  EXPECT_EQ(Polys()[2]->segsN, 150);
  EXPECT_EQ(Polys()[2]->nPoints, 151 * 4);
  EXPECT_EQ(second, first);
}
