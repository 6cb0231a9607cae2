// Pipes and walls in the scene file: cones with spheres or mitred joints, rotated boxes, and
// paths the ray tracer would refuse in that form.
#include "files/pov_pipe_wall.h"

#include <string>
#include <vector>

#include "files/pov_export.h"
#include "files/pov_polyline.h"
#include "files_fixture.h"
#include "ui/console.h"

namespace {

class PovPipeWall : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    PovWriteBicubicMesh = nullptr;  // the pipe and wall writers alone
  }
  void TearDown() override {
    PovWritePipe = PovWriteWall = nullptr;
    FilesTest::TearDown();
  }

  // The union written for a pipe (wall) over pts.
  static std::string Text(int kind, std::vector<Vector3> pts, Vector3 a, Vector3 b = {},
                          int flags = 0, int segsN = 0) {
    PolyObject p;
    p.kind = kind;
    p.flags = static_cast<uint8_t>(flags);
    p.pointA = a;
    p.pointB = b;
    p.segsN = segsN;
    p.steps = 4;
    ObjectNode* n = AddPolyNode(p, pts);
    PovIndentString = "\n";
    return CaptureExport([n] { PovWritePolyObject(n); });
  }
};

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

const std::vector<Vector3> kBend = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};

}  // namespace

// A three-point pipe with spheres and both sphered ends; the same with a mitred joint worked
// by hand (a right angle: the overshoot is twice the radius); no sphere at a radius of 0.
TEST_F(PovPipeWall, StraightPipeConesSpheresAndJoints) {
  EXPECT_EQ(Text(POLY_PIPE, kBend, {1, 2, 0}, {0, 3, 0}),
            "union { // Poly_Pipe"
            "\n    cone { <0, 0, 0>, 1, <4, 0, 0>, 1.5 }"
            "\n    sphere { <4, 0, 0>, 1.5 }"
            "\n    cone { <4, 0, 0>, 1.5, <4, 4, 0>, 2 }"
            "\n    sphere { <0, 0, 0>, 1 }"
            "\n    sphere { <4, 4, 0>, 2 }"
            "\n}");
  EXPECT_EQ(Text(POLY_PIPE, kBend, {1, 2, 0}, {1, 3, 0}),
            "union { // Poly_Pipe"
            "\n    cone { <0, 0, 0>, 1, <4, 0, 0>, 1.5 }"
            "\n    intersection {"
            "\n        cone { <4, 0, 0>, 1.5, <7, 0, 0>, 1.21429 }"
            "\n        cone { <4, 0, 0>, 1.5, <4, -3, 0>, 1.78571 }"
            "\n    }"
            "\n    cone { <4, 0, 0>, 1.5, <4, 4, 0>, 2 }"
            "\n}");
  const std::string noStart = Text(POLY_PIPE, kBend, {0, 2, 0}, {0, 1, 0});
  EXPECT_EQ(Occurrences(noStart, "sphere"), 1u) << noStart;  // the middle point only

  // Closed: the closing cone first, from the last point (r1) back to the first (r0), then a
  // joint at each of its ends.
  const std::string closed = Text(POLY_PIPE, kBend, {1, 2, 0}, {1, 0, 0}, POLY_CLOSED);
  EXPECT_EQ(closed.find("union { // Poly_Pipe\n    cone { <4, 4, 0>, 2, <0, 0, 0>, 1 }"), 0u)
      << closed;
  EXPECT_EQ(Occurrences(closed, "intersection"), 3u) << closed;
  EXPECT_EQ(Occurrences(closed, "    cone"), 3u + 6u) << closed;
}

// A spline path: one cone per resampled piece with a sphere or a joint between; a closed one
// runs its last piece from r1 back to r0.
TEST_F(PovPipeWall, SplinePipe) {
  const std::vector<Vector3> loop = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {-1, 2, 0}};
  const std::string spheres = Text(POLY_PIPE, loop, {1, 1, 0}, {0, 0, 0}, POLY_SPLINE, 8);
  EXPECT_EQ(Occurrences(spheres, "cone"), 8u);
  EXPECT_EQ(Occurrences(spheres, "sphere"), 7u) << spheres;  // between pieces, no end spheres
  const std::string sharp = Text(POLY_PIPE, loop, {1, 1, 0}, {1, 0, 0}, POLY_SPLINE, 8);
  EXPECT_EQ(Occurrences(sharp, "intersection"), 7u) << sharp;
  const std::string closed =
      Text(POLY_PIPE, loop, {1, 3, 0}, {0, 3, 0}, POLY_SPLINE | POLY_CLOSED, 8);
  EXPECT_EQ(Occurrences(closed, "cone"), 8u);
  const size_t last = closed.rfind("cone");
  EXPECT_NE(closed.find(", 3, <", last), std::string::npos) << closed.substr(last);
  EXPECT_NE(closed.find(">, 1 }", last), std::string::npos) << closed.substr(last);
  EXPECT_EQ(Occurrences(closed, "sphere"), 9u) << closed;  // 7 between, the close, the start
}

// Boxes standing on every piece, half the width past both ends, turned to the piece's
// direction in the horizontal plane.
TEST_F(PovPipeWall, WallBoxes) {
  EXPECT_EQ(Text(POLY_WALL, {{0, 0, 0}, {0, 3, 5}}, {2, 1, 0}),
            "union { // Poly_Wall"
            "\n    box { <-0.5, 0, -0.5>, <5.5, 2, 0.5>  rotate y*-90  translate <0, 0, 0> }"
            "\n}");
  const std::string back = Text(POLY_WALL, {{1, 2, 3}, {1, 0, -2}}, {2, 1, 0});
  EXPECT_NE(back.find("rotate y*-270  translate <1, 2, 3> }"), std::string::npos) << back;
  const std::string closed = Text(POLY_WALL, kBend, {2, 1, 0}, {}, POLY_CLOSED);
  EXPECT_EQ(Occurrences(closed, "box"), 3u);
  EXPECT_NE(closed.find("Wall\n    box { <-0.5, 0, -0.5>, <4.5, 2, 0.5>  rotate y*-180  "
                        "translate <4, 4, 0> }"),
            std::string::npos)
      << closed;
}

// Paths the ray tracer would refuse: nothing of length zero (also where "%g" makes two
// close points alike), no unbounded mitre at a hairpin, no non-finite number.
TEST_F(PovPipeWall, PathsTheRayTracerWouldRefuse) {
  const std::string repeated =
      Text(POLY_PIPE, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, {1, 1, 0}, {1, 0, 0});
  EXPECT_EQ(repeated, "union { // Poly_Pipe\n    cone { <0, 0, 0>, 1, <1, 0, 0>, 1 }\n}");
  const std::string close =
      Text(POLY_PIPE, {{1000.00001, 0, 0}, {1000.00002, 0, 0}}, {1, 1, 0}, {0, 3, 0});
  EXPECT_EQ(Occurrences(close, "cone"), 0u) << close;
  const std::string hairpin =
      Text(POLY_PIPE, {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}}, {1, 1, 0}, {1, 0, 0});
  EXPECT_EQ(Occurrences(hairpin, "intersection"), 0u) << hairpin;
  EXPECT_NE(hairpin.find("sphere { <5, 0, 0>, 1 }"), std::string::npos) << hairpin;
  const std::string thin = Text(POLY_PIPE, kBend, {0, 0, 0}, {1, 3, 0});
  EXPECT_EQ(thin, "union { // Poly_Pipe\n}");

  CmdTranscriptClear();
  const std::string nan = Text(POLY_PIPE, {{0, 0, 0}, {NAN, 0, 0}}, {1, 1, 0});
  EXPECT_EQ(nan, "union { // Poly_Pipe\n}");
  EXPECT_NE(CmdTranscript().find("not a number"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(Text(POLY_WALL, kBend, {2, INFINITY, 0}), "union { // Poly_Wall\n}");
  EXPECT_EQ(Text(POLY_WALL, kBend, {0, 1, 0}), "union { // Poly_Wall\n}");  // no height
}
