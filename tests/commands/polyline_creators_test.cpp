// The polyline creation commands driven through the real command loop: their prompts, typed
// and picked answers, keywords, rubber bands, refused counts, what they store, and that a
// saved drawing of every shape they make loads and saves back to the same bytes.
#include "commands/polyline_creators.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_script.h"
#include "files/work_file.h"
#include "model/layer.h"
#include "model/records.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/prompt.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

class PolylineCreators : public CommandScript {
 protected:
  // The polyline objects made, oldest first.
  static std::vector<PolyObject*> Made() { return PolylinesMade(); }
  static std::vector<Vector3> Points(const PolyObject* p) { return PolyPoints(p); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // Pixels of colour inside the working viewport.
  static int PixelsOf(int colour) {
    int n = 0;
    for (int y = GetRectTop(&WorkView) + 1; y < GetRectBottom(&WorkView); ++y)
      for (int x = GetRectLeft(&WorkView) + 1; x < GetRectRight(&WorkView); ++x)
        n += HeadlessPixel(x, y) == colour;
    return n;
  }
  void Fresh() {
    FreeAllLayers();
    NewLayerAtHead();
  }
};

// Every prompt in order in the transcript.
void ExpectPrompts(const std::string& t, const std::vector<const char*>& prompts) {
  size_t at = 0;
  for (const char* p : prompts) {
    at = t.find(p, at);
    ASSERT_NE(at, std::string::npos) << "missing " << p << " in\n" << t;
  }
}

}  // namespace

TEST_F(PolylineCreators, EachCommandStoresItsPoints) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<const char*> prompts;
    int kind, flags, segsN, segsM;
    std::vector<Vector3> pts;  // all, or the first, middle and last when `some`
    bool some;
  } cases[] = {
      {{"CIRCLE", "1,1,0", "2", "3"},
       {"\nCIRCLE> Set center point: ", "\nCIRCLE> Set Radius: ",
        "\nCENTER> Set Segment value <16>: "},
       POLY_POLYLINE,
       POLY_CLOSED,
       16,
       16,
       {{3, 1, 0},
        {1 + 2 * std::cos(2 * kPi / 3), 1 + 2 * std::sin(2 * kPi / 3), 0},
        {1 + 2 * std::cos(4 * kPi / 3), 1 + 2 * std::sin(4 * kPi / 3), 0}},
       false},
      // 270 to 90 sweeps 180 degrees through 0.
      {{"ARC", "0,0,0", "1", "270", "90", "4"},
       {"\nARC> Set center point: ", "\nARC> Set Radius: ", "\nARC> Set Start Angle <0>: ",
        "\nARC> Set End Angle <360>: ", "\nARC> Set Segment value <16>: "},
       POLY_POLYLINE,
       0,
       16,
       16,
       {{0, -1, 0},
        {std::sqrt(0.5), -std::sqrt(0.5), 0},
        {1, 0, 0},
        {std::sqrt(0.5), std::sqrt(0.5), 0},
        {0, 1, 0}},
       false},
      // Defaults: 0 to 360 in 16 segments, first and last coincide; 400 is taken as 0.
      {{"ARC", "0,0,0", "1", "400", "", ""},
       {},
       POLY_POLYLINE,
       0,
       16,
       16,
       {{1, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
       true},
      {{"PCUBE", "1,1,1", "2", "", ""},
       {"\nPCUBE> Lower left corner: ", "\nPCUBE> Y Length: ", "\nPCUBE> X Length <2>: ",
        "\nPCUBE> Z Length <2>: "},
       POLY_PCUBE,
       0,
       0,
       0,
       {{1, 1, 1}, {1, 3, 1}, {3, 3, 1}, {3, 1, 1}, {1, 1, 3}, {1, 3, 3}, {3, 3, 3}, {3, 1, 3}},
       false},
      // Typed negative lengths build on the other side of the corner.
      {{"PCUBE", "0,0,0", "-2", "-3", "1"},
       {},
       POLY_PCUBE,
       0,
       0,
       0,
       {{0, 0, 0}, {-3, 0, 1}, {-3, 0, 1}},
       true},
      // FRONT view: the tip goes along the view's depth, world -Z.
      {{"PYRAMID", "0,0,0", "4", "2", "3"},
       {"\nPYRAMID> Center point: ", "\nPYRAMID> Base Length: ", "\nPYRAMID> Base Width: ",
        "\nPYRAMID> Height of tip point: "},
       POLY_PYRAMID,
       0,
       0,
       0,
       {{-1, -2, 0}, {-1, 2, 0}, {1, 2, 0}, {1, -2, 0}, {0, 0, -3}},
       false},
      // A point answer gives its distance from the edge centre: E = 5.
      {{"WEDGE", "0,0,0", "2", "4", "3,4,0"},
       {"\nWEDGE> Center point of trianlge edge #1: ", "\nWEDGE> Height of Wedge: ",
        "\nWEDGE> Width of Wedge: ", "\nWEDGE> Extrusion Length of Wedge: "},
       POLY_WEDGE,
       0,
       0,
       0,
       {{-2, -1, 0}, {0, 1, 0}, {2, -1, 0}, {-2, -1, -5}, {0, 1, -5}, {2, -1, -5}},
       false},
      // N = M = 1: rows run from corner 1 to corner 4 and from corner 2 to corner 3.
      {{"MESH", "0,0,0", "0,4,0", "6,4,0", "6,0,0", "1", "1"},
       {"\nMESH> Define corner #1: ", "\nMESH> Define corner #2: ", "\nMESH> Define corner #3: ",
        "\nMESH> Define corner #4: ", "\nSet N Number <7>: ", "\nSet M Number <7>: "},
       POLY_MESH,
       0,
       1,
       1,
       {{0, 0, 0}, {6, 0, 0}, {0, 4, 0}, {6, 4, 0}},
       false},
      {{"MESH", "0,0,0", "0,4,0", "6,4,0", "6,0,0", "", "2"},
       {},
       POLY_MESH,
       0,
       7,
       2,
       {{0, 0, 0}, {6, 12.0 / 7, 0}, {6, 4, 0}},
       true},
  };
  for (const Case& c : cases) {
    Fresh();
    std::string t = Run(c.lines);
    ExpectPrompts(t, c.prompts);
    std::vector<PolyObject*> made = Made();
    ASSERT_EQ(made.size(), 1u) << c.lines[0] << "\n" << t;
    const PolyObject* p = made[0];
    EXPECT_EQ(p->kind, c.kind) << c.lines[0];
    EXPECT_EQ(p->flags, c.flags) << c.lines[0];
    EXPECT_EQ(p->segsN, c.segsN) << c.lines[0];
    EXPECT_EQ(p->segsM, c.segsM) << c.lines[0];
    EXPECT_TRUE(Same(p->pointA, Vector3()) && Same(p->pointB, Vector3()) && p->angle == 0);
    std::vector<Vector3> got = Points(p);
    if (c.kind == POLY_MESH) {
      EXPECT_EQ(got.size(), size_t(p->segsN + 1) * (p->segsM + 1));
    }
    if (c.some) {
      ASSERT_GE(got.size(), 3u);
      got = {got.front(), got[(got.size() - 1) / 2], got.back()};
      if (c.kind == POLY_PCUBE) got = {Points(p)[0], Points(p)[7], Points(p)[7]};
    }
    ASSERT_EQ(got.size(), c.pts.size()) << c.lines[0];
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Same(got[i], c.pts[i]))
          << c.lines[0] << " point " << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
  }
  // The default segment answer gives 16 points round the circle, 17 along the arc.
  Fresh();
  Run({"CIRCLE", "0,0,0", "1", ""});
  EXPECT_EQ(Made().at(0)->nPoints, 16);
  Fresh();
  Run({"ARC", "0,0,0", "1", "", "", ""});
  EXPECT_EQ(Made().at(0)->nPoints, 17);
}

TEST_F(PolylineCreators, PyramidInTheTopViewPointsAlongY) {
  Run({"TOP", "PYRAMID", "0,0,0", "2", "2", "3"});
  ASSERT_EQ(Made().size(), 1u);
  const Vector3 tip = Made()[0]->points[4];
  EXPECT_NEAR(std::fabs(tip.y), 3, 1e-9);
  EXPECT_NEAR(tip.x, 0, 1e-9);
  EXPECT_NEAR(tip.z, 0, 1e-9);
}

// Several polylines in one run: Close ends one and asks "From:" again; leaving the command
// stores the one in progress; the command always reports itself cancelled.
TEST_F(PolylineCreators, PolylineTranscriptCloseAndEnd) {
  std::string t = Run({"POLYLINE", "0,0,0", "1,0,0", "1,1,0", "C", "5,5,0", "6,5,0", "CIRCLE"});
  ExpectPrompts(t, {"\nPOLYLINE> From: ", "\nPOLYLINE> <Undo> to: ", "\nPOLYLINE> <Undo> to: ",
                    "\nPOLYLINE> <Undo,Close> to: ", "\nPolyline Closed ", "\nPOLYLINE> From: ",
                    "\nPOLYLINE> <Undo> to: ", "\nPOLYLINE> <Undo> to: ", "*cancel* ",
                    "\nCIRCLE> Set center point: "});
  std::vector<PolyObject*> made = Made();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->flags, POLY_CLOSED);
  EXPECT_EQ(made[0]->nPoints, 3);
  EXPECT_EQ(made[0]->steps, 8);
  EXPECT_EQ(made[1]->flags, 0);
  EXPECT_EQ(made[1]->nPoints, 2);
  // The band of each "to:" runs from the last point.
  for (const Question& q : asked)
    if (q.prompt == "\nPOLYLINE> <Undo,Close> to: ") {
      EXPECT_EQ(q.band, kBandLine);
      EXPECT_TRUE(Same(q.base, Vector3(1, 1, 0)));
    }
}

TEST_F(PolylineCreators, PolylineCloseNeedsThreePointsAndOnePointIsDropped) {
  // With two points "C" is no keyword: it is not taken, and the polyline stays open.
  std::string t = Run({"POLYLINE", "0,0,0", "1,0,0", "C", "CIRCLE"});
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_EQ(Made()[0]->flags, 0);
  EXPECT_EQ(Count(t, "Polyline Closed"), 0);
  Fresh();
  Run({"POLYLINE", "0,0,0", "CIRCLE"});
  EXPECT_TRUE(Made().empty());
}

// Undo right after "From:" asks "From:" again; later it takes back the last point, moves the
// band's base, and undoing down to one point leaves nothing drawn.
TEST_F(PolylineCreators, PolylineUndo) {
  const int layerColour = 4;  // a colour nothing else on the screen uses
  std::string t = Run({"POLYLINE", "0,0,0", "U", "5,5,0", "6,5,0", "7,7,0", "U", "CIRCLE"});
  EXPECT_EQ(Count(t, "\nPOLYLINE> From: "), 2);
  ASSERT_EQ(Made().size(), 1u);
  ASSERT_EQ(Made()[0]->nPoints, 2);
  EXPECT_TRUE(Same(Made()[0]->points[1], Vector3(6, 5, 0)));
  ASSERT_GE(asked.size(), 2u);
  const Question& after = asked[asked.size() - 2];  // the question after the undo
  EXPECT_EQ(after.prompt, "\nPOLYLINE> <Undo> to: ");
  EXPECT_TRUE(Same(after.base, Vector3(6, 5, 0)));

  Fresh();
  FirstLayer->colour = layerColour;
  RedrawViewport();
  EXPECT_EQ(PixelsOf(layerColour), 0);
  Run({"POLYLINE", "-3,-3,0", "3,3,0"});
  EXPECT_GT(PixelsOf(layerColour), 5);  // the first chord was drawn
  Fresh();
  FirstLayer->colour = layerColour;
  RedrawViewport();
  Run({"POLYLINE", "-3,-3,0", "3,3,0", "U"});
  EXPECT_EQ(PixelsOf(layerColour), 0);
  EXPECT_TRUE(Made().empty());
}

// A point may be picked with the mouse: the polyline gets the point under the crosshair.
TEST_F(PolylineCreators, PickedPoints) {
  const int x = GetRectLeft(&WorkView) + 60, y = GetRectTop(&WorkView) + 50;
  Viewport probe = WorkView;
  ScreenToWorld(&probe, x, y);
  char click[32];
  snprintf(click, sizeof click, "click %d %d", x, y);
  Run({"POLYLINE", "0,0,0", click, "CIRCLE"});
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_TRUE(Same(Made()[0]->points[1], probe.cursorWorld));
}

// Bad answers get a message and the same question again; nothing stored is not finite.
TEST_F(PolylineCreators, BadAnswersAreRefused) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
    int points;  // of the object finally stored
  } cases[] = {
      {{"CIRCLE", "0,0,0", "0", "2", "2", "3"}, "\nRadius must not be zero.", 3},
      {{"CIRCLE", "0,0,0", "1", "2", "3"}, "\nMust be greater than 2.", 3},
      {{"CIRCLE", "0,0,0", "1", "99999999", "3"}, "\nMust not be greater than 10000.", 3},
      {{"ARC", "0,0,0", "1", "", "", "2", "3"}, "\nMust be greater than 3.", 4},  // 3 is taken
      {{"ARC", "0,0,0", "1", "90", "90", "180", "3"},
       "\nEnd angle must differ from start angle.",
       4},
      {{"MESH", "0,0,0", "0,1,0", "1,1,0", "1,0,0", "0", "-3", "1", "1"},
       "\nMust be greater than ZERO.",
       4},
      {{"MESH", "0,0,0", "0,1,0", "1,1,0", "1,0,0", "1", "201", "1"},
       "\nMust not be greater than 200.",
       4},
      {{"PCUBE", "nan,0,0", "0,0,0", "1", "", ""}, "", 8},
      // The refused text stays on the input line to be mended.
      {{"PCUBE", "0,0,0", "1e999", "\b\b\b\b\b1", "", ""}, "\nInvalid number", 8},
      {{"CIRCLE", "0,inf,0", "\b\b\b\b\b\b\b0,0,0", "1", "3"}, "\nInvalid coordinates", 3},
  };
  for (const Case& c : cases) {
    Fresh();
    std::string t = Run(c.lines);
    EXPECT_NE(t.find(c.message), std::string::npos) << c.lines[0] << " " << c.lines[2] << "\n" << t;
    std::vector<PolyObject*> made = Made();
    ASSERT_EQ(made.size(), 1u) << c.lines[0] << " " << c.lines[2] << "\n" << t;
    EXPECT_EQ(made[0]->nPoints, c.points) << c.lines[0];
    for (const Vector3& v : Points(made[0])) EXPECT_TRUE(IsFiniteVector(v)) << c.lines[0];
  }
  // MESH counts are asked again after "0" and "-3": twice the message, then the grid.
  Fresh();
  std::string t = Run({"MESH", "0,0,0", "0,1,0", "1,1,0", "1,0,0", "0", "-3", "2", "3"});
  EXPECT_EQ(Count(t, "\nMust be greater than ZERO."), 2);
  EXPECT_EQ(Count(t, "\nSet N Number <7>: "), 3);
  ASSERT_EQ(Made().size(), 1u);
  EXPECT_EQ(Made()[0]->nPoints, 12);
}

TEST_F(PolylineCreators, RubberBandsFromTheirBases) {
  Run({"MESH", "0,0,0", "0,4,0", "6,4,0", "6,0,0", "1", "1"});
  struct Want {
    const char* prompt;
    int band;
    Vector3 base;
  } wants[] = {
      {"\nMESH> Define corner #2: ", kBandLine, {0, 0, 0}},
      {"\nMESH> Define corner #3: ", kBandLine, {0, 4, 0}},
      {"\nMESH> Define corner #4: ", kBandLine, {6, 4, 0}},
  };
  for (const Want& w : wants) {
    bool seen = false;
    for (const Question& q : asked)
      if (q.prompt == w.prompt) {
        seen = true;
        EXPECT_EQ(q.band, w.band) << w.prompt;
        EXPECT_TRUE(Same(q.base, w.base)) << w.prompt;
      }
    EXPECT_TRUE(seen) << w.prompt;
  }
  Fresh();
  Run({"CIRCLE", "2,2,0", "1", ""});
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked[2].band, kBandCircle);
  EXPECT_TRUE(Same(asked[2].base, Vector3(2, 2, 0)));
}

// A drawing with one object of every shape these commands make saves, loads and saves again
// to the same bytes.
TEST_F(PolylineCreators, SavedShapesLoadAndSaveBackToTheSameBytes) {
  Run({"POLYLINE", "0,0,0", "1,0.5,0", "1,1,0", "C", "2,2,0", "3,2.25,0", "CIRCLE"});
  Run({"CIRCLE", "0.125,0,0", "1.5", "5"});
  Run({"ARC", "0,0,0", "2", "10", "300", "7"});
  Run({"PCUBE", "1,1,1", "2", "3", "4"});
  Run({"PYRAMID", "0,0,0", "4", "2", "3"});
  Run({"WEDGE", "0,0,0", "2", "4", "5"});
  Run({"MESH", "0,0,0", "0,4,0", "6,4,0", "6,0,0", "200", "3"});
  ASSERT_EQ(Made().size(), 8u);
  const SavedTwice saved = SaveLoadSave();
  ASSERT_TRUE(saved.loaded);
  ASSERT_FALSE(saved.first.empty());
  ASSERT_EQ(Made().size(), 8u);
  EXPECT_EQ(Made()[7]->segsN, 200);
  EXPECT_EQ(Made()[7]->nPoints, 201 * 4);
  EXPECT_EQ(saved.second, saved.first);
}
