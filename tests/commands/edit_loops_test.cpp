// The editors of polyline objects driven with scripted answers: the keyword loops of plain
// polylines, pipes and walls, sweeps, meshes and boxes; their messages, refused values, point
// selection by window and pick, the refill of a mesh from its border, and that leaving a loop
// by cancel puts the object back.
#include "commands/edit_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command_script.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/records.h"
#include "model/transform.h"
#include "model/vector3.h"
#include "model/walks.h"
#include "ui/viewport.h"

namespace {

class EditLoops : public CommandScript {
 protected:
  // A node holding a copy of the record with the points.
  static ObjectNode* Add(PolyObject proto, const std::vector<Vector3>& pts) {
    proto.points = const_cast<Vector3*>(pts.data());
    proto.nPoints = int(pts.size());
    ObjectNode* n = PolyCloneToLayer(&proto);
    EXPECT_NE(n, nullptr);
    return n;
  }
  static PolyObject* Of(ObjectNode* n) { return static_cast<PolyObject*>(n->data); }
  static std::vector<Vector3> Points(ObjectNode* n) {
    return std::vector<Vector3>(Of(n)->points, Of(n)->points + Of(n)->nPoints);
  }
  int Edit(ObjectNode* n, std::vector<std::string> lines, std::string* t) {
    return Call(
        std::move(lines), [](void* p) { return EditPolyObject(static_cast<ObjectNode*>(p)); }, n,
        t);
  }
  static std::vector<PolyObject*> Polylines() {
    std::vector<PolyObject*> all;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
      if (n->kind == KIND_POLYLINE) all.insert(all.begin(), Of(n));
    return all;
  }
  // A point in the working view's plane: a along its first axis, b along its second.
  // A flat (m + 1) x (n + 1) grid in the view's plane, one unit apart.
  static std::vector<Vector3> Grid(int n, int m) {
    std::vector<Vector3> g;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= m; ++j) g.push_back(InViewPlane(j, i));
    return g;
  }
  static PolyObject Mesh(int n, int m) {
    PolyObject p;
    p.kind = POLY_MESH;
    p.segsN = n;
    p.segsM = m;
    p.steps = 8;
    return p;
  }
  static PolyObject Line(int kind = POLY_POLYLINE) {
    PolyObject p;
    p.kind = kind;
    p.steps = 8;
    p.segsN = p.segsM = 16;
    return p;
  }
};

size_t Count(const std::string& t, const std::string& part) {
  size_t n = 0;
  for (size_t at = t.find(part); at != std::string::npos; at = t.find(part, at + 1)) ++n;
  return n;
}

// Point by point: N and P wrap, M moves the current point (its coordinates shown), A inserts
// before it, D deletes it down to two points; the flags with their messages; E keeps it all.
TEST_F(EditLoops, PolylinePointsAndFlags) {
  ObjectNode* n = Add(Line(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  std::string t;
  const int r = Edit(n,
                     {"P", "M", "9,9,9", "N", "A", "5,5,5", "D", "D", "C", "O", "S", "F", "R", "0",
                      "R", "40", "E"},
                     &t);
  EXPECT_EQ(r, 1) << t;
  // P from the first goes to the last (2,0,0), moved to (9,9,9); N wraps to the first, before
  // which (5,5,5) is inserted and becomes current; the two D remove it and then (0,0,0).
  EXPECT_NE(t.find("\nPoint <2,0,0>: "), std::string::npos) << t;
  const std::vector<Vector3> got = Points(n);
  ASSERT_EQ(got.size(), 2u) << t;
  EXPECT_TRUE(Same(got[0], {1, 0, 0}) && Same(got[1], {9, 9, 9}));
  for (const char* m :
       {"\npolyline Closed", "\npolyline Opened", "\nB-Spline = ON", "\nFrame = ON"})
    EXPECT_NE(t.find(m), std::string::npos) << m;
  EXPECT_EQ(Of(n)->flags, POLY_SPLINE | POLY_FRAME);
  EXPECT_NE(t.find("\nSet New Resolution/Segments <8>: "), std::string::npos);
  EXPECT_NE(t.find("\nSet New Resolution/Segments <1>: "), std::string::npos);
  EXPECT_EQ(Of(n)->steps, 40);
  EXPECT_EQ(CrossMarkerShown, 0);

  // Three points: the first D goes through, the second is refused.
  ObjectNode* three = Add(Line(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(Edit(three, {"N", "N", "D", "D", "E"}, &t), 1);
  EXPECT_EQ(Count(t, "Sorry...Can't Delete point with only 2 votrex's"), 1u) << t;
  ASSERT_EQ(Of(three)->nPoints, 2);
  EXPECT_TRUE(Same(Of(three)->points[1], {1, 0, 0}));  // the last went, the index moved back
}

// Pipes and walls: PI and W with their defaults and back, the parameter questions, the
// clamped choices and counts, and the refusals on the wrong kind.
TEST_F(EditLoops, PipeAndWallParameters) {
  ObjectNode* n = Add(Line(POLY_WALL), {{0, 0, 0}, {1, 0, 0}});
  Of(n)->pointA = Vector3(4, 0.25, 0);
  std::string t;
  EXPECT_EQ(Edit(n, {"R1", "H",  "2.5", "WI", "0.5", "WR", "1",   "PI", "ST", "7",   "ED",
                     "5",  "TS", "1",   "TR", "0",   "R2", "0.3", "TN", "TS", "500", "H"},
                 &t),
            0);  // the script ran out: cancelled
  EXPECT_NE(t.find("\nPolyline not Pipened. Type \"PI\" to enable."), std::string::npos) << t;
  EXPECT_NE(t.find("\nSet Height of Wall <4>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nSet Width of Wall <0.25>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nSet Wall Resolution (Splined only) <16>: "), std::string::npos) << t;
  EXPECT_NE(t.find("PolyPIPE enabled"), std::string::npos) << t;
  EXPECT_NE(t.find("\nSet Sphered type (0=None, 1=Start, 2=End, 3=Both) <0>: "), std::string::npos);
  EXPECT_NE(t.find("\nSet Edge type (0=Spheres, 1=Sharpened) <0>: "), std::string::npos);
  EXPECT_NE(t.find("\nSet Pipe Segments <8>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nSet Pipe Segments <2>: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nMust not be greater than 200."), std::string::npos) << t;
  EXPECT_NE(t.find("\nThis option disabled for release 3"), std::string::npos) << t;
  EXPECT_NE(t.find("\nPolyline not a Wall. Type \"W\" to enable."), std::string::npos) << t;
  // Cancelled: the wall is back as it was.
  EXPECT_EQ(Of(n)->kind, POLY_WALL);
  EXPECT_TRUE(Same(Of(n)->pointA, {4, 0.25, 0}));

  EXPECT_EQ(
      Edit(n, {"WR", "1", "PI", "ST", "7", "ED", "5", "TS", "1", "TR", "0", "R2", "0.3", "E"}, &t),
      1);
  const PolyObject* p = Of(n);
  EXPECT_EQ(p->kind, POLY_PIPE);
  EXPECT_TRUE(Same(p->pointA, {0.1, 0.3, 0}));
  EXPECT_EQ(p->pointB.y, 3);
  EXPECT_EQ(p->pointB.x, 1);
  EXPECT_EQ(p->segsM, 2);
  EXPECT_EQ(p->segsN, 1);
  EXPECT_EQ(Edit(n, {"PI", "W", "E"}, &t), 1);
  EXPECT_NE(t.find("PolyPIPE disabled"), std::string::npos);
  EXPECT_NE(t.find("PolyWALL enabled"), std::string::npos);
  EXPECT_EQ(Of(n)->kind, POLY_WALL);
  EXPECT_TRUE(Same(Of(n)->pointA, {4, 0.25, 0}));
}

// B: refused at the ends, "N" goes back, otherwise two plain polylines of the points up to and
// from the current one, and the loop ends.
TEST_F(EditLoops, BreakIntoTwo) {
  ObjectNode* n = Add(Line(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  Of(n)->flags = POLY_CLOSED;
  std::string t;
  EXPECT_EQ(Edit(n, {"B", "P", "B", "N", "N", "N", "B", "N", "B", "Y"}, &t), 1) << t;
  EXPECT_EQ(Count(t, "\nCan't BREAK edge of polyline"), 2u) << t;
  EXPECT_EQ(Count(t, "\nSure you want to Seporate into 2 polylines? <Y,N> (Y): "), 2u);
  const std::vector<PolyObject*> all = Polylines();
  ASSERT_EQ(all.size(), 3u);
  const PolyObject* a = all[1];
  const PolyObject* b = all[2];
  ASSERT_EQ(a->nPoints, 3);
  ASSERT_EQ(b->nPoints, 3);
  EXPECT_TRUE(Same(a->points[0], {0, 0, 0}) && Same(a->points[2], {2, 0, 0}));
  EXPECT_TRUE(Same(b->points[0], {2, 0, 0}) && Same(b->points[2], {4, 0, 0}));
  for (const PolyObject* h : {a, b}) {
    EXPECT_EQ(h->kind, POLY_POLYLINE);
    EXPECT_EQ(h->flags, 0);
    EXPECT_EQ(h->steps, 8);
    EXPECT_EQ(h->segsN, 16);
    EXPECT_EQ(h->segsM, 16);
  }
  EXPECT_EQ(Of(n)->nPoints, 5);
}

// Sweeps: N runs through the profile, then pointB (not for a cone sweep), then pointA; M moves
// whichever is current; A and D refuse the axis points; counts, the angle, and back to a
// polyline.
TEST_F(EditLoops, SweepPointsAndParameters) {
  PolyObject cone = Line(POLY_CONE_SWEEP);
  cone.pointA = Vector3(0, 0, 5);
  cone.pointB = Vector3(7, 7, 7);
  ObjectNode* c = Add(cone, {{0, 0, 0}, {1, 0, 0}});
  std::string t;
  EXPECT_EQ(Edit(c, {"N", "N", "M", "0,0,6", "A", "D", "N", "P", "P", "E"}, &t), 1) << t;
  EXPECT_NE(t.find("\nSWEEP Edit <C,O,NS,MS,S,F,R,M,N,P,A,D,E>: "), std::string::npos);
  EXPECT_NE(t.find("\nPoint <0,0,5>: "), std::string::npos) << t;
  EXPECT_TRUE(Same(Of(c)->pointA, {0, 0, 6}));
  EXPECT_TRUE(Same(Of(c)->pointB, {7, 7, 7}));
  EXPECT_NE(t.find("Can't Insert Here"), std::string::npos);
  EXPECT_NE(t.find("Can't Delete this point"), std::string::npos);

  PolyObject rev = Line(POLY_REVOLUTION);
  rev.pointA = Vector3(0, 0, 0);
  rev.pointB = Vector3(0, 3, 0);
  rev.angle = 360;
  ObjectNode* r = Add(rev, {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}});
  EXPECT_EQ(Edit(r,
                 {"N", "N", "N", "M", "0,4,0", "N", "N", "D", "NS", "0", "MS", "300", "MS", "12",
                  "ANG", "370", "E"},
                 &t),
            1);
  EXPECT_NE(t.find("\nSWEEP Edit <C,O,NS,MS,S,F,R,M,N,P,A,D,ANG,E>: "), std::string::npos);
  EXPECT_NE(t.find("\nPoint <0,3,0>: "), std::string::npos) << t;  // after the profile: pointB
  EXPECT_TRUE(Same(Of(r)->pointB, {0, 4, 0}));
  ASSERT_EQ(Of(r)->nPoints, 2);  // D on the first profile point again (pointA was passed)
  EXPECT_TRUE(Same(Of(r)->points[0], {2, 1, 0}));
  EXPECT_EQ(Of(r)->segsN, 1);
  EXPECT_EQ(Of(r)->segsM, 12);
  EXPECT_NE(t.find("\nSet new Angle <360>: "), std::string::npos);
  EXPECT_NEAR(Of(r)->angle, 10, 1e-9);

  EXPECT_EQ(Edit(r, {"BP", "N", "BP", ""}, &t), 1);
  EXPECT_EQ(Count(t, "\nChange SWEEP back to Polyline? <Y,N> (Y): "), 2u);
  EXPECT_EQ(Of(r)->kind, POLY_POLYLINE);
}

// MESH Edit's settings: smoothing only over odd nets of at least 3 x 3, both closures not with
// smoothing, the smoothing settings refused without it.
TEST_F(EditLoops, MeshSmoothingAndClosure) {
  ObjectNode* odd = Add(Mesh(3, 3), Grid(3, 3));
  std::string t;
  EXPECT_EQ(Edit(odd, {"F", "U", "MC", "B", "NC", "U", "0", "V", "20", "FL", "0.5", "F", "E"}, &t),
            1);
  EXPECT_NE(t.find("\nBezier smoothing is not selected"), std::string::npos) << t;
  EXPECT_NE(t.find("\nM Closed"), std::string::npos);
  EXPECT_NE(t.find("\nBezier_Patch = ON"), std::string::npos);
  EXPECT_NE(t.find("\nSorry, M and N can't both be closed while smoothing is ON"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("\nSet U SIZE <8>: "), std::string::npos);
  EXPECT_NE(t.find("\nSet V SIZE <8>: "), std::string::npos);
  EXPECT_NE(t.find("\nSet Flatness value <0.02>: "), std::string::npos) << t;
  const PolyObject* p = Of(odd);
  EXPECT_EQ(p->flags, POLY_SPLINE | POLY_M_CLOSED | POLY_FRAME);
  EXPECT_EQ(p->steps, 1);
  EXPECT_EQ(p->angle, 20);
  EXPECT_EQ(p->pointA.x, 0.5);

  ObjectNode* even = Add(Mesh(4, 3), Grid(4, 3));
  ObjectNode* small = Add(Mesh(2, 3), Grid(2, 3));
  EXPECT_EQ(Edit(even, {"B", "E"}, &t), 1);
  EXPECT_NE(t.find("\nMesh size must be of ODD values...currently it's <4x3>"), std::string::npos);
  EXPECT_EQ(Of(even)->flags, 0);
  EXPECT_EQ(Edit(small, {"B", "E"}, &t), 1);
  EXPECT_NE(t.find("\nMesh size must be greater than 2x2 and of ODD values"), std::string::npos);
}

// U and V are bounded for the whole mesh: on 99 x 99 patches 1000 is refused either way (a
// redraw would take hours), a count the mesh can carry is taken.
TEST_F(EditLoops, MeshStepsAreBoundedForTheWholeMesh) {
  PolyObject proto = Mesh(199, 199);
  proto.flags = POLY_SPLINE;
  proto.angle = 8;
  ObjectNode* n = Add(proto, Grid(199, 199));
  std::string t;
  EXPECT_EQ(Edit(n, {"U", "1000", "V", "1000", "U", "5", "E"}, &t), 1);
  EXPECT_EQ(Count(t, "\nU x V SIZE times 9801 patches must not be greater than 4000000."), 2u)
      << t.substr(0, 2000);
  EXPECT_EQ(Of(n)->steps, 5);
  EXPECT_EQ(Of(n)->angle, 8);
}

// Selecting points: a window adds what it holds, a pick one point, REMOVING takes them out,
// D clears; a point answered at the prompt moves the selection with only the offset asked.
TEST_F(EditLoops, MeshSelectionAndMove) {
  ObjectNode* n = Add(Mesh(2, 2), Grid(2, 2));
  const std::vector<Vector3> before = Points(n);
  std::string t;
  const Vector3 shift = InViewPlane(0, 0) + Vector3(0.25, 0.5, 0.75);
  EXPECT_EQ(
      Edit(n,
           {"M", "W", TypedPoint(InViewPlane(-0.5, -0.5)), TypedPoint(InViewPlane(1.5, 1.5)), "SM",
            "P", TypedPoint(InViewPlane(1, 0)), "SM", "P", TypedPoint(InViewPlane(2, 2)),
            TypedPoint(InViewPlane(0, 0)), TypedPoint(shift), "E"},
           &t),
      1)
      << t;
  EXPECT_NE(t.find("\nNo Points selected...use keyword \"W\""), std::string::npos) << t;
  EXPECT_NE(t.find("\nWindow> Upper/Left corner <Cancel>: "), std::string::npos);
  EXPECT_NE(t.find("\nWindow> Lower/Right corner <Cancle>: "), std::string::npos);
  EXPECT_NE(t.find("\nNumber of Selected Points: 4 "), std::string::npos) << t;
  EXPECT_NE(t.find("\nSelection Mode now equals: REMOVING Points"), std::string::npos);
  EXPECT_NE(t.find("\nSelection Mode now equals: ADDING Points"), std::string::npos);
  EXPECT_EQ(Count(t, "\nSet offset Point: "), 1u);
  EXPECT_EQ(Count(t, "\nSet BASE Point: "), 0u);
  // The window held rows 0 and 1 of columns 0 and 1; the first pick removed column 1 of row 0,
  // the second added the far corner.
  const std::vector<Vector3> after = Points(n);
  const Vector3 d(0.25, 0.5, 0.75);
  const bool moved[9] = {true, false, false, true, true, false, false, false, true};
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(Same(after[i], moved[i] ? before[i] + d : before[i])) << i;
  EXPECT_EQ(PointSelFlags, nullptr);

  // D clears the selection; "C" cancels a window.
  EXPECT_EQ(Edit(n,
                 {"W", "C", "W", TypedPoint(InViewPlane(-9, -9)), TypedPoint(InViewPlane(9, 9)),
                  "D", "M", "E"},
                 &t),
            1);
  EXPECT_NE(t.find("*Cancle*"), std::string::npos);
  EXPECT_NE(t.find("\nNumber of Selected Points: 9 "), std::string::npos);
  EXPECT_NE(t.find("\nNo Points selected...use keyword \"W\""), std::string::npos);
}

// Answers picked with the mouse: a click near a mesh point's pixel selects it, and a click
// moves a polyline point to the place under the crosshair.
TEST_F(EditLoops, PickedAnswers) {
  ObjectNode* n = Add(Mesh(2, 2), Grid(2, 2));
  Vector3 target = Of(n)->points[5];
  WorldToScreen(&WorkView, &target);
  char click[48];
  snprintf(click, sizeof click, "click %d %d", int(std::lround(WorkView.screenX)) + 2,
           int(std::lround(WorkView.screenY)) - 1);
  std::string t;
  const std::vector<Vector3> before = Points(n);
  EXPECT_EQ(Edit(n, {"P", click, "M", "0,0,0", "1,2,3", "E"}, &t), 1) << t;
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(Same(Points(n)[i], i == 5 ? before[i] + Vector3(1, 2, 3) : before[i])) << i;

  ObjectNode* line = Add(Line(), {{0, 0, 0}, {1, 0, 0}});
  const int x = GetRectLeft(&WorkView) + 60, y = GetRectTop(&WorkView) + 50;
  snprintf(click, sizeof click, "click %d %d", x, y);
  EXPECT_EQ(Edit(line, {"N", "M", click, "E"}, &t), 1) << t;
  Viewport probe = WorkView;
  ScreenToWorld(&probe, x, y);
  EXPECT_TRUE(Same(Of(line)->points[1], probe.cursorWorld));
}

// S and R of the selection: a scale about the base and a turn in the view's plane.
TEST_F(EditLoops, BoxPointsScaledAndTurned) {
  PolyObject box;
  box.kind = POLY_PCUBE;
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i) corners.push_back(InViewPlane(i % 2 + 1, (i / 2) % 2 + 1));
  ObjectNode* n = Add(box, corners);
  std::string t;
  const std::string all[] = {"W", TypedPoint(InViewPlane(-9, -9)), TypedPoint(InViewPlane(9, 9))};
  EXPECT_EQ(Edit(n,
                 {all[0], all[1], all[2], "R", TypedPoint(InViewPlane(0, 0)),
                  TypedPoint(InViewPlane(0, 1)), "E"},
                 &t),
            1)
      << t;
  EXPECT_NE(t.find("\nPRIMPOLY Edit <E,M,S,R,W,P,D,SM>: "), std::string::npos);
  EXPECT_NE(t.find("\nSet BASE Point: "), std::string::npos);
  // A quarter turn either way about the origin keeps the distance and makes the point at (1,1)
  // go to (-1,1) or (1,-1).
  const Vector3 turned = Of(n)->points[0];
  EXPECT_TRUE(Same(turned, InViewPlane(-1, 1)) || Same(turned, InViewPlane(1, -1))) << t;
  const int mode = EditOp;
  EXPECT_EQ(Edit(n,
                 {all[0], all[1], all[2], "S", TypedPoint(InViewPlane(0, 0)),
                  TypedPoint(InViewPlane(2, 2)), "E"},
                 &t),
            1);
  EXPECT_EQ(EditOp, mode);
  EXPECT_TRUE(std::isfinite(Of(n)->points[0].x));
  EXPECT_FALSE(Same(Of(n)->points[0], turned));
}

// C: a flat bilinear mesh stays as it is; a mesh with its interior pulled out of shape gets the
// blend of its border back.
TEST_F(EditLoops, MeshRefillFromBorder) {
  ObjectNode* flat = Add(Mesh(3, 4), Grid(3, 4));
  const std::vector<Vector3> grid = Points(flat);
  std::string t;
  EXPECT_EQ(Edit(flat, {"C", "E"}, &t), 1);
  for (size_t i = 0; i < grid.size(); ++i) EXPECT_TRUE(Same(Points(flat)[i], grid[i])) << i;

  std::vector<Vector3> bent = grid;
  bent[1 * 5 + 2] = Vector3(40, -30, 20);
  bent[2 * 5 + 3] = Vector3(-5, 5, 5);
  // A border lifted bilinearly towards one corner: the interior follows it.
  const Vector3 lift(0, 0, 4);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j)
      if (i == 0 || i == 3 || j == 0 || j == 4)
        bent[i * 5 + j] = grid[i * 5 + j] + lift * (j / 4.0 * i / 3.0);
  ObjectNode* n = Add(Mesh(3, 4), bent);
  EXPECT_EQ(Edit(n, {"C", "E"}, &t), 1);
  const std::vector<Vector3> got = Points(n);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j) {
      const double s = j / 4.0, u = i / 3.0;
      EXPECT_TRUE(Same(got[i * 5 + j], grid[i * 5 + j] + lift * (s * u), 1e-9)) << i << "," << j;
    }
}

// Leaving a loop by cancel (Ctrl-C, or the script running out) puts back the points, flags and
// parameters the object had; E keeps them.
TEST_F(EditLoops, CancelRestoresTheObject) {
  struct Case {
    PolyObject proto;
    std::vector<Vector3> pts;
    std::vector<std::string> lines;
  } cases[] = {
      {Line(),
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       {"M", "5,5,5", "A", "6,6,6", "PI", "R1", "3", "C", "^C"}},
      {Line(POLY_EXTRUDE), {{0, 0, 0}, {1, 0, 0}}, {"P", "M", "1,2,3", "NS", "9", "D", "S"}},
      {Mesh(2, 2),
       Grid(2, 2),
       {"W", TypedPoint(InViewPlane(-9, -9)), TypedPoint(InViewPlane(9, 9)), "M",
        TypedPoint(InViewPlane(0, 0)), "1,1,1", "MC", "C", "^C"}},
  };
  for (Case& c : cases) {
    ObjectNode* n = Add(c.proto, c.pts);
    const PolyObject keep = *Of(n);
    std::string t;
    EXPECT_EQ(Edit(n, c.lines, &t), 0) << t;
    const PolyObject* p = Of(n);
    EXPECT_EQ(p->kind, keep.kind);
    EXPECT_EQ(p->flags, keep.flags);
    EXPECT_EQ(p->segsN, keep.segsN);
    EXPECT_TRUE(Same(p->pointA, keep.pointA));
    ASSERT_EQ(p->nPoints, int(c.pts.size())) << t;
    for (size_t i = 0; i < c.pts.size(); ++i) EXPECT_TRUE(Same(p->points[i], c.pts[i])) << i << t;
  }
}

// A record whose points do not fit its kind (as a damaged file may give) is not edited.
TEST_F(EditLoops, DamagedRecordsAreRefused) {
  PolyObject m = Mesh(3, 3);
  ObjectNode* short_mesh = Add(m, Grid(2, 3));
  ObjectNode* one = Add(Line(), {{0, 0, 0}});
  PolyObject box;
  box.kind = POLY_WEDGE;
  ObjectNode* thin = Add(box, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  for (ObjectNode* n : {short_mesh, one, thin}) {
    std::string t;
    EXPECT_EQ(Edit(n, {"C", "E"}, &t), 0);
    EXPECT_EQ(t, "\nObject damaged: it can't be edited.");
  }
  // A mesh a load keeps, with points beyond its grid, is edited: the loops stay in the grid.
  std::vector<Vector3> more = Grid(2, 2);
  more.push_back(InViewPlane(9, 9));
  ObjectNode* kept = Add(Mesh(2, 2), more);
  std::string t;
  Edit(kept, {"C", "E"}, &t);
  EXPECT_EQ(t.find("damaged"), std::string::npos) << t;
}

}  // namespace
