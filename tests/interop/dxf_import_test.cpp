// DXF files written by ezdxf (R12 with and without HEADER and TABLES, its fast R12 writer,
// R2000) and their CR LF, no-final-newline and lower-case variants, read back by the importer
// with the layer, face, triangle and polyline counts the drawing holds; and what other writers
// leave out or add.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/import.h"
#include "files/work_file.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "render_support.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"
#include "ui/console.h"

namespace {

struct Counts {
  int faces = 0, triangles = 0, polylines = 0;
  bool operator==(const Counts&) const = default;
};

Counts CountIn(const Layer* l) {
  Counts c;
  for (ObjectNode* n = l->firstObject; n; n = n->next) {
    if (n->kind == KIND_FACE) ++c.faces;
    if (n->kind == KIND_TRIANGLE) ++c.triangles;
    if (n->kind == KIND_POLYLINE) ++c.polylines;
  }
  return c;
}

Layer* Named(const char* name) {
  for (Layer* l = FirstLayer; l; l = l->next)
    if (SameString(l->name, name)) return l;
  return nullptr;
}

std::string Transformed(std::string s, const std::string& how) {
  if (how == "crlf") {
    std::string out;
    for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }
  if (how == "no final newline") {
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  if (how == "lower case")
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

class DxfInterop : public FilesTest {
 protected:
  void TearDown() override {
    StopAnswering();
    FilesTest::TearDown();
  }
  // Writes the fixtures into the work directory; false when ezdxf is missing.
  bool WriteFixtures() {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunIn(work, {"/usr/bin/python3", "-c", "import ezdxf"}) != 0)
      return false;
    EXPECT_EQ(RunIn(work, {"/usr/bin/python3",
                           QVB_SOURCE_DIR "/tests/files/data/write_dxf_fixtures.py", work}),
              0)
        << ReadFile(work + "/render.log");
    return true;
  }
};

bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

std::vector<PolyObject*> PolylinesOf(const Layer* l) {  // oldest first
  std::vector<PolyObject*> polys;
  for (ObjectNode* n = l->firstObject; n; n = n->next)
    if (n->kind == KIND_POLYLINE) polys.insert(polys.begin(), static_cast<PolyObject*>(n->data));
  return polys;
}

}  // namespace

TEST_F(DxfInterop, FilesWrittenByEzdxfImport) {
  if (!WriteFixtures()) GTEST_SKIP() << "ezdxf is not installed";

  const std::vector<std::string> all = {"Y", "Y", "Y"};
  // What each drawing holds: on "Walls" two faces, the polyface's quad, the block's face and
  // the polyface's triangle and the 3 x 5 mesh; on the hidden "Roof" one face. Without the
  // layer table everything stays on the layer that was current.
  struct Case {
    const char* file;
    const char* variant;
    std::vector<std::string> answers;
    int layers;
    Counts walls, roof, untitled;
  } cases[] = {
      {"r12", "", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r12", "crlf", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r12", "no final newline", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r12", "lower case", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r12", "", {"Y", "Y", "N"}, 5, {3, 1, 1}, {1, 0, 0}, {}},
      {"r12", "", {"N", "N", "Y"}, 1, {}, {}, {5, 1, 1}},
      {"r12_bare", "", {"Y"}, 1, {}, {}, {5, 1, 1}},
      {"r12_bare", "crlf", {"Y"}, 1, {}, {}, {5, 1, 1}},
      {"r2000", "", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r2000", "crlf", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r2000", "lower case", all, 5, {4, 1, 1}, {1, 0, 0}, {}},
      {"r12writer", "", {}, 1, {}, {}, {3, 1, 1}},
      {"r12writer", "no final newline", {}, 1, {}, {}, {3, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.variant);
    FreeAllLayers();
    NewLayerAtHead();
    std::string path = work + "/case.dxf";
    WriteFile(path, Transformed(ReadFile(work + "/" + c.file + ".dxf"), c.variant));
    ScriptAnswers(c.answers);
    RunningCommand = 106;
    CmdTranscriptClear();
    ASSERT_EQ(ImportDxf(path.c_str()), 1);
    RunningCommand = 0;
    StopAnswering();
    // Header variables that hold text are none of the reader's business: nothing is skipped.
    EXPECT_EQ(CmdTranscript().find("Skipped"), std::string::npos) << CmdTranscript();
    EXPECT_EQ(LayerCount(), c.layers);
    EXPECT_EQ(CountIn(Named("Untitled")), c.untitled);
    if (c.layers == 1) continue;
    ASSERT_TRUE(Named("Walls") && Named("Roof") && Named("0"));
    EXPECT_EQ(CountIn(Named("Walls")), c.walls);
    EXPECT_EQ(CountIn(Named("Roof")), c.roof);
    EXPECT_EQ(Named("Walls")->colour, 3);
    EXPECT_EQ(Named("Walls")->visible, 1);
    EXPECT_EQ(Named("Roof")->colour, 5);
    EXPECT_EQ(Named("Roof")->visible, 0);
  }
}

// A triangle without its fourth corner repeats its third. A spline-fit polyline keeps its
// frame, which the program's spline is drawn from, and leaves out the fitted points; any other
// polyline keeps every vertex. A mesh of 300 x 2 comes in as meshes of at most 201 rows (200
// cells, what a stored mesh holds) that share their edge row, and a work file stores and reloads them as they are.
TEST_F(DxfInterop, WhatOtherWritersLeaveOutOrAdd) {
  if (!WriteFixtures()) GTEST_SKIP() << "ezdxf is not installed";
  ScriptAnswers({"Y", "Y", "Y"});
  RunningCommand = 106;
  ASSERT_EQ(ImportDxf((work + "/peers.dxf").c_str()), 1);
  RunningCommand = 0;
  StopAnswering();
  Layer* tri = Named("Tri");
  Layer* terrain = Named("Terrain");
  ASSERT_TRUE(tri && terrain);
  EXPECT_EQ(CountIn(tri), (Counts{1, 0, 2}));
  ObjectNode* last = tri->firstObject;
  while (last->next) last = last->next;
  ASSERT_EQ(last->kind, KIND_FACE);
  auto* face = static_cast<FaceRecord*>(last->data);
  EXPECT_TRUE(Near(face->c2, Vector3(0, 2, 1)));
  EXPECT_TRUE(Near(face->c3, Vector3(0, 2, 1)));

  auto checkTerrain = [&] {
    std::vector<PolyObject*> tiles = PolylinesOf(Named("Terrain"));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->segsN, kMaxMeshCount);
    EXPECT_EQ(tiles[1]->segsN, 299 - kMaxMeshCount);
    for (PolyObject* t : tiles) {
      EXPECT_EQ(t->kind, POLY_MESH);
      EXPECT_EQ(t->segsM, 1);
      EXPECT_EQ(t->nPoints, (t->segsN + 1) * 2);
    }
    EXPECT_TRUE(Near(tiles[0]->points[0], Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(tiles[0]->points[401], Vector3(1, 200, 2.00)));
    EXPECT_TRUE(Near(tiles[1]->points[1], Vector3(1, 200, 2.00)));
    EXPECT_TRUE(Near(tiles[1]->points[199], Vector3(1, 299, 2.99)));
  };
  checkTerrain();
  ASSERT_EQ(SaveWorkFile((work + "/peers.qvb").c_str()), 1);
  ASSERT_EQ(LoadWorkFile((work + "/peers.qvb").c_str()), 1);
  checkTerrain();

  tri = Named("Tri");
  ASSERT_TRUE(tri);
  std::vector<PolyObject*> lines = PolylinesOf(tri);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->flags, POLY_SPLINE);
  ASSERT_EQ(lines[0]->nPoints, 3);
  EXPECT_TRUE(Near(lines[0]->points[1], Vector3(1, 0, 0)));
  EXPECT_TRUE(Near(lines[0]->points[2], Vector3(2, 1, 0)));
  ASSERT_EQ(lines[1]->nPoints, 3);
  EXPECT_TRUE(Near(lines[1]->points[2], Vector3(1, 1, 5)));
}
