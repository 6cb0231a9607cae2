// The Bezier mesh shapes: the control nets they store (checked in the working view's axes
// against points worked out by hand from the unit tables), their questions, refused answers,
// the chooser dialog and its missing file, and a saved drawing of all five reloading to the
// same bytes.
#include "commands/bezier_creators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command_script.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/vector3.h"
#include "ui/config.h"
#include "ui/dialog.h"
#include "ui/prompt.h"

namespace {

class BezierCreators : public CommandScript {
 protected:
  static std::vector<PolyObject*> Made() {
    std::vector<PolyObject*> all;
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
      if (n->kind == KIND_POLYLINE) all.insert(all.begin(), static_cast<PolyObject*>(n->data));
    return all;
  }
  // Point (row, column) of p relative to centre, in the working view's axes.
  static Vector3 InView(const PolyObject* p, int row, int column, const Vector3& centre) {
    Vector3 r1, r2, r3;
    GetViewAxisRows(&r1, &r2, &r3);
    const Vector3 d = p->points[row * (p->segsM + 1) + column] - centre;
    return Vector3(VectorDot(d, r1), VectorDot(d, r2), VectorDot(d, r3));
  }
  int Shape(int (*fn)(), std::vector<std::string> lines, std::string* t) {
    return Call(
        std::move(lines), [](void* f) { return reinterpret_cast<int (*)()>(f)(); },
        reinterpret_cast<void*>(fn), t, 208);
  }
  // "cell C R" on the picture box of shape id in bezier.dlg.
  static std::string ShapeCell(int id) {
    Dialog d;
    EXPECT_EQ(LoadSupportDialog(&d, "bezier.dlg"), 1);
    std::string cell;
    for (int i = 0; i < d.shapeCount; ++i)
      if (d.shapes[i].id == id)
        cell = "cell " + std::to_string(d.shapes[i].col) + " " + std::to_string(d.shapes[i].row);
    CloseDialog(&d);
    return cell;
  }
};

const double kR0 = std::sqrt(1.3025);  // length of a corner point of the ring of eight

// The record fields every shape shares, and the counts of each.
TEST_F(BezierCreators, RecordsOfEveryShape) {
  struct Case {
    int (*fn)();
    std::vector<std::string> lines;
    int segsN, segsM, flags;
  } cases[] = {
      {Com_BSphere, {"0,0,0", "2"}, 7, 5, 0x42},
      {Com_BDish, {"0,0,0", "2"}, 7, 3, 0x42},
      {Com_BTorus, {"0,0,0", "3", "1"}, 9, 7, 0x82},
      {Com_BCylinder, {"0,0,0", "6", "2", "2"}, 3, 5, 0x42},
      {Com_BCylinder2, {"0,0,0", "6", "2", "3"}, 7, 7, 0x42},
  };
  for (const Case& c : cases) {
    FreeAllLayers();
    NewLayerAtHead();
    std::string t;
    ASSERT_EQ(Shape(c.fn, c.lines, &t), 1) << t;
    ASSERT_EQ(Made().size(), 1u) << t;
    const PolyObject* p = Made()[0];
    EXPECT_EQ(p->kind, POLY_MESH);
    EXPECT_EQ(p->segsN, c.segsN) << t;
    EXPECT_EQ(p->segsM, c.segsM) << t;
    EXPECT_EQ(p->nPoints, (c.segsN + 1) * (c.segsM + 1));
    EXPECT_EQ(p->flags, c.flags);
    EXPECT_TRUE(Same(p->pointA, Vector3(0.01, 0, 0)) && Same(p->pointB, Vector3()));
    EXPECT_EQ(p->steps, 8);
    EXPECT_EQ(p->angle, 8.0);
  }
}

// The sphere of radius 2: row 0 runs from the top pole to the bottom one; its column 2 point
// lies in the direction of the ring's first point. In TOP the axis runs along world Y.
TEST_F(BezierCreators, SphereNet) {
  Run({"TOP"});
  std::string t;
  ASSERT_EQ(Shape(Com_BSphere, {"1,2,3", "2"}, &t), 1) << t;
  EXPECT_NE(t.find("\nB_SPHERE> Center point: "), std::string::npos) << t;
  EXPECT_NE(t.find("\nB_SPHERE> Set Radius: "), std::string::npos) << t;
  const Vector3 c(1, 2, 3);
  const PolyObject* p = Made()[0];
  EXPECT_TRUE(Same(InView(p, 0, 0, c), Vector3(0, 0, 2)));
  EXPECT_TRUE(Same(InView(p, 0, 5, c), Vector3(0, 0, -2)));
  EXPECT_TRUE(Same(InView(p, 0, 2, c), Vector3(-2, -1.1, 1.1)));
  // Row 3 is the ring point (0.55, 1.0); column 1 the profile point (0.55, 1.0).
  const double u = 0.55 * std::sqrt(0.55 * 0.55 + 1) * 2;
  const double a = std::atan2(1.0, 0.55);
  EXPECT_TRUE(Same(InView(p, 3, 1, c), Vector3(u * std::cos(a), u * std::sin(a), 2)));
  const Vector3 pole = p->points[0] - c;
  EXPECT_TRUE(std::fabs(std::fabs(pole.y) - 2) < 1e-9 && std::fabs(pole.x) < 1e-9 &&
              std::fabs(pole.z) < 1e-9);
  // A picked radius is the distance of the picked point from the centre.
  ASSERT_EQ(Shape(Com_BSphere, {"0,0,0", TypedPoint(InViewPlane(3, 4))}, &t), 1) << t;
  EXPECT_TRUE(Same(InView(Made()[1], 0, 0, Vector3()), Vector3(0, 0, 5)));
  // The dish: the rim at the height of the centre, the bottom at -R.
  ASSERT_EQ(Shape(Com_BDish, {"0,0,0", "4"}, &t), 1) << t;
  const PolyObject* d = Made()[2];
  EXPECT_TRUE(Same(InView(d, 0, 0, Vector3()), Vector3(-4, -2.2, 0)));
  EXPECT_TRUE(Same(InView(d, 5, 3, Vector3()), Vector3(0, 0, -4)));
}

// The torus: first and last rows coincide; a typed inner radius measures the donut from the
// centre line along the view's first axis, a picked one from the picked point.
TEST_F(BezierCreators, TorusNetAndItsDonutBase) {
  std::string t;
  ASSERT_EQ(Shape(Com_BTorus, {"0,0,0", "3", "1"}, &t), 1) << t;
  const PolyObject* p = Made()[0];
  ASSERT_EQ(p->nPoints, 80);
  for (int j = 0; j < 8; ++j) EXPECT_TRUE(Same(p->points[j], p->points[72 + j])) << j;
  // Row 1 (-1, 0.55) with column 0 (-1, -0.55): u = (3 - 1) r, h = -0.55.
  EXPECT_TRUE(Same(InView(p, 1, 0, Vector3()), Vector3(-2, 1.1, -0.55)));
  // Row 0 (-1, 0) with column 4 (1, 0.55): u = 4, h = 0.55.
  EXPECT_TRUE(Same(InView(p, 0, 4, Vector3()), Vector3(-4, 0, 0.55)));
  Vector3 r1, r2, r3;
  GetViewAxisRows(&r1, &r2, &r3);
  const auto& q = Asked();
  auto baseOf = [&](const char* prompt) {
    for (const AskedQuestion& a : q)
      if (a.prompt == prompt) return a.base;
    ADD_FAILURE() << prompt;
    return Vector3();
  };
  EXPECT_TRUE(Same(baseOf("\nB_TORUS> Set Radius of donut: "), r1 * 3));
  ASSERT_EQ(Shape(Com_BTorus, {"1,1,1", "1,4,1", "0.5"}, &t), 1) << t;
  EXPECT_TRUE(Same(baseOf("\nB_TORUS> Set Radius of donut: "), Vector3(1, 4, 1)));
}

// The cylinders: the patch count clamped into 1..4, the rows of the square and the round net,
// the column heights from 0 to H.
TEST_F(BezierCreators, CylinderPatchesAndNets) {
  struct Case {
    const char* answer;
    int columns;
  } cases[] = {{"7", 10}, {"0", 4}, {"2", 6}, {"3", 8}, {"-5", 4}, {"99999999999", 10}};
  for (const Case& c : cases) {
    FreeAllLayers();
    NewLayerAtHead();
    std::string t;
    ASSERT_EQ(Shape(Com_BCylinder, {"0,0,0", "6", "2", c.answer}, &t), 1) << t;
    EXPECT_EQ(Made()[0]->segsM + 1, c.columns) << c.answer;
  }
  FreeAllLayers();
  NewLayerAtHead();
  std::string t;
  ASSERT_EQ(Shape(Com_BCylinder, {"0,0,0", "6", "2", "1"}, &t), 1) << t;
  EXPECT_NE(t.find("\nB_CYLINDER> Number of Patchs for M direction <1, 2, 3 or 4>?: "),
            std::string::npos);
  const PolyObject* p = Made()[0];
  EXPECT_TRUE(Same(InView(p, 1, 2, Vector3()), Vector3(-3, 3, 4)));
  EXPECT_TRUE(Same(InView(p, 3, 3, Vector3()), Vector3(3, -3, 6)));
  ASSERT_EQ(Shape(Com_BCylinder2, {"0,0,0", "6", "2", "1"}, &t), 1) << t;
  EXPECT_NE(t.find("\nB_CYLINDER2> Height of Cylinder: "), std::string::npos);
  p = Made()[1];
  EXPECT_EQ(p->nPoints, 32);
  EXPECT_TRUE(Same(InView(p, 2, 1, Vector3()), Vector3(-1.1, 2, 2)));
  EXPECT_TRUE(Same(InView(p, 7, 0, Vector3()), Vector3(-1.1, -2, 0)));
}

// Refused answers: a zero radius or height asks again, a point at the patch question asks
// again, an empty patch answer ends with nothing added, sizes whose net is not finite are
// refused.
TEST_F(BezierCreators, BadAnswers) {
  std::string t;
  ASSERT_EQ(Shape(Com_BSphere, {"0,0,0", "0", "1"}, &t), 1);
  EXPECT_NE(t.find("\nRadius must not be zero."), std::string::npos) << t;
  ASSERT_EQ(Shape(Com_BCylinder, {"0,0,0", "0", "2", "0", "3", "1,1,1", "2"}, &t), 1);
  EXPECT_NE(t.find("\nHeight must not be zero."), std::string::npos) << t;
  EXPECT_NE(t.find("\nRadius must not be zero."), std::string::npos) << t;
  EXPECT_EQ(Made().back()->segsM, 5);
  ASSERT_EQ(Made().size(), 2u);
  EXPECT_EQ(Shape(Com_BCylinder, {"0,0,0", "6", "2", ""}, &t), 0);
  EXPECT_EQ(Shape(Com_BTorus, {"0,0,0", "1e308", "1e308"}, &t), 0);
  EXPECT_NE(t.find("\nSize out of range."), std::string::npos) << t;
  EXPECT_EQ(Shape(Com_BCylinder2, {"0,0,0", "1e308", "1e308", "2"}, &t), 0);
  // Finite, but too far out for the scene file's patches.
  for (const char* radius : {"1e250", "2e15"}) {
    EXPECT_EQ(Shape(Com_BSphere, {"0,0,0", radius}, &t), 0) << radius;
    EXPECT_NE(t.find("\nSize out of range."), std::string::npos) << t;
  }
  EXPECT_EQ(Made().size(), 2u);
  for (const PolyObject* p : Made())
    for (int i = 0; i < p->nPoints; ++i)
      EXPECT_TRUE(std::isfinite(p->points[i].x + p->points[i].y + p->points[i].z));
}

// BEZIER through its dialog: each picture box starts its shape, Cancel ends with nothing, and
// a missing dialog file says so in its own words.
TEST_F(BezierCreators, ChooserDialog) {
  std::string t = Run({"BEZIER", ShapeCell(3), "0,0,0", "2", "1"});
  EXPECT_NE(t.find("\nB_TORUS> Center point: "), std::string::npos) << t;
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_EQ(Made()[0]->nPoints, 80);
  t = Run({"BEZIER", ShapeCell(5), "0,0,0", "2", "1", "4"});
  EXPECT_NE(t.find("\nB_CYLINDER2> Center point: "), std::string::npos) << t;
  ASSERT_EQ(Made().size(), 2u);
  Dialog d;
  ASSERT_EQ(LoadSupportDialog(&d, "bezier.dlg"), 1);
  std::string cancel;
  for (int i = 0; i < d.buttonCount; ++i)
    if (d.buttons[i].id == -1)
      cancel = "cell " + std::to_string(d.buttons[i].col) + " " + std::to_string(d.buttons[i].row);
  CloseDialog(&d);
  ASSERT_FALSE(cancel.empty());
  Run({"BEZIER", cancel});
  EXPECT_EQ(Made().size(), 2u);

  char saved[kDirSize];
  snprintf(saved, sizeof saved, "%s", SupportDir);
  snprintf(SupportDir, sizeof SupportDir, "/nonexistent-support");
  std::string text;
  const int r = Call(
      {}, [](void*) { return Com_Bezier(); }, nullptr, &text, 208);
  snprintf(SupportDir, sizeof SupportDir, "%s", saved);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(text, "Can't find bezier.dlg, or Out of Memory.");
  EXPECT_EQ(Made().size(), 2u);
}

// A drawing of all five shapes saves, loads and saves again to the same bytes.
TEST_F(BezierCreators, SavedShapesLoadAndSaveBackToTheSameBytes) {
  std::string t;
  Shape(Com_BSphere, {"0.5,0,0", "2"}, &t);
  Shape(Com_BDish, {"0,1,0", "1.25"}, &t);
  Shape(Com_BTorus, {"0,0,2", "3", "0.75"}, &t);
  Shape(Com_BCylinder, {"1,1,1", "5", "1.5", "4"}, &t);
  Shape(Com_BCylinder2, {"-1,0,0", "2", "1", "2"}, &t);
  ASSERT_EQ(Made().size(), 5u);
  const SavedTwice saved = SaveLoadSave();
  ASSERT_TRUE(saved.loaded);
  ASSERT_FALSE(saved.first.empty());
  ASSERT_EQ(Made().size(), 5u);
  EXPECT_EQ(Made()[2]->flags, 0x82);
  EXPECT_EQ(Made()[3]->nPoints, 4 * 10);
  EXPECT_EQ(saved.second, saved.first);
}

}  // namespace
