// The work file: its byte layout, saving through a temporary file, loading, merging, and a
// reader that meets damaged and hostile files.
#include "files/work_file.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/render_settings.h"
#include "files_fixture.h"
#include "model/primitive.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/viewport.h"

namespace {

// A one-layer drawing with one sphere, as the tables say.
std::string OneSphereFile(int radius) {
  Bytes f;
  f.header();
  f.u8(1);
  for (int t = 1; t <= 21; ++t)
    f.u8(t).i32(t == 19 ? 1 : t == 20 ? 1 : t == 21 ? 1 : t == 14 ? 12 : 0);
  f.u8(0xFF);
  f.u8(2).u8(0xFF);  // no options: the defaults stay
  for (int n = 1; n <= 4; ++n) {
    f.u8(3).i32(n);
    f.u8(1).vec(0, 4, -10).u8(2).vec(0, 0, 0).u8(3).vec(0, 1, 0).u8(4).f64(45);
    f.u8(19).i32(5).u8(0xFF);
  }
  f.u8(4).u8(1).i32(1).u8(2).text("Balls", 12).u8(3).text("", 21).u8(4).i32(1).u8(5).i32(4);
  f.u8(6).i32(1).u8(7).i32(0).u8(8).i32(-1).u8(0xFF);
  f.u8(5).u8(1).u8(4).u8(2).text("Jade", 21).u8(6).u8(1).u8(100);
  f.u8(1).text("", 13).u8(2).i32(0).u8(3).vec(1, 2, 3).u8(4).vec(0, 0, 0).u8(5).vec(1, 1, 1);
  f.u8(6).vec(0, 0, 0).u8(7).i32(16).u8(8).i32(1).u8(9).f64(radius).u8(10).f64(0).u8(11).f64(0);
  f.u8(12).u8(0).u8(101).u8(102);
  f.u8(0xFF);
  return f.b;
}

std::string Save(const std::string& path) {
  EXPECT_EQ(SaveWorkFile(path.c_str()), 1);
  return ReadFile(path);
}

// A scene that sets every field of every kind.
void BuildBusyScene() {
  Layer* a = FirstLayer;
  strcpy(a->name, "Twelve_chars");
  strcpy(a->texture, "Jade");
  a->csg = CSG_MERGE;
  a->colour = 12;
  a->translate = Vector3(1, 2, 3);
  a->scale = Vector3(2, 2, 2);
  a->rotate = Vector3(10, 20, 30);
  a->textureTranslate = Vector3(0.5, 0, 0);
  a->textureScale = Vector3(3, 3, 3);
  a->textureRotate = Vector3(0, 45, 0);
  a->rotateXYZ = 1;
  PrimitiveRecord p;
  strcpy(p.fileName, "hill.gif");
  p.hfType = HF_POT;
  p.position = Vector3(1.5, -2.25, 3);
  p.size = Vector3(4, 5, 6);
  p.scale = Vector3(0.5, 2, 1);
  p.rotate = Vector3(15, 25, 35);
  p.segments = 200;
  p.kind = PRIM_HEIGHTFIELD;
  p.r1 = 0.1;
  p.r2 = 0.2;
  p.length = 7;
  p.flags = PRIM_OPEN | PRIM_ROTATE_XYZ;
  ObjectNode* n = NewPrimitiveObject(&p);
  strcpy(n->texture, "Gold_Texture");
  n->flags = OBJ_NO_SHADOW | OBJ_SMOOTH;
  PrimitiveRecord s = Sphere(2, Vector3(0, 1, 0));
  NewPrimitiveObject(&s);

  Layer* b = NewLayerAtTail();
  strcpy(b->name, "Block");
  b->depth = 1;  // nested in the first layer
  b->visible = 0;
  TriangleRecord tri{Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
  NewObjectNode(CloneObjectRecord(&tri, KIND_TRIANGLE), KIND_TRIANGLE);
  FaceRecord face{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
  NewObjectNode(CloneObjectRecord(&face, KIND_FACE), KIND_FACE);
  LightRecord light;
  light.flags = LIGHT_SPOT | LIGHT_JITTER;
  light.position = Vector3(5, 5, 5);
  light.colour = Vector3(1, 0.5, 0.25);
  light.coneSegments = 16, light.samples1 = 3, light.samples2 = 5, light.adaptive = 2;
  light.height = 1.5, light.width = 2.5, light.pointAt = Vector3(0, 0, 1);
  light.radius = 30, light.falloff = 45, light.tightness = 7;
  NewObjectNode(CloneObjectRecord(&light, KIND_LIGHT), KIND_LIGHT);
  PolyObject mesh;
  Vector3 pts[12];
  for (int i = 0; i < 12; ++i) pts[i] = Vector3(i % 4, i / 4, i * 0.5);
  mesh.points = pts;
  mesh.nPoints = 12;
  mesh.kind = POLY_MESH;
  mesh.segsN = 2;
  mesh.segsM = 3;
  mesh.steps = 4;
  mesh.angle = 5;
  mesh.flags = POLY_SPLINE | POLY_M_CLOSED;
  mesh.pointA = Vector3(0.3, 0, 0);
  mesh.pointB = Vector3(1, 2, 3);
  NewObjectNode(ClonePolyObject(mesh), KIND_POLYLINE);

  Layer* c = NewLayerAtTail();
  strcpy(c->name, "User");
  c->depth = 0;
  c->instanceOf = b;
  PolyObject rev;
  Vector3 line[2] = {Vector3(1, 0, 0), Vector3(1, 1, 0)};
  rev.points = line, rev.nPoints = 2, rev.kind = POLY_REVOLUTION, rev.segsM = 200, rev.segsN = 129;
  rev.angle = 360, rev.pointB = Vector3(0, 1, 0);
  NewObjectNode(ClonePolyObject(rev), KIND_POLYLINE);
  CurrentLayer = b;

  RenderSettings.fogOn = 1;
  RenderSettings.fogDistance = 33;
  strcpy(RenderSettings.extraOptions, "+A0.1");
  RenderSettings.width = 640;
  OrthoMode = 1;
  SegmentValue = 24;
  ViewportSlots[2].grid[0] = 0.25;
}

}  // namespace

// The sizes the format's tables give: 1515 bytes for the fresh drawing, 1703 with one sphere.
TEST_F(FilesTest, WorkFileSizesAndTags) {
  std::string f = Save(work + "/empty.qvb");
  ASSERT_EQ(f.size(), 1515u);
  EXPECT_EQ(f.substr(0, 35), std::string("Quorvantelbrisamer 2.10 work file!\0", 35));
  int at = 35;
  const int sizes[] = {107, 278, 218, 218, 218, 218, 222};
  const int tags[] = {1, 2, 3, 3, 3, 3, 4};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(static_cast<unsigned char>(f[at]), tags[i]) << "section " << i;
    at += sizes[i];
  }
  EXPECT_EQ(static_cast<unsigned char>(f[at]), 0xFF);
  EXPECT_EQ(at + 1, 1515);
  AddPrimitiveNode(Sphere(1));
  EXPECT_EQ(Save(work + "/one.qvb").size(), 1703u);
}

// Saving, loading and saving again gives the same bytes, for a drawing that sets everything.
TEST_F(FilesTest, WorkFileRoundTripIsExact) {
  BuildBusyScene();
  RenderSettings.endColumn = 77;
  std::string first = Save(work + "/busy.qvb");
  RenderSettings.endColumn = 5;
  FreeAllLayers();
  NewLayerAtHead();
  ASSERT_EQ(LoadWorkFile((work + "/busy.qvb").c_str()), 1);
  EXPECT_EQ(RenderSettings.endColumn, 5);  // not stored: it keeps its value
  EXPECT_STREQ(CurrentLayer->name, "Block");
  EXPECT_EQ(CurrentViewport, 1);
  Layer* user = FirstLayer->next->next;
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->instanceOf, FirstLayer->next);
  ObjectNode* newest = FirstLayer->firstObject;
  EXPECT_EQ(static_cast<PrimitiveRecord*>(newest->data)->kind, PRIM_SPHERE);
  const PolyObject* rev = static_cast<PolyObject*>(user->firstObject->data);
  EXPECT_EQ(rev->segsM, 200);  // one-byte counts read back unsigned
  EXPECT_EQ(rev->segsN, 129);
  EXPECT_STREQ(WorkFileName, "busy");
  EXPECT_STREQ(SceneName, "busy");
  std::string second = Save(work + "/busy.qvb");
  EXPECT_EQ(first, second);
  EXPECT_EQ(ListDir(work), "busy.qvb ");
}

// Whatever the commands may store comes back unchanged and without a warning: counts above
// what is drawn, and a camera on its own target (the scene export mends that one).
TEST_F(FilesTest, WhatTheProgramMayStoreComesBackUnchanged) {
  PrimitiveRecord s = Sphere(1);
  s.segments = 5000;
  AddPrimitiveNode(s);
  SegmentValue = 2000;
  const Vector3 spot(1, 2, 3);
  // The camera is the drawing's one camera: every view has it.
  SetCamera(&WorkView, &spot, &spot);
  for (Viewport& v : ViewportSlots) SetCamera(&v, &spot, &spot);
  std::string first = Save(work + "/kept.qvb");
  SegmentValue = 12;
  FreeAllLayers();
  NewLayerAtHead();
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/kept.qvb").c_str()), 1);
  EXPECT_EQ(CmdTranscript().find("Warning"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(SegmentValue, 2000);
  ASSERT_NE(FirstLayer->firstObject, nullptr);
  EXPECT_EQ(static_cast<PrimitiveRecord*>(FirstLayer->firstObject->data)->segments, 5000);
  EXPECT_EQ(WorkView.camera.z, 3);
  EXPECT_EQ(WorkView.target.z, 3);
  EXPECT_TRUE(Save(work + "/kept.qvb") == first);
}

// A hand-made file decodes as its bytes say; the header is compared ignoring case.
TEST_F(FilesTest, WorkFileHeaderChecks) {
  std::string f = OneSphereFile(3);
  std::string upper = f;
  for (int i = 0; i < 34; ++i) upper[i] = static_cast<char>(toupper(upper[i]));
  WriteFile(work + "/upper.qvb", upper);
  ASSERT_EQ(LoadWorkFile((work + "/upper.qvb").c_str()), 1);
  ASSERT_NE(FirstLayer->firstObject, nullptr);
  const PrimitiveRecord* r = static_cast<PrimitiveRecord*>(FirstLayer->firstObject->data);
  EXPECT_EQ(r->r1, 3);
  EXPECT_EQ(r->position.z, 3);
  EXPECT_STREQ(FirstLayer->firstObject->texture, "Jade");
  EXPECT_STREQ(FirstLayer->name, "Balls");
  EXPECT_EQ(FirstLayer->colour, 4);

  WriteFile(work + "/bad.qvb", "Quorvantelbrisamer 2.11 work file!" + std::string(100, '\0'));
  CmdTranscriptClear();
  EXPECT_EQ(LoadWorkFile((work + "/bad.qvb").c_str()), 0);
  EXPECT_EQ(CmdTranscript(), "\nNot a Quorvantelbrisamer 2.0A or greater work file!");
  EXPECT_STREQ(FirstLayer->name, "Balls");  // the scene is unchanged
  EXPECT_STREQ(WorkFileName, "upper");

  std::string legacy = f;
  memcpy(&legacy[19], "2.0A", 4);
  WriteFile(work + "/old.qvb", legacy);
  CmdTranscriptClear();
  EXPECT_EQ(MergeWorkFile((work + "/old.qvb").c_str()), 0);
  EXPECT_NE(CmdTranscript().find("\nMerge only works with 2.1 files."), std::string::npos);
  EXPECT_EQ(LoadWorkFile((work + "/missing.qvb").c_str()), 0);
}

// Every prefix of a file loads without harm, in bounded time, and says when it was cut.
TEST_F(FilesTest, TruncatedWorkFilesLoadWhatTheyHold) {
  BuildBusyScene();
  std::string whole = Save(work + "/busy.qvb");
  auto start = std::chrono::steady_clock::now();
  for (size_t n = 0; n < whole.size(); n += (n < 2000 ? 1 : 7)) {
    WriteFile(work + "/cut.qvb", whole.substr(0, n));
    CmdTranscriptClear();
    int r = LoadWorkFile((work + "/cut.qvb").c_str());
    ASSERT_NE(FirstLayer, nullptr) << n;
    if (n < 35) {
      EXPECT_EQ(r, 0) << n;
    } else {
      EXPECT_EQ(r, 1) << n;
      EXPECT_NE(CmdTranscript().find("ends early"), std::string::npos) << n;
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// Settings, a sub-tag the reader does not know and the fields after it.
TEST_F(FilesTest, UnknownSubtagIsSkipped) {
  std::string f = OneSphereFile(3);
  // In the settings section (at 36) put sub-tag 50 before sub-tag 1.
  f.insert(36, 1, static_cast<char>(50));
  WriteFile(work + "/odd.qvb", f);
  OrthoMode = 7;
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/odd.qvb").c_str()), 1);
  EXPECT_EQ(OrthoMode, 0);
  EXPECT_EQ(SegmentValue, 12);
  EXPECT_NE(CmdTranscript().find("1 unknown entries skipped"), std::string::npos);
}

namespace {

// A file of one or more layers built with the test encoder; each layer: name, depth,
// instance link, and a few hostile values.
struct HostileLayer {
  const char* name;
  int depth;
  int instance;
  int csg;
  int colour;
};

std::string LayersFile(std::initializer_list<HostileLayer> layers,
                       const std::string& objects = "") {
  Bytes f;
  f.header();
  for (const HostileLayer& l : layers) {
    f.u8(4).u8(2).text(l.name, 12).u8(4).i32(l.csg).u8(5).i32(l.colour).u8(7).i32(l.depth);
    f.u8(8).i32(l.instance).u8(0xFF);
  }
  f.b += objects;
  f.u8(0xFF);
  return f.b;
}

}  // namespace

TEST_F(FilesTest, HostileLayersAreMended) {
  std::string f = LayersFile({{"A", 0, 1, 9, 999},  // instances itself, bad CSG and colour
                              {"B", 60, 3, 1, 1},   // too deep; B and C instance each other
                              {"C", 0, 2, 1, -5},
                              {"D", 0, 0x7fffffff, 1, 1},  // a link to nowhere
                              {"E", 1, 4, 1, 1}});         // inside D, instances D
  WriteFile(work + "/hostile.qvb", f);
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/hostile.qvb").c_str()), 1);
  Layer* a = FirstLayer;
  Layer* b = a->next;
  Layer* c = b->next;
  Layer* d = c->next;
  Layer* e = d->next;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(a->instanceOf, nullptr);
  EXPECT_EQ(a->csg, CSG_UNION);
  EXPECT_EQ(a->colour, 255);
  EXPECT_EQ(b->depth, 1);
  EXPECT_EQ(c->colour, 0);
  EXPECT_TRUE((b->instanceOf == nullptr) != (c->instanceOf == nullptr));  // one link kept
  EXPECT_EQ(d->instanceOf, nullptr);
  EXPECT_EQ(e->instanceOf, nullptr);  // D holds E: the instance would show itself
  EXPECT_NE(CmdTranscript().find("could not sistain instance for Layer: A"), std::string::npos);
}

// The rotation order is a switch: any stored value but 0 reads as x, y, z.
TEST_F(FilesTest, LayerRotationOrderReadsAsASwitch) {
  for (int stored : {0, 1, 7, -1}) {
    Bytes f;
    f.header();
    f.u8(4).u8(9).i32(stored).u8(0xFF);
    f.u8(0xFF);
    WriteFile(work + "/order.qvb", f.b);
    ASSERT_EQ(LoadWorkFile((work + "/order.qvb").c_str()), 1) << stored;
    EXPECT_EQ(FirstLayer->rotateXYZ, stored ? 1 : 0) << stored;
  }
}

TEST_F(FilesTest, InstanceChainsDeeperThanTheStackAreRefused) {
  std::string f;
  {
    Bytes b;
    b.header();
    for (int i = 1; i <= 60; ++i) {
      char name[13];
      snprintf(name, sizeof name, "L%d", i);
      b.u8(4).u8(2).text(name, 12).u8(8).i32(i < 60 ? i + 1 : -1).u8(0xFF);
    }
    b.u8(0xFF);
    f = b.b;
  }
  WriteFile(work + "/chain.qvb", f);
  ASSERT_EQ(LoadWorkFile((work + "/chain.qvb").c_str()), 1);
  int linked = 0;
  for (Layer* l = FirstLayer; l; l = l->next) linked += l->instanceOf != nullptr;
  EXPECT_LT(linked, 59);
  EXPECT_GT(linked, 40);
}

TEST_F(FilesTest, HostileObjectsAreMendedOrLeftOut) {
  Bytes o;
  o.u8(5);
  // A negative point count: no points, the object is left out.
  o.u8(1).u8(1).u8(2).text("T", 21).u8(6).u8(0xFF).u8(100);
  o.u8(1).i32(POLY_POLYLINE).u8(9).i32(-1).u8(10).u8(101);
  // A mesh with too few points for its rows and columns.
  o.u8(100)
      .u8(1)
      .i32(POLY_MESH)
      .u8(7)
      .u8(3)
      .u8(8)
      .u8(3)
      .u8(9)
      .i32(2)
      .u8(10)
      .vec(0, 0, 0)
      .vec(1, 1, 1)
      .u8(101);
  // A good line.
  o.u8(100).u8(1).i32(POLY_POLYLINE).u8(9).i32(2).u8(10).vec(1, 2, 3).vec(4, 5, 6).u8(101);
  // A primitive with a texture without its NUL, NaN numbers and a huge segment count.
  o.u8(1).u8(4).u8(2).text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 21).u8(100);
  o.u8(3).vec(NAN, 1, 1).u8(7).i32(1000000000).u8(8).i32(PRIM_SPHERE).u8(9).f64(INFINITY).u8(101);
  // A primitive of an unknown primitive kind.
  o.u8(100).u8(8).i32(42).u8(101);
  // An object kind that does not exist: nothing after it can be read.
  o.u8(1).u8(9).u8(100).u8(1).u8(2).u8(3).u8(101).u8(102);
  WriteFile(work + "/objects.qvb", LayersFile({{"L", 0, -1, 1, 1}}, o.b));
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/objects.qvb").c_str()), 1);
  int count = 0;
  const PolyObject* line = nullptr;
  const PrimitiveRecord* sphere = nullptr;
  ObjectNode* sphereNode = nullptr;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next, ++count) {
    if (n->kind == KIND_POLYLINE) line = static_cast<PolyObject*>(n->data);
    if (n->kind == KIND_PRIMITIVE) sphere = static_cast<PrimitiveRecord*>(n->data), sphereNode = n;
  }
  EXPECT_EQ(count, 2);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->nPoints, 2);
  EXPECT_EQ(line->points[1].z, 6);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->position.x, 0);
  EXPECT_EQ(sphere->r1, 0);
  EXPECT_EQ(sphere->segments, 1000000000);  // kept: the drawing bounds what it draws
  EXPECT_EQ(strlen(sphereNode->texture), 20u);
  std::string t = CmdTranscript();
  EXPECT_NE(t.find("unknown object kind 9"), std::string::npos) << t;
  EXPECT_NE(t.find("3 damaged objects left out"), std::string::npos) << t;
  EXPECT_NE(t.find("invalid values replaced"), std::string::npos) << t;
}

// Primitives in the writer's own layout (every field, in order): a number that is not finite
// leaves the value of the primitive before, and the rest of the record is taken.
TEST_F(FilesTest, NonFiniteNumbersInAWholeRecordKeepTheValueBefore) {
  auto primitive = [](Bytes& o, const Vector3& position, double r1, int segments) {
    o.u8(1).u8(KIND_PRIMITIVE).u8(2).text("", 21).u8(6).u8(0).u8(100);
    o.u8(1).text("", 13).u8(2).i32(0).u8(3).vec(position).u8(4).vec(1, 1, 1).u8(5).vec(1, 1, 1);
    o.u8(6).vec(0, 0, 0).u8(7).i32(segments).u8(8).i32(PRIM_SPHERE).u8(9).f64(r1);
    o.u8(10).f64(0).u8(11).f64(0).u8(12).u8(0).u8(101);
  };
  Bytes o;
  o.u8(5);
  primitive(o, Vector3(1, 2, 3), 5, 8);
  primitive(o, Vector3(NAN, 7, 7), INFINITY, 24);
  primitive(o, Vector3(4, -INFINITY, 4), 6, 32);
  o.u8(102);
  WriteFile(work + "/finite.qvb", LayersFile({{"L", 0, -1, 1, 1}}, o.b));
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/finite.qvb").c_str()), 1);
  auto position = [](const PrimitiveRecord* p) {
    return std::vector<double>{p->position.x, p->position.y, p->position.z};
  };
  std::vector<const PrimitiveRecord*> read;  // newest first
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
    read.push_back(static_cast<const PrimitiveRecord*>(n->data));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(position(read[1]), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(read[1]->r1, 5);
  EXPECT_EQ(read[1]->segments, 24);
  EXPECT_EQ(position(read[0]), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(read[0]->r1, 6);
  EXPECT_EQ(read[0]->segments, 32);
  std::string t = CmdTranscript();
  EXPECT_NE(t.find("invalid values replaced"), std::string::npos) << t;
}

// A record in the layout the writer gives it is read in one step, one in any other layout
// field by field: the same values, in reverse order, make the same drawing and the same
// warnings. Among them are numbers that are not finite, ints out of their range, and texts
// with control characters and without a NUL.
TEST_F(FilesTest, WholeRecordsReadAsFieldByField) {
  using Fields = std::vector<Bytes>;  // one sub-tag and its value each
  auto record = [](const Fields& fields, bool reversed, int endTag) {
    Bytes r;
    for (size_t i = 0; i < fields.size(); ++i)
      r.b += fields[reversed ? fields.size() - 1 - i : i].b;
    return r.u8(endTag).b;
  };
  auto layer = [](int number, const char* name, int colour, const Vector3& translate) {
    Fields f(15);
    f[0].u8(1).i32(number), f[1].u8(2).text(name, 12), f[2].u8(3).text("Tex\x02ture", 21);
    f[3].u8(4).i32(1), f[4].u8(5).i32(colour), f[5].u8(6).i32(1), f[6].u8(7).i32(0);
    f[7].u8(8).i32(-1), f[8].u8(9).i32(7), f[9].u8(10).vec(translate);
    f[10].u8(11).vec(1, 2, 3), f[11].u8(12).vec(4, 5, 6), f[12].u8(13).vec(-0.0, 7, 8);
    f[13].u8(14).vec(9, 10, INFINITY), f[14].u8(15).vec(11, 12, 13);
    return f;
  };
  auto primitive = [](const char* file, const Vector3& position, double r1, int segments) {
    Fields f(12);
    f[0].u8(1).text(file, 13), f[1].u8(2).i32(3), f[2].u8(3).vec(position);
    f[3].u8(4).vec(1, 2, 3), f[4].u8(5).vec(0.5, 0.25, 2), f[5].u8(6).vec(10, 20, 30);
    f[6].u8(7).i32(segments), f[7].u8(8).i32(PRIM_HEIGHTFIELD), f[8].u8(9).f64(r1);
    f[9].u8(10).f64(-0.0), f[10].u8(11).f64(2.5), f[11].u8(12).u8(0xA5);
    return f;
  };
  auto light = [](const Vector3& colour, double radius) {
    Fields f(13);
    f[0].u8(1).u8(LIGHT_SPOT), f[1].u8(2).vec(5, 5, 5), f[2].u8(3).vec(colour);
    f[3].u8(4).i32(8), f[4].u8(5).i32(2), f[5].u8(6).i32(3), f[6].u8(7).f64(1.5);
    f[7].u8(8).f64(NAN), f[8].u8(9).i32(1), f[9].u8(10).vec(0, 0, 1), f[10].u8(11).f64(radius);
    f[11].u8(12).f64(45), f[12].u8(13).i32(6);
    return f;
  };
  auto object = [&](int kind, const Fields& fields, bool reversed) {
    Bytes o;
    o.u8(1).u8(kind).u8(2).text("Jade", 21).u8(6).u8(1).u8(100);
    return o.b + record(fields, reversed, 101);
  };
  auto file = [&](bool reversed) {
    Bytes f;
    f.header();
    f.b += "\x04" + record(layer(1, "Twelve_chars", 300, Vector3(NAN, 1, 2)), reversed, 0xFF);
    f.b += "\x04" + record(layer(2, "Second", -4, Vector3(1, 2, 3)), reversed, 0xFF);
    f.u8(5);
    f.b += object(KIND_PRIMITIVE, primitive("hills.gif", Vector3(1, 2, 3), 4, 16), reversed);
    f.b += object(KIND_PRIMITIVE, primitive("a\x01z\x1f.gif", Vector3(INFINITY, 2, 3), NAN, 0),
                  reversed);
    f.b += object(KIND_PRIMITIVE, primitive("twelve_chars", Vector3(-1, -2, -3), 5, 24), reversed);
    f.b += object(KIND_LIGHT, light(Vector3(1, 0.5, 0.25), 30), reversed);
    f.b += object(KIND_LIGHT, light(Vector3(1, NAN, 0), INFINITY), reversed);
    f.u8(102).u8(0xFF);
    return f.b;
  };
  std::string saved[2], said[2];
  for (int reversed = 0; reversed < 2; ++reversed) {
    WriteFile(work + "/records.qvb", file(reversed));
    CmdTranscriptClear();
    ASSERT_EQ(LoadWorkFile((work + "/records.qvb").c_str()), 1);
    said[reversed] = CmdTranscript();
    saved[reversed] = Save(work + "/records.qvb");
  }
  EXPECT_NE(said[0].find("invalid values replaced"), std::string::npos) << said[0];
  EXPECT_EQ(said[0], said[1]);
  EXPECT_TRUE(saved[0] == saved[1]);
  ASSERT_NE(FirstLayer->next, nullptr);
  EXPECT_EQ(FirstLayer->colour, 255);
  EXPECT_EQ(FirstLayer->next->colour, 0);
}

// Counts in a file beyond what the commands make are held to it, with the warning: a ring and
// piece count of one full byte, steps, a mesh wider than a stored mesh holds (tiles keeping its
// points) and area light samples outside 0 (none) to the most a light holds. Saved and loaded
// again, all of it comes back without a warning.
TEST_F(FilesTest, CountsBeyondWhatTheCommandsMakeAreHeld) {
  Bytes o;
  o.u8(5);
  o.u8(1).u8(1).u8(2).text("", 21).u8(6).u8(0).u8(100);
  o.u8(1).i32(POLY_REVOLUTION).u8(4).f64(360).u8(6).i32(0x7fffffff).u8(7).u8(255).u8(8).u8(255);
  o.u8(9).i32(2).u8(10).vec(1, 0, 0).vec(1, 1, 0).u8(101);
  o.u8(100).u8(1).i32(POLY_MESH).u8(6).i32(8).u8(7).u8(255).u8(8).u8(1).u8(9).i32(512).u8(10);
  for (int i = 0; i < 512; ++i) o.vec(i / 2, i % 2, 0);
  o.u8(101);
  o.u8(1).u8(5).u8(100).u8(1).u8(LIGHT_AREA).u8(5).i32(-3).u8(6).i32(99999999).u8(101).u8(102);
  WriteFile(work + "/counts.qvb", LayersFile({{"L", 0, -1, 1, 1}}, o.b));
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/counts.qvb").c_str()), 1);
  EXPECT_NE(CmdTranscript().find("invalid values replaced"), std::string::npos) << CmdTranscript();
  std::vector<const PolyObject*> polys;
  const LightRecord* light = nullptr;
  for (ObjectNode* n = FirstLayer->firstObject; n; n = n->next)
    if (n->kind == KIND_POLYLINE)
      polys.insert(polys.begin(), static_cast<PolyObject*>(n->data));
    else if (n->kind == KIND_LIGHT)
      light = static_cast<LightRecord*>(n->data);
  ASSERT_EQ(polys.size(), 3u);
  EXPECT_EQ(polys[0]->segsN, kMaxMeshCount);
  EXPECT_EQ(polys[0]->segsM, kMaxMeshCount);
  EXPECT_EQ(polys[0]->steps, kMaxPolySteps);
  EXPECT_EQ(polys[1]->segsN + polys[2]->segsN, 255);
  EXPECT_TRUE(MeshStorable(polys[1]) && MeshStorable(polys[2]));
  EXPECT_EQ(polys[2]->points[0].x, kMaxMeshCount);  // the shared border row
  EXPECT_EQ(polys[2]->points[polys[2]->nPoints - 1].x, 255);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->samples1, 0);
  EXPECT_EQ(light->samples2, kMaxLightSamples);
  const std::string first = Save(work + "/again.qvb");
  FreeAllLayers();
  NewLayerAtHead();
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/again.qvb").c_str()), 1);
  EXPECT_EQ(CmdTranscript().find("Warning"), std::string::npos) << CmdTranscript();
  EXPECT_EQ(Save(work + "/again.qvb"), first);
}

// A point count larger than the file: the format has no lengths, so the points run to the end
// of the file; what is there is read, nothing more is asked for.
TEST_F(FilesTest, HugePointCountReadsOnlyWhatTheFileHolds) {
  Bytes o;
  o.u8(5).u8(1).u8(1).u8(100);
  o.u8(1).i32(POLY_POLYLINE).u8(9).i32(0x7fffffff).u8(10).vec(1, 2, 3).vec(4, 5, 6);
  WriteFile(work + "/huge.qvb", LayersFile({{"L", 0, -1, 1, 1}}, o.b));
  CmdTranscriptClear();
  ASSERT_EQ(LoadWorkFile((work + "/huge.qvb").c_str()), 1);
  EXPECT_EQ(FirstLayer->firstObject, nullptr);  // cut inside its points: left out
  EXPECT_NE(CmdTranscript().find("ends early"), std::string::npos);
}

TEST_F(FilesTest, ObjectsBeforeAnyLayerAndControlTextsAreHarmless) {
  Bytes f;
  f.header();
  f.u8(2).u8(1).text("+A0.3\n+Ishell", 54).u8(14).i32(800).u8(24).i32(99).u8(0xFF);
  f.u8(5).u8(1).u8(4).u8(100).u8(8).i32(1).u8(9).f64(2).u8(101).u8(102);
  f.u8(0xFF);
  WriteFile(work + "/early.qvb", f.b);
  ASSERT_EQ(LoadWorkFile((work + "/early.qvb").c_str()), 1);
  ASSERT_NE(FirstLayer, nullptr);
  EXPECT_NE(FirstLayer->firstObject, nullptr);
  EXPECT_STREQ(RenderSettings.extraOptions, "+A0.3 +Ishell");
  EXPECT_EQ(RenderSettings.width, 800);
  EXPECT_EQ(RenderSettings.outputType, 4);
}

// ---- saving safely ---------------------------------------------------------------------

TEST_F(FilesTest, SaveGoesThroughTheDollarFile) {
  std::string target = work + "/drawing.qvb";
  WriteFile(target, "old");
  WriteFile(work + "/$rawing.qvb", "somebody else's file");
  AddPrimitiveNode(Sphere(1));
  std::string saved = Save(target);
  EXPECT_EQ(saved.size(), 1703u);
  EXPECT_EQ(ReadFile(work + "/$rawing.qvb"), "somebody else's file");
  EXPECT_EQ(ListDir(work), "$rawing.qvb drawing.qvb ");

  // A target whose name starts with '$' keeps its data.
  std::string dollar = work + "/$x.qvb";
  EXPECT_EQ(Save(dollar).size(), 1703u);
  ASSERT_EQ(LoadWorkFile(dollar.c_str()), 1);
  EXPECT_NE(FirstLayer->firstObject, nullptr);
}

// A full disk: the old file stays byte for byte, no temporary file remains, the names stay.
TEST_F(FilesTest, FullDiskLeavesTheOldFile) {
  std::string target = work + "/keep.qvb";
  Save(target);
  std::string before = ReadFile(target);
  CopyText(WorkFilePath, target.c_str());
  AddPrimitiveNode(Sphere(1));
  for (long limit : {0L, 34L, 500L, 1700L}) {
    WorkFileWriteLimit = limit;
    CmdTranscriptClear();
    EXPECT_EQ(SaveWorkFile((work + "/other.qvb").c_str()), 0) << limit;
    EXPECT_EQ(SaveWorkFile(target.c_str()), 0) << limit;
    WorkFileWriteLimit = -1;
    EXPECT_NE(CmdTranscript().find("\nUnable to save file, Out of disk space...Press any key!"),
              std::string::npos);
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_EQ(ListDir(work), "keep.qvb ");
    EXPECT_STREQ(WorkFileName, "keep");
    EXPECT_STREQ(WorkFilePath, target.c_str());
  }
}

// Saving into a directory the user may not write: nothing changes (run as an ordinary user
// even when the tests run as root).
TEST_F(FilesTest, UnwritableDirectoryLeavesTheOldFile) {
  std::string dir = root + "/locked";
  ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
  std::string target = dir + "/keep.qvb";
  Save(target);
  std::string before = ReadFile(target);
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  chmod(target.c_str(), 0666);
  AddPrimitiveNode(Sphere(1));
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    int r = SaveWorkFile(target.c_str());
    bool namesKept = SameString(WorkFileName, "keep");
    _exit(r == 0 && namesKept ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(target), before);
  EXPECT_EQ(ListDir(dir), "keep.qvb ");
  chmod(dir.c_str(), 0755);
}

TEST_F(FilesTest, MergeAppendsLayersAndOffsetsLinks) {
  Layer* own = FirstLayer;
  strcpy(own->name, "Own");
  Layer* b = NewLayerAtTail();
  strcpy(b->name, "Block");
  Layer* u = NewLayerAtTail();
  strcpy(u->name, "User");
  u->instanceOf = b;
  CurrentLayer = u;
  std::string path = work + "/part.qvb";
  Save(path);
  FreeAllLayers();
  NewLayerAtHead();
  strcpy(FirstLayer->name, "Mine");
  strcpy(WorkFileName, "mine");
  CopyText(WorkFilePath, "/somewhere/mine.qvb");
  ASSERT_EQ(MergeWorkFile(path.c_str()), 1);
  ASSERT_EQ(LayerCount(), 4);
  Layer* user = LayerAt(3);
  EXPECT_STREQ(user->name, "User");
  EXPECT_EQ(user->instanceOf, LayerAt(2));
  EXPECT_EQ(CurrentLayer, user);
  EXPECT_STREQ(WorkFileName, "mine");
  EXPECT_STREQ(WorkFilePath, "/somewhere/mine.qvb");
}

// Merged layers whose names the drawing (or an earlier merged layer) carries, ignoring case,
// get "~n"; the others keep their names.
TEST_F(FilesTest, MergedLayerNamesStayDistinct) {
  const char* const merged[] = {"Walls", "roof", "Roof", "Floor", "Walls~1"};
  strcpy(FirstLayer->name, merged[0]);
  for (int i = 1; i < 5; ++i) strcpy(NewLayerAtTail()->name, merged[i]);
  std::string path = work + "/part.qvb";
  Save(path);
  FreeAllLayers();
  NewLayerAtHead();
  strcpy(FirstLayer->name, "WALLS");
  strcpy(NewLayerAtTail()->name, "Roof");
  ASSERT_EQ(MergeWorkFile(path.c_str()), 1);
  const char* const want[] = {"WALLS", "Roof", "Walls~1", "roof~1", "Roof~2", "Floor", "Walls~1~1"};
  ASSERT_EQ(LayerCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(LayerAt(i)->name, want[i]);
}

TEST_F(FilesTest, LongFileNamesAreRefusedNotCut) {
  CmdTranscriptClear();
  EXPECT_EQ(SaveWorkFile((work + "/a_much_too_long_name.qvb").c_str()), 0);
  EXPECT_NE(CmdTranscript().find("too long"), std::string::npos);
  EXPECT_EQ(ListDir(work), "");
}
