// The DXF and RAW readers on files written here: the program's own DXF layout (written by a
// test-side writer from the export format), hand-made polylines and meshes, hostile input, and
// RAW groups with their placement questions.
#include "files/import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/shade.h"
#include "ui/viewport.h"

namespace {

struct Counts {
  int faces = 0, triangles = 0, polylines = 0, other = 0;
  bool operator==(const Counts&) const = default;
};

Counts CountIn(const Layer* l) {
  Counts c;
  for (ObjectNode* n = l->firstObject; n; n = n->next)
    ++(n->kind == KIND_FACE       ? c.faces
       : n->kind == KIND_TRIANGLE ? c.triangles
       : n->kind == KIND_POLYLINE ? c.polylines
                                  : c.other);
  return c;
}

Counts CountAll() {
  Counts all;
  for (Layer* l = FirstLayer; l; l = l->next) {
    Counts c = CountIn(l);
    all.faces += c.faces, all.triangles += c.triangles, all.polylines += c.polylines;
    all.other += c.other;
  }
  return all;
}

Layer* Named(const char* name) {
  for (Layer* l = FirstLayer; l; l = l->next)
    if (SameString(l->name, name)) return l;
  return nullptr;
}

std::string Trimmed(const char* s) {
  std::string t(s);
  t.erase(0, t.find_first_not_of(" \t"));
  t.erase(t.find_last_not_of(" \t") + 1);
  return t;
}

bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// The program's DXF export layout: layers (name, colour, hidden) and 3DFACEs (layer, corners).
struct ExportFace {
  std::string layer;
  std::vector<Vector3> corners;  // 3 or 4
};
std::string ExportLayout(const std::vector<std::tuple<std::string, int, bool>>& layers,
                         const std::vector<ExportFace>& faces) {
  std::string s =
      "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n"
      "  0\nTABLE\n  2\nVPORT\n  70\n0\n  0\nENDTAB\n"
      "  0\nTABLE\n  2\nLTYPE\n 70\n     1\n  0\nLTYPE\n  2\nCONTINUOUS\n 70\n    64\n"
      "  3\nSolid Line\n 72\n    65\n 73\n     0\n 40\n0.0\n  0\nENDTAB\n"
      "  0\nTABLE\n  2\nLAYER\n  70\n      " +
      std::to_string(layers.size()) + "\n";
  for (auto& [name, colour, hidden] : layers)
    s += "  0\nLAYER\n  2\n" + name + "\n  70\n0\n  62\n" + (hidden ? "-" : "") +
         std::to_string(colour) + "\n  6\nCONTINUOUS\n";
  s += "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  char num[64];
  for (const ExportFace& f : faces) {
    s += "  0\n3DFACE\n  8\n" + f.layer + "\n";
    for (int i = 0; i < 4; ++i) {
      const Vector3& p = f.corners[i < static_cast<int>(f.corners.size()) ? i : 2];
      const double v[3] = {p.x, p.y, p.z};
      for (int axis = 0; axis < 3; ++axis) {
        snprintf(num, sizeof num, "  %d%d\n%g\n", axis + 1, i, v[axis]);
        s += num;
      }
    }
  }
  return s + "  0\nENDSEC\n  0\nEOF\n";
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Moves a triangle by the edit operation, for builds whose triangle module has no edit
// handler of its own yet.
int MoveTriangle(ObjectNode* n, Layer*) {
  auto* t = static_cast<TriangleRecord*>(n->data);
  TransformPoint(&t->c0), TransformPoint(&t->c1), TransformPoint(&t->c2);
  return 1;
}

// The readers run inside a command (Ctrl-C at a question fails it only there).
constexpr int kImportCommand = 106;

class ImportTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    savedOps = KindOps[KIND_TRIANGLE];
    if (!KindOps[KIND_TRIANGLE].editOp) KindOps[KIND_TRIANGLE].editOp = MoveTriangle;
  }
  void TearDown() override {
    KindOps[KIND_TRIANGLE] = savedOps;
    StopAnswering();
    FilesTest::TearDown();
  }
  // Writes text to a file of the work directory and imports it with the answers given.
  int Dxf(const std::string& text, std::vector<std::string> answers = {"Y", "Y", "Y"}) {
    std::string path = work + "/in.dxf";
    WriteFile(path, text);
    ScriptAnswers(std::move(answers));
    RunningCommand = kImportCommand;
    int r = ImportDxf(path.c_str());
    RunningCommand = 0;
    StopAnswering();
    return r;
  }
  int Raw(const std::string& text, std::vector<std::string> answers) {
    std::string path = work + "/in.raw";
    WriteFile(path, text);
    ScriptAnswers(std::move(answers));
    RunningCommand = kImportCommand;
    int r = ImportRaw(path.c_str());
    RunningCommand = 0;
    StopAnswering();
    return r;
  }
  ObjectKindOps savedOps;
};

const std::vector<std::tuple<std::string, int, bool>> kLayers = {
    {"WALLS", 4, false}, {"ROOF", 4, true}, {"GLASS", 0, true}};
const std::vector<ExportFace> kFaces = {
    {"WALLS", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
    {"ROOF", {{0, 0, 2}, {1, 0, 2}, {0.5, 1, 2.25}}},
    {"GLASS", {{1000.12, -3, 4}, {5, 6, 7}, {8, 9, 10}, {11, 12, 13}}},
    {"WALLS", {{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}},
};

}  // namespace

// The program's own DXF comes back with every layer, its colour and its visible flag (a
// hidden layer of colour 0 included), and every face in its layer; line ends and a missing
// final newline make no difference.
TEST_F(ImportTest, OwnExportReimportsLayersAndFaces) {
  std::string file = ExportLayout(kLayers, kFaces);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"LF", file},
      {"CR LF", Replace(file, "\n", "\r\n")},
      {"no final newline", file.substr(0, file.size() - 1)},
      {"lower case",
       Replace(Replace(Replace(Replace(file, "SECTION", "section"), "3DFACE", "3dface"), "ENTITIES",
                       "Entities"),
               "TABLES", "tables")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeAllLayers();
    NewLayerAtHead();
    ASSERT_EQ(Dxf(c.text), 1);
    EXPECT_EQ(LayerCount(), 4);
    struct Want {
      const char* name;
      int colour, visible, faces;
    } want[] = {{"WALLS", 4, 1, 2}, {"ROOF", 4, 0, 1}, {"GLASS", 0, 0, 1}};
    for (const Want& w : want) {
      Layer* l = Named(w.name);
      ASSERT_TRUE(l) << w.name;
      EXPECT_EQ(l->colour, w.colour) << w.name;
      EXPECT_EQ(l->visible, w.visible) << w.name;
      EXPECT_EQ(CountIn(l), (Counts{w.faces, 0, 0, 0})) << w.name;
    }
    // A triangle comes back as a face whose last two corners coincide.
    auto* roof = static_cast<FaceRecord*>(Named("ROOF")->firstObject->data);
    EXPECT_TRUE(Near(roof->c2, Vector3(0.5, 1, 2.25)));
    EXPECT_TRUE(Near(roof->c3, roof->c2));
    auto* glass = static_cast<FaceRecord*>(Named("GLASS")->firstObject->data);
    EXPECT_TRUE(Near(glass->c0, Vector3(1000.12, -3, 4)));
    EXPECT_TRUE(Near(glass->c3, Vector3(11, 12, 13)));
  }
}

// The header question: N leaves every drawing aid alone; Y reads the variables the drawing
// aids know, refusing values outside their ranges and numbers that are not finite.
TEST_F(ImportTest, HeaderVariablesFollowTheAnswer) {
  const std::string header =
      "  0\nSECTION\n  2\nHEADER\n"
      "  9\n$GRIDUNIT\n 10\n2.0\n 20\n3.0\n"
      "  9\n$SNAPUNIT\n 10\nnan\n 20\n3.0\n"
      "  9\n$ORTHOMODE\n 70\n1\n"
      "  9\n$COORDS\n 70\n7\n"
      "  9\n$SHADEDGE\n 70\n1\n"
      "  9\n$GRIDMODE\n 70\n0\n"
      "  9\n$ELEVATION\n 40\n5.0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  struct Case {
    const char* answer;
    double gridX, gridY;
    int ortho, shade, showGrid;
  } cases[] = {{"N", 1, 1, 0, 2, 1}, {"Y", 2, 3, 1, 1, 0}, {"", 2, 3, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    WorkView.grid[0] = WorkView.grid[1] = WorkView.snap[0] = WorkView.snap[1] = 1;
    OrthoMode = 0, ShadeType = 2, CoordDisplayMode = 1, WorkView.showGrid = 1;
    ASSERT_EQ(Dxf(header, {c.answer}), 1);
    EXPECT_EQ(AskedPrompts().at(0), "\nIMPDXF> Parse Header info? <Yes,No> (Y): ");
    EXPECT_EQ(WorkView.grid[0], c.gridX);
    EXPECT_EQ(WorkView.grid[1], c.gridY);
    EXPECT_EQ(WorkView.snap[0], 1.0);  // the nan pair is refused whole
    EXPECT_EQ(OrthoMode, c.ortho);
    EXPECT_EQ(ShadeType, c.shade);
    EXPECT_EQ(WorkView.showGrid, c.showGrid);
    EXPECT_EQ(CoordDisplayMode, 1);
  }
  // Choosing another command at a section question ends the import before its entities.
  ASSERT_EQ(Dxf(ExportLayout(kLayers, kFaces), {}), 1);
  EXPECT_EQ(CountAll(), Counts{});
}

// Spacings and a view size of zero or less are left out with a warning, each variable whole;
// the variables around them still apply.
TEST_F(ImportTest, NonPositiveHeaderSizesAreIgnored) {
  struct Case {
    const char* variables;
    double gridX, gridY, snapX, snapY, area;
  } cases[] = {
      {"  9\n$VIEWSIZE\n 40\n0\n", 1, 1, 1, 1, 7},
      {"  9\n$VIEWSIZE\n 40\n-5\n", 1, 1, 1, 1, 7},
      {"  9\n$GRIDUNIT\n 10\n0\n 20\n-1\n", 1, 1, 1, 1, 7},
      {"  9\n$GRIDUNIT\n 10\n2\n 20\n0\n", 1, 1, 1, 1, 7},
      {"  9\n$SNAPUNIT\n 10\n0\n 20\n0\n", 1, 1, 1, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables);
    WorkView.grid[0] = WorkView.grid[1] = WorkView.snap[0] = WorkView.snap[1] = 1;
    SetViewSize(&WorkView, 7);
    OrthoMode = 0;
    CmdTranscriptClear();
    ASSERT_EQ(Dxf(std::string("  0\nSECTION\n  2\nHEADER\n") + c.variables +
                      "  9\n$ORTHOMODE\n 70\n1\n  0\nENDSEC\n  0\nEOF\n",
                  {"Y"}),
              1);
    EXPECT_EQ(WorkView.grid[0], c.gridX);
    EXPECT_EQ(WorkView.grid[1], c.gridY);
    EXPECT_EQ(WorkView.snap[0], c.snapX);
    EXPECT_EQ(WorkView.snap[1], c.snapY);
    EXPECT_EQ(WorkView.area, c.area);
    EXPECT_EQ(OrthoMode, 1);
    EXPECT_NE(CmdTranscript().find("Skipped 1 header spacings or view sizes that are not positive"),
              std::string::npos)
        << CmdTranscript();
  }
}

// Polylines, polygon meshes and polyface meshes as other programs write them.
TEST_F(ImportTest, PolylinesMeshesAndPolyfaces) {
  auto vertex = [](double x, double y, double z, int flags, std::string extra = "") {
    char s[200];
    snprintf(s, sizeof s, "0\nVERTEX\n8\n0\n70\n%d\n10\n%g\n20\n%g\n30\n%g\n", flags, x, y, z);
    return std::string(s) + extra;
  };
  auto polyline = [](int flags, std::string counts) {
    return "0\nPOLYLINE\n8\n0\n66\n1\n70\n" + std::to_string(flags) + "\n" + counts;
  };
  auto mesh = [&](int flags) {
    std::string s = polyline(16 | flags, "71\n3\n72\n5\n");
    for (int m = 0; m < 3; ++m)
      for (int n = 0; n < 5; ++n) s += vertex(n, m, 0, 64);
    return s + "0\nSEQEND\n";
  };
  const std::string begin = "0\nSECTION\n2\nENTITIES\n", end = "0\nENDSEC\n0\nEOF\n";
  std::string polyface = polyline(64, "71\n7\n72\n3\n");
  for (int i = 0; i < 7; ++i) polyface += vertex(i, i * i, 0, 192);
  polyface += vertex(0, 0, 0, 128, "71\n1\n72\n-2\n73\n3\n74\n0\n");  // 74 = 0: a triangle
  polyface += vertex(0, 0, 0, 128, "71\n1\n72\n2\n73\n3\n74\n4\n");
  polyface += vertex(0, 0, 0, 128, "71\n1\n72\n9\n73\n3\n");  // names position 9 of 7
  polyface += vertex(0, 0, 0, 128, "71\n0\n72\n2\n73\n3\n");  // index 0
  polyface += "0\nSEQEND\n";
  // A spline-fit polyline: two fitted vertices (8) between three control points (16).
  std::string spline = polyline(4, "");
  spline += vertex(0, 0, 0, 16) + vertex(0.5, 0.2, 0, 8) + vertex(1, 0, 0, 16) +
            vertex(1.5, 0.2, 0, 8) + vertex(2, 1, 0, 16) + "0\nSEQEND\n";
  // The vertex flag after the coordinates, and missing coordinates kept from the last vertex.
  std::string late = polyline(1, "") + "0\nVERTEX\n10\n1\n20\n2\n30\n3\n70\n0\n" +
                     "0\nVERTEX\n10\n4\n70\n0\n" + "0\nSEQEND\n";

  ASSERT_EQ(Dxf(begin + mesh(0) + mesh(1) + mesh(32) + polyface + spline + late + end), 1);
  EXPECT_EQ(CountAll(), (Counts{1, 1, 5, 0}));
  EXPECT_NE(CmdTranscript().find("Skipped 2 polyface faces"), std::string::npos);
  std::vector<PolyObject*> polys;  // oldest first
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
    if (n->kind == KIND_POLYLINE) polys.insert(polys.begin(), static_cast<PolyObject*>(n->data));
  ASSERT_EQ(polys.size(), 5u);
  const uint8_t wrap[3] = {0, POLY_CLOSED | POLY_N_CLOSED, POLY_M_CLOSED};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(polys[i]->kind, POLY_MESH);
    EXPECT_EQ(polys[i]->nPoints, 15);
    EXPECT_EQ(polys[i]->segsN, 2);
    EXPECT_EQ(polys[i]->segsM, 4);
    EXPECT_EQ(polys[i]->flags, wrap[i]);
    EXPECT_TRUE(Near(polys[i]->points[7], Vector3(2, 1, 0)));  // row 1, column 2
  }
  EXPECT_EQ(polys[3]->kind, POLY_POLYLINE);
  EXPECT_EQ(polys[3]->flags, POLY_SPLINE);
  ASSERT_EQ(polys[3]->nPoints, 3);
  EXPECT_TRUE(Near(polys[3]->points[1], Vector3(1, 0, 0)));
  ASSERT_EQ(polys[4]->nPoints, 2);
  EXPECT_TRUE(Near(polys[4]->points[0], Vector3(1, 2, 3)));
  EXPECT_TRUE(Near(polys[4]->points[1], Vector3(4, 2, 3)));
  // The polyface: positions are 0-based i -> (i, i*i, 0); the quad names 1..4.
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
    if (n->kind == KIND_TRIANGLE) {
      auto* t = static_cast<TriangleRecord*>(n->data);
      EXPECT_TRUE(Near(t->c1, Vector3(1, 1, 0)));
      EXPECT_TRUE(Near(t->c2, Vector3(2, 4, 0)));
    } else if (n->kind == KIND_FACE) {
      EXPECT_TRUE(Near(static_cast<FaceRecord*>(n->data)->c3, Vector3(3, 9, 0)));
    }
  }
}

// A mesh of more rows or columns than a mesh holds comes in as tiles that share their edge;
// a wrap across the cut direction becomes a copy of the first row or column at the end.
TEST_F(ImportTest, LargeMeshesComeInAsTiles) {
  struct Case {
    int rows, columns, flags;
    int tileSegs[2][2];  // segsN, segsM of each tile
    uint8_t tileFlags;
  } cases[] = {
      {300, 3, 1 | 32, {{kMaxMeshCount, 2}, {300 - kMaxMeshCount, 2}}, POLY_M_CLOSED},
      {2, 300, 1 | 32, {{1, kMaxMeshCount}, {1, 300 - kMaxMeshCount}}, POLY_CLOSED | POLY_N_CLOSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    FreeAllLayers();
    NewLayerAtHead();
    std::string s = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n" + std::to_string(16 | c.flags) +
                    "\n71\n" + std::to_string(c.rows) + "\n72\n" + std::to_string(c.columns) + "\n";
    for (int m = 0; m < c.rows; ++m)
      for (int n = 0; n < c.columns; ++n)
        s += "0\nVERTEX\n70\n64\n10\n" + std::to_string(n) + "\n20\n" + std::to_string(m) + "\n";
    ASSERT_EQ(Dxf(s + "0\nSEQEND\n0\nENDSEC\n0\nEOF\n"), 1);
    std::vector<PolyObject*> tiles;  // oldest first
    for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
      tiles.insert(tiles.begin(), static_cast<PolyObject*>(n->data));
    ASSERT_EQ(tiles.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(tiles[i]->segsN, c.tileSegs[i][0]);
      EXPECT_EQ(tiles[i]->segsM, c.tileSegs[i][1]);
      EXPECT_EQ(tiles[i]->flags, c.tileFlags);
      EXPECT_EQ(tiles[i]->nPoints, (tiles[i]->segsN + 1) * (tiles[i]->segsM + 1));
    }
    // The second tile starts where the first ends and ends at the first row or column.
    const PolyObject* second = tiles[1];
    EXPECT_TRUE(Near(second->points[0], tiles[0]->points[tiles[0]->nPoints - 1] -
                                            (c.rows > c.columns ? Vector3(c.columns - 1, 0, 0)
                                                                : Vector3(0, c.rows - 1, 0))));
    EXPECT_TRUE(Near(second->points[second->nPoints - 1], c.rows > c.columns
                                                              ? Vector3(c.columns - 1, 0, 0)
                                                              : Vector3(0, c.rows - 1, 0)));
  }
}

// Layer names longer than a layer can hold stay apart when they share their first twelve
// characters, and the faces that name them land in their own layers.
TEST_F(ImportTest, LongLayerNamesStayDistinct) {
  std::vector<std::tuple<std::string, int, bool>> layers = {{"Facade-North-Level-01", 1, false},
                                                            {"Facade-North-Level-02", 2, false}};
  std::vector<ExportFace> faces = {
      {"Facade-North-Level-02", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
      {"Facade-North-Level-01", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
      {"Facade-North-Level-02", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
  };
  ASSERT_EQ(Dxf(ExportLayout(layers, faces)), 1);
  ASSERT_TRUE(Named("Facade-North"));
  ASSERT_TRUE(Named("Facade-Nor~1"));
  EXPECT_EQ(Named("Facade-North")->colour, 1);
  EXPECT_EQ(CountIn(Named("Facade-North")).faces, 1);
  EXPECT_EQ(Named("Facade-Nor~1")->colour, 2);
  EXPECT_EQ(CountIn(Named("Facade-Nor~1")).faces, 2);

  // A blank name, which no layer may carry, is named the same way; its faces follow it.
  FreeAllLayers();
  NewLayerAtHead();
  ASSERT_EQ(Dxf(ExportLayout({{"~1", 4, false}, {"  ", 3, false}},
                             {{"", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}})),
            1);
  for (Layer* l = FirstLayer; l; l = l->next) EXPECT_NE(Trimmed(l->name), "");
  ASSERT_TRUE(Named("~2"));
  EXPECT_EQ(Named("~2")->colour, 3);
  EXPECT_EQ(CountIn(Named("~2")).faces, 1);
}

// Hostile or broken files: each loads what is sound, says what it skipped, and keeps what the
// drawing held.
TEST_F(ImportTest, BadDxfLoadsWhatIsSound) {
  const std::string face =
      "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
      "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n";
  const std::string begin = "0\nSECTION\n2\nENTITIES\n";
  std::string binary("AutoCAD Binary DXF\r\n\x1a\0\x00\x02SECTION", 32);
  std::string random;
  for (int i = 0; i < 5000; ++i) random += static_cast<char>((i * 7919 + 13) % 256);
  struct Case {
    const char* name;
    std::string text;
    int faces, polylines;
    const char* message;
  } cases[] = {
      {"huge mesh counts",
       begin + face + "0\nPOLYLINE\n70\n16\n71\n2147483647\n72\n1000\n" +
           "0\nVERTEX\n10\n1\n70\n64\n0\nVERTEX\n10\n2\n70\n64\n0\nSEQEND\n",
       1, 0, "Skipped 1 meshes"},
      {"mesh counts of one",
       begin + "0\nPOLYLINE\n70\n16\n71\n1\n72\n2\n" +
           "0\nVERTEX\n70\n64\n0\nVERTEX\n70\n64\n0\nSEQEND\n" + face,
       1, 0, "Skipped 1 meshes"},
      {"NaN and huge numbers",
       begin + Replace(face, "31\n0\n", "31\nnan\n") + Replace(face, "22\n1\n", "22\n1e999\n") +
           face,
       1, 0, "Skipped 2 entries with numbers"},
      {"cut inside a face", begin + face + face.substr(0, 40), 1, 0, "ends inside an entity"},
      {"cut inside a polyline", begin + face + "0\nPOLYLINE\n70\n0\n0\nVERTEX\n10\n1\n", 1, 0,
       "ends inside an entity"},
      {"unknown sections and entities",
       "0\nSECTION\n2\nOBJECTS\n0\n3DFACE\n0\nENDSEC\n" + begin + "0\nLWPOLYLINE\n90\n2\n" + face +
           "0\nINSERT\n2\nX\n" + face + "0\nENDSEC\n",
       2, 0, nullptr},
      {"code lines that are not numbers", begin + "zz\n3DFACE\n" + face, 1, 0, nullptr},
      {"over-long line", begin + "999\n" + std::string(100000, 'x') + "\n" + face, 1, 0,
       "over-long"},
      {"binary DXF", binary, 0, 0, "\nBinary DXF files are not read"},
      {"carriage returns alone", Replace(begin + face + "0\nENDSEC\n0\nEOF\n", "\n", "\r"), 0, 0,
       "\nDXF files whose lines end in carriage returns alone are not read"},
      {"random bytes", random, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeAllLayers();
    NewLayerAtHead();
    AddPrimitiveNode(Sphere(1));
    FirstLayer->firstObject->selected = 1, SelectedCount = 1;
    CmdTranscriptClear();
    ASSERT_EQ(Dxf(c.text), 1);
    EXPECT_EQ(CountAll(), (Counts{c.faces, 0, c.polylines, 1}));
    EXPECT_EQ(SelectedCount, 1);
    if (c.message) {
      EXPECT_NE(CmdTranscript().find(c.message), std::string::npos) << CmdTranscript();
    }
    if (c.message && strstr(c.message, "not read")) {
      EXPECT_EQ(CmdTranscript().find("ends inside"), std::string::npos) << CmdTranscript();
    }
  }
  EXPECT_EQ(ImportDxf((work + "/missing.dxf").c_str()), 0);
}

// RAW groups: each is announced and placed at the point given (an empty answer keeps the
// last one); short lines and text are skipped, long ones use their first nine numbers; a
// cancelled placement erases only its group.
TEST_F(ImportTest, RawGroupsArePlacedOneAfterTheOther) {
  AddPrimitiveNode(Sphere(1));
  FirstLayer->firstObject->selected = 1, SelectedCount = 1;  // selected before the import
  const std::string file =
      "chair\n"
      "0 0 0 1 0 0 0 1 0\n"
      "\t0  0 0\t1 0 0 0 1 0 7 7 7\n"
      "0 0 0 1 0 0 0 1\n"
      "-nan 0 0 1 0 0 0 1 0\n"
      "1 2 3 x 5 6 7 8 9\n"
      "table\n"
      "   \n"
      "0 0 0 2 0 0 0 2 0\n"
      "lamp\r\n"
      "0 0 0 3 0 0 0 3 25";  // the last number of the file, without a newline
  ASSERT_EQ(Raw(file, {"10,0,0", "\x03", ""}), 1);
  const std::vector<std::string> want = {"\nIMPORTRAW> Set Insertion point <0, 0, 0>: ",
                                         "\nIMPORTRAW> Set Insertion point <10, 0, 0>: ",
                                         "\nIMPORTRAW> Set Insertion point <10, 0, 0>: "};
  EXPECT_EQ(AskedPrompts(), want);
  const std::string& t = CmdTranscript();
  EXPECT_NE(t.find("\nCurrent BLOCK: chair"), std::string::npos);
  // After the cancelled "table" placement the name "lamp" is not taken.
  EXPECT_NE(t.find("\nCurrent BLOCK: table"), std::string::npos);
  EXPECT_NE(t.find("\nLast BLOCK: table"), std::string::npos);
  EXPECT_NE(t.find("Skipped 2 lines without nine numbers"), std::string::npos);
  EXPECT_NE(t.find("Skipped 1 entries with numbers that are not finite"), std::string::npos);
  // The sphere selected before the import survives the cancel; chair (2) and lamp (1) remain.
  EXPECT_EQ(CountAll(), (Counts{0, 3, 0, 1}));
  std::vector<TriangleRecord> tris;  // oldest first
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
    if (n->kind == KIND_TRIANGLE) tris.insert(tris.begin(), *static_cast<TriangleRecord*>(n->data));
  ASSERT_EQ(tris.size(), 3u);
  EXPECT_TRUE(Near(tris[0].c1, Vector3(11, 0, 0)));
  EXPECT_TRUE(Near(tris[1].c2, Vector3(10, 1, 0)));
  EXPECT_TRUE(Near(tris[2].c2, Vector3(10, 3, 25)));
  EXPECT_EQ(ImportRaw((work + "/missing.raw").c_str()), 0);
}

// Long imports give way to a pending exit request (as to Ctrl-C): " Terminated...", and what was
// read before is kept (RAW: placed as the last group), the file not called cut short.
TEST_F(ImportTest, LongImportsGiveWay) {
  std::vector<ExportFace> faces(3000, kFaces[0]);
  std::string raw = "many\n";
  for (int i = 0; i < 3000; ++i) raw += "0 0 0 1 0 0 0 1 0\n";
  Hooks.exitPending = [] { return 1; };
  for (bool dxf : {true, false}) {
    SCOPED_TRACE(dxf ? "DXF" : "RAW");
    FreeAllLayers();
    NewLayerAtHead();
    CmdTranscriptClear();
    ASSERT_EQ(dxf ? Dxf(ExportLayout(kLayers, faces)) : Raw(raw, {""}), 1);
    const std::string& t = CmdTranscript();
    EXPECT_NE(t.find(" Terminated..."), std::string::npos) << t;
    EXPECT_EQ(t.find("ends inside"), std::string::npos) << t;
    const Counts c = CountAll();
    const int made = dxf ? c.faces : c.triangles;
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 3000);
    if (!dxf) {
      EXPECT_NE(t.find("\nLast BLOCK: many"), std::string::npos) << t;
    }
  }
  Hooks.exitPending = nullptr;
}

// Without any name line all triangles are one group announced as the last, unnamed one.
TEST_F(ImportTest, RawWithoutNamesIsOneGroup) {
  ASSERT_EQ(Raw("1 1 1 2 2 2 3 3 3\r\n-1 -1 -1 +2 2 2 3 3 .5\r\n", {""}), 1);
  EXPECT_EQ(AskedPrompts().size(), 1u);
  EXPECT_NE(CmdTranscript().find("\nLast BLOCK: <noname>"), std::string::npos);
  EXPECT_EQ(CountAll(), (Counts{0, 2, 0, 0}));
  EXPECT_EQ(SelectedCount, 0);
}

// A line whose first word is a number that is not finite ("nan", "inf") is a bad number line,
// not the name of a new group; a word that only starts like one is a name.
TEST_F(ImportTest, RawNotFiniteWordsAreNumbers) {
  ASSERT_EQ(Raw("nan nan nan 1 1 1 2 2 2\n1 1 1 2 2 2 3 3 3\nINF 0 0 1 1 1 2 2 2\n"
                "infinity\n0 0 0 1 0 0 0 1 0\nnancy\n0 0 0 1 0 0 0 1 0\n",
                {"", "", ""}),
            1);
  const std::string& t = CmdTranscript();
  EXPECT_NE(t.find("\nCurrent BLOCK: <noname>"), std::string::npos) << t;
  EXPECT_NE(t.find("\nLast BLOCK: nancy"), std::string::npos) << t;
  EXPECT_NE(t.find("Skipped 3 entries with numbers that are not finite"), std::string::npos) << t;
  EXPECT_EQ(AskedPrompts().size(), 2u);
  EXPECT_EQ(CountAll(), (Counts{0, 3, 0, 0}));
}
