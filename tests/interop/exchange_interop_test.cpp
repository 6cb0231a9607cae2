// The DXF and RAW exports read by independent programs: ezdxf's strict reader and audit, and
// assimp. A scene of every object kind is exported; the face counts and the extent they read
// must be the scene's own, and geometry edited by the commands must match the same
// transforms applied here by hand. Tests skip themselves when a reader is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/install.h"
#include "../commands/command_script.h"
#include "base/text.h"
#include "files/dxf_export.h"
#include "files/import.h"
#include "files/raw_export.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/primitive.h"
#include "model/transform.h"
#include "model/walks.h"
#include "render_support.h"
#include "scripted_answers.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Reads the DXF strictly, audits it and lists what it holds: "errors N", "faces N", one
// "layer NAME ON COLOUR" per layer and one "v X Y Z" per face corner.
constexpr const char* kEzdxfScript = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
for e in auditor.errors: print("error", e.message)
faces = doc.modelspace().query("3DFACE")
print("faces", len(faces))
for l in doc.layers: print("layer", l.dxf.name, int(l.is_on()), abs(l.dxf.color))
for f in faces:
    for i in range(4):
        v = f.dxf.get("vtx%d" % i)
        print("v", repr(v[0]), repr(v[1]), repr(v[2]))
)";

bool HaveEzdxf() {
  static int have = -1;
  if (have < 0) {
    have = access(kPython, X_OK) == 0 &&
           RunIn("/tmp", {kPython, "-c", "import ezdxf"}, "/dev/null") == 0;
  }
  return have == 1;
}

// The scene's own faces, gathered through the shading sinks (no text on the way).
struct Extent {
  Vector3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
  long triangles = 0, quads = 0;
  void Add(const Vector3& p) {
    lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
};
Extent* gathering = nullptr;
int GatherTriangle(Vector3 a, Vector3 b, Vector3 c) {
  gathering->triangles++;
  for (const Vector3& p : {a, b, c}) gathering->Add(p);
  return 0;
}
int GatherQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  gathering->quads++;
  for (const Vector3& p : {a, b, c, d}) gathering->Add(p);
  return 0;
}

Extent SceneFaces(bool visibleOnly) {
  Extent e;
  gathering = &e;
  ModelHooks keep = Hooks;
  Hooks.shadeTriangle = GatherTriangle;
  Hooks.shadeQuad = GatherQuad;
  FaceOutMode = FACE_SHADE;
  InstanceDepth = 0;
  for (Layer* l = FirstLayer; l; l = l->next) {
    if (visibleOnly && !l->visible) continue;
    for (ObjectNode* n = l->firstObject; n; n = n->next) DrawEntity(n);
  }
  FaceOutMode = FACE_SCREEN;
  Hooks = keep;
  gathering = nullptr;
  return e;
}

bool Close(double got, double want) {
  return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
}

class ExchangeInterop : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    for (int k = 0; k <= kObjectKindCount; ++k) saved[k] = KindOps[k];
    if (!KindOps[KIND_TRIANGLE].output) KindOps[KIND_TRIANGLE].output = FixtureTriangleOutput;
    if (!KindOps[KIND_FACE].output) KindOps[KIND_FACE].output = FixtureFaceOutput;
    memset(CommandHandlers, 0, sizeof CommandHandlers);
    InstallProgram();
    CopyText(WorkFileName, "SCENE");
  }
  void TearDown() override {
    for (int k = 0; k <= kObjectKindCount; ++k) KindOps[k] = saved[k];
    FilesTest::TearDown();
  }

  // Every object kind: each primitive shape, a triangle, a face and a light in a shown layer,
  // and a hidden layer that only the DXF file carries.
  void BuildScene() {
    Layer* hidden = CurrentLayer;
    CopyText(hidden->name, "Hidden");
    hidden->visible = 0;
    hidden->colour = 4;
    PrimitiveRecord plane;
    plane.kind = PRIM_PLANE;
    plane.scale = Vector3(1, 1, 1);
    AddPrimitiveNode(plane);
    Layer* shown = NewLayerAtHead();
    CurrentLayer = shown;
    CopyText(shown->name, "Shown");
    shown->colour = 2;
    PrimitiveRecord cube;
    cube.kind = PRIM_CUBE;
    cube.position = Vector3(-7, -5, -3);
    cube.size = Vector3(2, 3, 4);
    cube.scale = Vector3(1, 1, 1);
    AddPrimitiveNode(cube);
    AddPrimitiveNode(Sphere(1.5, {0, 0, 0}));
    PrimitiveRecord r = Sphere(1, {2, 1, 0});
    for (int kind : {PRIM_CONE, PRIM_TORUS, PRIM_DISC}) {
      r.kind = kind;
      r.r1 = 1;
      r.r2 = 0.25;
      r.length = 2;
      AddPrimitiveNode(r);
      r.position.x += 2;
    }
    Vector3 t[3] = {{0, 0, 0}, {12.5, 0, 0}, {0, 9, 6}};
    PlainNewTriangleObject(t);
    Vector3 q[4] = {{1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1}};
    PlainNewFaceObject(q);
    NewObjectNode(new LightRecord(), KIND_LIGHT);
  }

  // ezdxf's listing of the exported DXF, or "" when it failed (the test has failed then).
  std::vector<std::string> ReadWithEzdxf() {
    int status = RunIn(work, {kPython, "-c", kEzdxfScript, work + "/SCENE.dxf"}, "ezdxf.log");
    std::string log = ReadFile(work + "/ezdxf.log");
    EXPECT_EQ(status, 0) << log;
    std::vector<std::string> lines;
    std::stringstream s(log);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
  }

  // The corners ezdxf read, without repeats.
  std::vector<Vector3> Corners(const std::vector<std::string>& lines) {
    std::vector<Vector3> all;
    for (const std::string& l : lines) {
      Vector3 v;
      if (sscanf(l.c_str(), "v %lf %lf %lf", &v.x, &v.y, &v.z) != 3) continue;
      bool seen = false;
      for (const Vector3& w : all) seen = seen || VectorLength(w - v) < 1e-4;
      if (!seen) all.push_back(v);
    }
    return all;
  }

  // "Faces: N" and the extent from `assimp info` of the file, false when it failed.
  bool ReadWithAssimp(const std::string& file, long* faces, Vector3* lo, Vector3* hi) {
    int status = RunIn(work, {"assimp", "info", file}, "assimp.log");
    std::string log = ReadFile(work + "/assimp.log");
    EXPECT_EQ(status, 0) << log;
    size_t at = log.find("\nFaces:");
    if (at == std::string::npos) return false;
    *faces = atol(log.c_str() + at + 7);
    at = log.find("Minimum point");
    size_t at2 = log.find("Maximum point");
    if (at == std::string::npos || at2 == std::string::npos) return false;
    sscanf(log.c_str() + at, "Minimum point (%lf %lf %lf)", &lo->x, &lo->y, &lo->z);
    sscanf(log.c_str() + at2, "Maximum point (%lf %lf %lf)", &hi->x, &hi->y, &hi->z);
    return true;
  }

  ObjectKindOps saved[kObjectKindCount + 1];
};

}  // namespace

// ezdxf reads the file strictly, its audit finds nothing, and it sees every layer (the hidden
// one off) and every face the scene has.
TEST_F(ExchangeInterop, EzdxfReadsAndAuditsTheDxf) {
  if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf not installed";
  BuildScene();
  ASSERT_EQ(Com_ExportDxf(), 1);
  std::vector<std::string> lines = ReadWithEzdxf();
  Extent all = SceneFaces(false);
  auto has = [&](const std::string& s) {
    return std::find(lines.begin(), lines.end(), s) != lines.end();
  };
  EXPECT_TRUE(has("errors 0"));
  EXPECT_TRUE(has("faces " + std::to_string(all.triangles + all.quads)));
  EXPECT_TRUE(has("layer Shown 1 2"));
  EXPECT_TRUE(has("layer Hidden 0 4"));
}

// Swept surfaces, pipes and walls: ezdxf and assimp read as many faces as they have.
TEST_F(ExchangeInterop, SweepsPipesAndWallsReadBack) {
  if (!HaveEzdxf() || !OnPath("assimp")) GTEST_SKIP() << "ezdxf or assimp not installed";
  const std::vector<Vector3> bend = {{0, 0, 0}, {2, 0, 1}, {3, 2, 0}, {1, 3, -1}, {0.5, 1, 2}};
  struct Sweep {
    int kind, flags, segsN, segsM;
    Vector3 a, b;
  } sweeps[] = {
      {POLY_EXTRUDE, POLY_CLOSED, 0, 0, {0, 0, 0}, {0, 0, 3}},
      {POLY_CONE_SWEEP, POLY_SPLINE, 9, 0, {0, 5, 0}, {}},
      {POLY_REVOLUTION, 0, 0, 12, {-2, 0, 0}, {-2, 1, 0}},
      {POLY_PIPE, POLY_CLOSED, 0, 8, {0.2, 0.4, 0}, {1, 3, 0}},
      {POLY_WALL, POLY_SPLINE, 7, 0, {2, 0.25, 0}, {}},
  };
  for (const Sweep& w : sweeps) {
    PolyObject p;
    p.kind = w.kind;
    p.flags = static_cast<uint8_t>(w.flags);
    p.segsN = w.segsN;
    p.segsM = w.segsM;
    p.pointA = w.a;
    p.pointB = w.b;
    p.angle = 270;
    p.steps = 4;
    AddPolyNode(p, bend);
  }
  ASSERT_EQ(Com_ExportDxf(), 1);
  ASSERT_EQ(Com_ExportRaw(), 1);
  const Extent all = SceneFaces(false);
  ASSERT_GT(all.quads + all.triangles, 0);
  const std::vector<std::string> lines = ReadWithEzdxf();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "errors 0"), lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "faces " + std::to_string(all.triangles + all.quads)),
      lines.end());
  long faces = 0;
  Vector3 lo, hi;
  ASSERT_TRUE(ReadWithAssimp("SCENE.raw", &faces, &lo, &hi));
  EXPECT_EQ(faces, all.triangles + 2 * all.quads);
  EXPECT_TRUE(Close(lo.x, all.lo.x) && Close(hi.y, all.hi.y) && Close(hi.z, all.hi.z));
}

// assimp reads the same number of faces from the DXF; from the RAW file (the shown layer
// only) the same number of triangles and the scene's extent.
TEST_F(ExchangeInterop, AssimpReadsTheDxfAndTheRaw) {
  if (!OnPath("assimp")) GTEST_SKIP() << "assimp not installed";
  BuildScene();
  ASSERT_EQ(Com_ExportDxf(), 1);
  ASSERT_EQ(Com_ExportRaw(), 1);
  Extent all = SceneFaces(false), shown = SceneFaces(true);
  long faces = 0;
  Vector3 lo, hi;
  ASSERT_TRUE(ReadWithAssimp("SCENE.dxf", &faces, &lo, &hi));
  EXPECT_EQ(faces, all.triangles + 2 * all.quads);  // assimp splits each quad
  ASSERT_TRUE(ReadWithAssimp("SCENE.raw", &faces, &lo, &hi));
  EXPECT_EQ(faces, shown.triangles + 2 * shown.quads);
  EXPECT_TRUE(Close(lo.x, shown.lo.x) && Close(lo.y, shown.lo.y) && Close(lo.z, shown.lo.z))
      << lo.x << " " << lo.y << " " << lo.z;
  EXPECT_TRUE(Close(hi.x, shown.hi.x) && Close(hi.y, shown.hi.y) && Close(hi.z, shown.hi.z))
      << hi.x << " " << hi.y << " " << hi.z;
  EXPECT_TRUE(Close(shown.lo.x, -7) && Close(shown.hi.x, 12.5) && Close(shown.hi.y, 9));
}

// A box moved, turned, scaled and mirrored by the commands: the corners in the DXF are the
// original corners put through the same steps by hand (a primitive mirrors its placement).
TEST_F(ExchangeInterop, EditedGeometryMatchesTransformsByHand) {
  if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf not installed";
  PrimitiveRecord cube;
  cube.kind = PRIM_CUBE;
  cube.position = Vector3(1, 2, 3);
  cube.size = Vector3(2, 1, 3);
  cube.scale = Vector3(1, 1, 1);
  ObjectNode* n = AddPrimitiveNode(cube);
  auto selectIt = [&] {
    n = CurrentLayer->firstObject;
    n->selected = 1;
    SelectedCount = 1;
  };
  selectIt();
  RunCommandScript({"MOVE", "0,0,0", "1,-2,0.5"});
  selectIt();
  RunCommandScript({"ROTATE", "1,1,0", "30"});
  selectIt();
  RunCommandScript({"SCALE", "2,0,0", "1.5"});
  selectIt();
  RunCommandScript({"MIRROR", "-1,0,0", "-1,5,0", "Y"});
  ASSERT_EQ(Com_ExportDxf(), 1);
  std::vector<Vector3> got = Corners(ReadWithEzdxf());

  std::vector<Vector3> want;
  const double a = 30 * kPi / 180;
  auto edit = [&](Vector3 p) {
    p += Vector3(1, -2, 0.5);                               // MOVE
    Vector3 d = p - Vector3(1, 1, 0);                       // ROTATE about (1,1) in
    p = Vector3(1 + d.x * std::cos(a) - d.y * std::sin(a),  // the FRONT view plane
                1 + d.x * std::sin(a) + d.y * std::cos(a), p.z);
    return Vector3(2, 0, 0) + (p - Vector3(2, 0, 0)) * 1.5;  // SCALE about (2,0,0)
  };
  // A primitive mirrors its placement point across x = -1 and keeps its orientation.
  Vector3 placed = edit(cube.position);
  Vector3 shift(-2 - placed.x - placed.x, 0, 0);
  for (int i = 0; i < 8; ++i)
    want.push_back(edit(cube.position + Vector3(i & 1 ? 2 : 0, i & 2 ? 1 : 0, i & 4 ? 3 : 0)) +
                   shift);
  ASSERT_EQ(got.size(), want.size());
  for (const Vector3& w : want) {
    bool found = false;
    for (const Vector3& g : got) found = found || VectorLength(g - w) < 1e-4;
    EXPECT_TRUE(found) << "corner " << w.x << "," << w.y << "," << w.z << " missing";
  }
}

// Layer names that are the same once made safe for DXF, or the same but for case, go out as
// names of their own: ezdxf sees every layer with its colour and its faces.
TEST_F(ExchangeInterop, EzdxfSeesEveryLayerApart) {
  if (!HaveEzdxf()) GTEST_SKIP() << "ezdxf not installed";
  const struct {
    const char* name;
    int colour, faces;
    const char* dxfName;
  } layers[] = {{"a/b", 1, 1, "a_b~1"},
                {"a:b", 2, 2, "a_b~2"},
                {"a_b", 3, 1, "a_b"},
                {"Roof", 4, 1, "Roof"},
                {"ROOF", 5, 3, "ROOF~1"}};
  Layer* l = CurrentLayer;
  for (const auto& want : layers) {
    if (l != FirstLayer || l->firstObject) l = NewLayerAtTail();
    CurrentLayer = l;
    CopyText(l->name, want.name);
    l->colour = want.colour;
    for (int i = 0; i < want.faces; ++i) {
      Vector3 t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, double(i)}};
      PlainNewTriangleObject(t);
    }
  }
  ASSERT_EQ(Com_ExportDxf(), 1);
  const char* script = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for l in doc.layers: print("layer", l.dxf.name, abs(l.dxf.color))
for f in doc.modelspace().query("3DFACE"): print("face", f.dxf.layer)
)";
  ASSERT_EQ(RunIn(work, {kPython, "-c", script, work + "/SCENE.dxf"}, "ezdxf.log"), 0);
  std::string log = ReadFile(work + "/ezdxf.log");
  for (const auto& want : layers) {
    SCOPED_TRACE(want.name);
    std::string entry = std::string("layer ") + want.dxfName + " " + std::to_string(want.colour);
    EXPECT_NE(log.find(entry + "\n"), std::string::npos) << log;
    int faces = 0;
    const std::string face = std::string("face ") + want.dxfName + "\n";
    for (size_t at = log.find(face); at != std::string::npos; at = log.find(face, at + 1))
      faces += at == 0 || log[at - 1] == '\n';
    EXPECT_EQ(faces, want.faces);
  }
}

namespace {
// Moves a triangle by the edit operation, for builds whose triangle module has no edit
// handler of its own.
int MoveTriangle(ObjectNode* n, Layer*) {
  auto* t = static_cast<TriangleRecord*>(n->data);
  TransformPoint(&t->c0), TransformPoint(&t->c1), TransformPoint(&t->c2);
  return 1;
}
}  // namespace

// Layer names that read as numbers ("0", the default layer of every DXF file, "12 Floor",
// "nan") still start groups in the RAW file: our reader places each group's triangles where
// it is told, and assimp reads a single such group whole.
TEST_F(ExchangeInterop, RawGroupsOfNumericLayerNamesReadBack) {
  ObjectKindOps editing = KindOps[KIND_TRIANGLE];
  if (!KindOps[KIND_TRIANGLE].editOp) KindOps[KIND_TRIANGLE].editOp = MoveTriangle;
  const struct {
    const char* name;
    int triangles;
    const char* group;
  } layers[] = {
      {"0", 1, "_0"}, {"12 Floor", 2, "_12 Floor"}, {"nan", 1, "_nan"}, {"Roof", 1, "Roof"}};
  Layer* l = CurrentLayer;
  for (const auto& want : layers) {
    if (l != FirstLayer || l->firstObject) l = NewLayerAtTail();
    CurrentLayer = l;
    CopyText(l->name, want.name);
    for (int i = 0; i < want.triangles; ++i) {
      Vector3 t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
      PlainNewTriangleObject(t);
    }
  }
  ASSERT_EQ(Com_ExportRaw(), 1);
  FreeAllLayers();
  NewLayerAtHead();
  CmdTranscriptClear();
  ScriptAnswers({"100,0,0", "200,0,0", "300,0,0", "400,0,0"});
  RunningCommand = 106;
  ASSERT_EQ(ImportRaw((work + "/SCENE.raw").c_str()), 1);
  RunningCommand = 0;
  StopAnswering();
  KindOps[KIND_TRIANGLE] = editing;
  const std::string& said = CmdTranscript();
  EXPECT_EQ(said.find("Skipped"), std::string::npos) << said;
  EXPECT_EQ(AskedPrompts().size(), 4u);
  int placed[4] = {};
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next) {
    int group = static_cast<int>(static_cast<TriangleRecord*>(n->data)->c0.x / 100) - 1;
    ASSERT_TRUE(group >= 0 && group < 4);
    ++placed[group];
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(layers[i].name);
    const char* announce = i < 3 ? "\nCurrent BLOCK: " : "\nLast BLOCK: ";
    EXPECT_NE(said.find(announce + std::string(layers[i].group)), std::string::npos) << said;
    EXPECT_EQ(placed[i], layers[i].triangles);
  }

  if (!OnPath("assimp")) return;
  FreeAllLayers();
  NewLayerAtHead();
  CopyText(CurrentLayer->name, "0");
  for (int i = 0; i < 3; ++i) {
    Vector3 t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, double(i)}};
    PlainNewTriangleObject(t);
  }
  ASSERT_EQ(Com_ExportRaw(), 1);
  long faces = 0;
  Vector3 lo, hi;
  ASSERT_TRUE(ReadWithAssimp("SCENE.raw", &faces, &lo, &hi));
  EXPECT_EQ(faces, 3);
  EXPECT_TRUE(Close(hi.z, 2));
}
