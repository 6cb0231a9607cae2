// EXPORT DXF and EXPORT RAW: the text of both files, what goes in and what stays out, the
// names and messages, and failed or broken-off writes that must leave no half file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "base/text.h"
#include "files/dxf_export.h"
#include "files/raw_export.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

// A light writes no face; this one asks the export to stop.
int BreakingOutput(ObjectNode*) {
  UserBreak = 1;
  return 0;
}

class ExchangeExport : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    saved[0] = KindOps[KIND_TRIANGLE];
    saved[1] = KindOps[KIND_FACE];
    saved[2] = KindOps[KIND_LIGHT];
    KindOps[KIND_TRIANGLE] = {FixtureTriangleOutput, nullptr};
    KindOps[KIND_FACE] = {FixtureFaceOutput, nullptr};
    KindOps[KIND_LIGHT] = {nullptr, nullptr};
    CopyText(WorkFileName, "SCENE");
  }
  void TearDown() override {
    KindOps[KIND_TRIANGLE] = saved[0];
    KindOps[KIND_FACE] = saved[1];
    KindOps[KIND_LIGHT] = saved[2];
    UserBreak = 0;
    FilesTest::TearDown();
  }
  void Triangle(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 t[3] = {a, b, c};
    PlainNewTriangleObject(t);
  }
  void Face(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Vector3 q[4] = {a, b, c, d};
    PlainNewFaceObject(q);
  }
  std::string Dxf() { return ReadFile(work + "/SCENE.dxf"); }
  std::string Raw() { return ReadFile(work + "/SCENE.raw"); }

  ObjectKindOps saved[3];
};

// The fixed text around the entities, as the file format lays it out, for a layer table of
// the given entries.
std::string DxfText(const std::string& layers, int count, const std::string& entities) {
  return "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nTABLES\n"
         "  0\nTABLE\n  2\nVPORT\n  70\n0\n  0\nENDTAB\n"
         "  0\nTABLE\n  2\nLTYPE\n 70\n     1\n  0\nLTYPE\n  2\nCONTINUOUS\n 70\n    64\n"
         "  3\nSolid Line\n 72\n    65\n 73\n     0\n 40\n0.0\n  0\nENDTAB\n"
         "  0\nTABLE\n  2\nLAYER\n  70\n      " +
         std::to_string(count) + "\n" + layers +
         "  0\nENDTAB\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n" +
         entities + "  0\nENDSEC\n  0\nEOF\n";
}

std::string LayerEntry(const std::string& name, const std::string& colour) {
  return "  0\nLAYER\n  2\n" + name + "\n  70\n0\n  62\n" + colour + "\n  6\nCONTINUOUS\n";
}

}  // namespace

// One triangle: the whole file byte for byte. The fourth corner repeats the third; numbers
// are "%g" (six significant digits, exponent form where shorter).
TEST_F(ExchangeExport, DxfOfOneTriangle) {
  Triangle({0, 1.5, -2}, {1234567, 0.0001, 1e-7}, {-0.5, 100000, 3.14159265});
  EXPECT_EQ(Com_ExportDxf(), 1);
  std::string face =
      "  0\n3DFACE\n  8\nUntitled\n"
      "  10\n0\n  20\n1.5\n  30\n-2\n"
      "  11\n1.23457e+06\n  21\n0.0001\n  31\n1e-07\n"
      "  12\n-0.5\n  22\n100000\n  32\n3.14159\n"
      "  13\n-0.5\n  23\n100000\n  33\n3.14159\n";
  EXPECT_EQ(Dxf(), DxfText(LayerEntry("Untitled", "15"), 1, face));
  EXPECT_NE(CmdTranscript().find("\nDXF file created <SCENE.dxf>!"), std::string::npos);
  EXPECT_EQ(ListDir(work), "SCENE.dxf ");  // no temporary left beside it
}

// A face is one 3DFACE with its four corners in DXF and the triangles (a,b,c), (c,d,a) in RAW.
TEST_F(ExchangeExport, FaceObject) {
  Face({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
  Com_ExportDxf();
  Com_ExportRaw();
  std::string face =
      "  0\n3DFACE\n  8\nUntitled\n"
      "  10\n0\n  20\n0\n  30\n0\n  11\n1\n  21\n0\n  31\n0\n"
      "  12\n1\n  22\n1\n  32\n0\n  13\n0\n  23\n1\n  33\n0\n";
  EXPECT_EQ(Dxf(), DxfText(LayerEntry("Untitled", "15"), 1, face));
  EXPECT_EQ(Raw(), "Untitled\n0 0 0 1 0 0 1 1 0\n1 1 0 0 1 0 0 0 0\n");
  EXPECT_NE(CmdTranscript().find("\nRAW file created <SCENE.raw>!"), std::string::npos);
}

// Empty scene: one layer entry and no entity; the RAW file is the name line alone. A light
// writes nothing.
TEST_F(ExchangeExport, EmptyLayerAndLight) {
  ObjectNode* n = NewObjectNode(new LightRecord(), KIND_LIGHT);
  ASSERT_NE(n, nullptr);
  Com_ExportDxf();
  Com_ExportRaw();
  EXPECT_EQ(Dxf(), DxfText(LayerEntry("Untitled", "15"), 1, ""));
  EXPECT_EQ(Raw(), "Untitled\n");
}

// Hidden layers are listed with a negative colour and their faces written in DXF; RAW leaves
// them out, name line included. Layers are in list order, objects newest first; names DXF
// forbids are made safe in both the table and the entities; colour 0 goes out as 7.
TEST_F(ExchangeExport, LayersHiddenNamedAndOrdered) {
  CopyText(CurrentLayer->name, "Back");
  Triangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  Layer* hidden = NewLayerAtHead();
  CopyText(hidden->name, "Hid<1>");
  hidden->colour = 4;
  hidden->visible = 0;
  CurrentLayer = hidden;
  Triangle({2, 0, 0}, {0, 2, 0}, {0, 0, 2});
  Layer* front = NewLayerAtHead();
  CopyText(front->name, "a/b:c");
  front->colour = 0;
  CurrentLayer = front;
  Triangle({3, 0, 0}, {0, 3, 0}, {0, 0, 3});
  Triangle({4, 0, 0}, {0, 4, 0}, {0, 0, 4});
  // NewLayerAtHead puts each new layer first.
  ASSERT_EQ(FirstLayer, front);
  Com_ExportDxf();
  Com_ExportRaw();
  auto face = [](const char* layer, const char* v) {
    std::string s = std::string("  0\n3DFACE\n  8\n") + layer + "\n";
    std::string x = v;
    s += "  10\n" + x + "\n  20\n0\n  30\n0\n  11\n0\n  21\n" + x + "\n  31\n0\n";
    s += "  12\n0\n  22\n0\n  32\n" + x + "\n  13\n0\n  23\n0\n  33\n" + x + "\n";
    return s;
  };
  EXPECT_EQ(
      Dxf(),
      DxfText(LayerEntry("a_b_c", "7") + LayerEntry("Hid_1_", "-4") + LayerEntry("Back", "15"), 3,
              face("a_b_c", "4") + face("a_b_c", "3") + face("Hid_1_", "2") + face("Back", "1")));
  EXPECT_EQ(Raw(), "a/b:c\n4 0 0 0 4 0 0 0 4\n3 0 0 0 3 0 0 0 3\nBack\n1 0 0 0 1 0 0 0 1\n");
}

// Names that clash once made safe, or but for case, get "~n" in DXF, the layers whose names go
// out unchanged first, and every face follows its layer's name; in RAW a name that would
// read as numbers (or as a blank line) gets a '_' in front. Other names go out as they are.
TEST_F(ExchangeExport, LayerNamesStayApartAndReadAsNames) {
  const struct {
    const char* name;
    const char* dxf;
    const char* raw;
  } layers[] = {{"a/b", "a_b~1", "a/b"},
                {"a:b", "a_b~2", "a:b"},
                {"A_B", "A_B", "A_B"},
                {"0", "0", "_0"},
                {"12 Floor", "12 Floor", "_12 Floor"},
                {" -x", " -x", "_ -x"},
                {"Inf", "Inf", "_Inf"},
                {"Info", "Info", "Info"},
                {"", "_~1", "_"},
                {"_", "_", "_"}};
  std::string raw;
  Layer* l = CurrentLayer;
  for (const auto& want : layers) {
    if (l != FirstLayer || l->firstObject) l = NewLayerAtTail();
    CurrentLayer = l;
    CopyText(l->name, want.name);
    Triangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    raw += std::string(want.raw) + "\n1 0 0 0 1 0 0 0 1\n";
  }
  Com_ExportDxf();
  Com_ExportRaw();
  const std::string dxf = Dxf();
  for (const auto& want : layers) {
    SCOPED_TRACE(want.name);
    EXPECT_NE(dxf.find(LayerEntry(want.dxf, "15")), std::string::npos);
    EXPECT_NE(dxf.find(std::string("3DFACE\n  8\n") + want.dxf + "\n"), std::string::npos);
  }
  EXPECT_EQ(Raw(), raw);
}

// Objects are written in their own coordinates: a layer's transform and an instance of a
// block layer are not applied, and the block's objects appear once.
TEST_F(ExchangeExport, TransformsAndInstancesAreNotExpanded) {
  Layer* block = CurrentLayer;
  CopyText(block->name, "Block");
  block->translate = Vector3(10, 0, 0);
  Triangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  Layer* user = NewLayerAtHead();
  CopyText(user->name, "User");
  user->instanceOf = block;
  user->scale = Vector3(3, 3, 3);
  Com_ExportRaw();
  EXPECT_EQ(Raw(), "User\nBlock\n1 0 0 0 1 0 0 0 1\n");
}

// A primitive goes out as its tessellation: every quad of the grid as one 3DFACE, or two
// RAW triangles.
TEST_F(ExchangeExport, PrimitiveFacesInBothFiles) {
  AddPrimitiveNode(Sphere(2, {1, 1, 1}));
  Com_ExportDxf();
  Com_ExportRaw();
  std::string dxf = Dxf(), raw = Raw();
  size_t faces = 0, lines = 0;
  for (size_t at = 0; (at = dxf.find("3DFACE", at)) != std::string::npos; ++at) ++faces;
  for (char c : raw) lines += c == '\n';
  EXPECT_GT(faces, 50u);
  EXPECT_EQ(lines - 1, 2 * faces);
}

// The file cannot be made: the message names the path, nothing says "created".
TEST_F(ExchangeExport, CreateFailure) {
  CopyText(WorkDir, (root + "/missing").c_str());
  EXPECT_EQ(Com_ExportDxf(), 2);
  EXPECT_EQ(Com_ExportRaw(), 2);
  std::string t = CmdTranscript();
  EXPECT_NE(t.find("\nError: Creating <" + root + "/missing/SCENE.dxf>!"), std::string::npos);
  EXPECT_NE(t.find("\nError: Creating <" + root + "/missing/SCENE.raw>!"), std::string::npos);
  EXPECT_EQ(t.find("created"), std::string::npos);
}

// The disk fills part way (a file size limit makes the writes fail): the command says so,
// the old file under the final name is untouched and no temporary is left.
TEST_F(ExchangeExport, WriteFailurePartWayLeavesTheOldFile) {
  for (int i = 0; i < 20; ++i) AddPrimitiveNode(Sphere(1 + i, {0, 0, 0}));
  WriteFile(work + "/SCENE.dxf", "old dxf");
  WriteFile(work + "/SCENE.raw", "old raw");
  struct rlimit keep;
  getrlimit(RLIMIT_FSIZE, &keep);
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = keep;
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  int dxf = Com_ExportDxf(), raw = Com_ExportRaw();
  setrlimit(RLIMIT_FSIZE, &keep);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(dxf, 2);
  EXPECT_EQ(raw, 2);
  EXPECT_EQ(Dxf(), "old dxf");
  EXPECT_EQ(Raw(), "old raw");
  EXPECT_EQ(ListDir(work), "SCENE.dxf SCENE.raw ");
  std::string t = CmdTranscript();
  EXPECT_NE(t.find("\nError: Writing <" + work + "/SCENE.dxf>!"), std::string::npos);
  EXPECT_NE(t.find("\nError: Writing <" + work + "/SCENE.raw>!"), std::string::npos);
  EXPECT_EQ(t.find("created"), std::string::npos);
  EXPECT_EQ(FaceOutMode, FACE_SCREEN);
  EXPECT_EQ(ExportFile, nullptr);
}

// A break during the export stops it; an incomplete file is not kept nor called created.
TEST_F(ExchangeExport, BreakStopsWithoutAFile) {
  KindOps[KIND_LIGHT] = {BreakingOutput, nullptr};
  Triangle({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  NewObjectNode(new LightRecord(), KIND_LIGHT);
  EXPECT_EQ(Com_ExportDxf(), 2);
  UserBreak = 0;
  EXPECT_EQ(Com_ExportRaw(), 2);
  std::string t = CmdTranscript();
  EXPECT_NE(t.find(" Terminated..."), std::string::npos);
  EXPECT_EQ(t.find("created"), std::string::npos);
  EXPECT_EQ(ListDir(work), "");
}

// Layer names: every character DXF forbids in a table name becomes '_'.
TEST(DxfNames, ForbiddenCharacters) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"Plain-1_$", "Plain-1_$"},
               {"<>/\\\":;?*|=`", "____________"},
               {"a,b", "a_b"},
               {"tab\there", "tab_here"},
               {"", "_"},
               {"with space", "with space"}};
  for (auto& c : cases) {
    char out[kLayerNameSize];
    DxfLayerName(c.in, out, sizeof out);
    EXPECT_STREQ(out, c.out);
  }
}
