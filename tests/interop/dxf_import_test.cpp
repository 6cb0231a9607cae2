// DXF files written by ezdxf (R12 with and without HEADER and TABLES, its fast R12 writer,
// R2000) and their CR LF, no-final-newline and lower-case variants, read back by the importer
// with the layer, face, triangle and polyline counts the drawing holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "files/import.h"
#include "files_fixture.h"
#include "model/layer.h"
#include "render_support.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"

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
};

}  // namespace

TEST_F(DxfInterop, FilesWrittenByEzdxfImport) {
  if (access("/usr/bin/python3", X_OK) != 0 ||
      RunIn(work, {"/usr/bin/python3", "-c", "import ezdxf"}) != 0)
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(RunIn(work, {"/usr/bin/python3",
                         QVB_SOURCE_DIR "/tests/files/data/write_dxf_fixtures.py", work}),
            0)
      << ReadFile(work + "/render.log");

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
    ASSERT_EQ(ImportDxf(path.c_str()), 1);
    RunningCommand = 0;
    StopAnswering();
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
