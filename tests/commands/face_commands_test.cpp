// Faces and triangles: the FACE and TRIANGLE commands, the output in every face output mode,
// the edit operations and the corner editors.
#include "commands/face_commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_script.h"
#include "files/texture.h"
#include "files_fixture.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"

namespace {

std::vector<ObjectNode*> Objects(int kind) {
  std::vector<ObjectNode*> all;
  for (ObjectNode* n = CurrentLayer->firstObject; n; n = n->next)
    if (n->kind == kind) all.insert(all.begin(), n);  // oldest first
  return all;
}

const FaceRecord& FaceOf(ObjectNode* n) {
  return *static_cast<FaceRecord*>(n->data);
}
const TriangleRecord& TriangleOf(ObjectNode* n) {
  return *static_cast<TriangleRecord*>(n->data);
}

std::vector<std::string> QuestionsAsked(const std::vector<Question>& asked) {
  std::vector<std::string> p;
  for (const Question& q : asked)
    if (q.prompt != "\nCommand: " && (p.empty() || p.back() != q.prompt)) p.push_back(q.prompt);
  return p;
}

class FaceCommands : public CommandScript {};

}  // namespace

// FACE: U at corner 2 asks corner 1 again; U at corner 4 asks corner 3 again and keeps corners 1
// and 2. The command goes on to the next face until another command is chosen; TRIANGLE then
// takes U at corner 3 back to corner 2. Each corner after the first is asked with a line from
// the corner before.
TEST_F(FaceCommands, CornerByCornerWithUndo) {
  FirstLayer->colour = 10;
  std::string t = Run({"FACE", "9,9,0", "U", "0,0,0", "2,0,0", "2,2,0", "U", "2,3,0", "0,3,0",
                       "TRIANGLE", "0,0,0", "1,0,0", "U", "1,1,0", "0,1,0"});
  const std::vector<std::string> expected = {"\nFACE> Corner #1: ",
                                             "\nFACE> Corner #2 <Undo>: ",
                                             "\nFACE> Corner #1: ",
                                             "\nFACE> Corner #2 <Undo>: ",
                                             "\nFACE> Corner #3 <Undo>: ",
                                             "\nFACE> Corner #4 <Undo>: ",
                                             "\nFACE> Corner #3 <Undo>: ",
                                             "\nFACE> Corner #4 <Undo>: ",
                                             "\nFACE> Corner #1: ",
                                             "\nTRIANGLE> Corner #1: ",
                                             "\nTRIANGLE> Corner #2 <Undo>: ",
                                             "\nTRIANGLE> Corner #3 <Undo>: ",
                                             "\nTRIANGLE> Corner #2 <Undo>: ",
                                             "\nTRIANGLE> Corner #3 <Undo>: ",
                                             "\nTRIANGLE> Corner #1: "};
  std::vector<std::string> got = QuestionsAsked(asked);
  got.resize(expected.size());
  EXPECT_EQ(got, expected) << t;
  EXPECT_NE(t.find("*cancel* "), std::string::npos);
  std::vector<ObjectNode*> faces = Objects(KIND_FACE), triangles = Objects(KIND_TRIANGLE);
  ASSERT_EQ(faces.size(), 1u);
  ASSERT_EQ(triangles.size(), 1u);
  const FaceRecord& f = FaceOf(faces[0]);
  EXPECT_TRUE(Same(f.c0, {0, 0, 0}) && Same(f.c1, {2, 0, 0}) && Same(f.c2, {2, 3, 0}) &&
              Same(f.c3, {0, 3, 0}));
  const TriangleRecord& r = TriangleOf(triangles[0]);
  EXPECT_TRUE(Same(r.c0, {0, 0, 0}) && Same(r.c1, {1, 1, 0}) && Same(r.c2, {0, 1, 0}));
  // Corner 4 of the face was asked with a band from corner 3.
  for (const Question& q : asked)
    if (q.prompt == "\nFACE> Corner #4 <Undo>: ") {
      EXPECT_EQ(q.band, kBandLine);
      EXPECT_TRUE(Same(q.base, {2, 3, 0}) || Same(q.base, {2, 2, 0}));
    }
  // The objects are drawn in the layer's colour; the fixed edges in the general colour stay
  // until the next redraw, so the triangle's first edge to (1,0,0), undone, still shows.
  int general = 0, layer = 0;
  for (unsigned char c : HeadlessFrame())
    general += c == ColourScheme.general_color, layer += c == 10;
  EXPECT_GT(general, 10);
  EXPECT_GT(layer, 20);
}

// The outline, the exchange formats, EXPLODE and SHADE for both kinds.
TEST_F(FaceCommands, OutputInEveryMode) {
  FaceRecord f{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  TriangleRecord t{{0, 0, 1}, {2, 0, 1}, {0, 2, 1}};
  {
    LineRecorder rec;
    EXPECT_EQ(OutputFaceObject(&f), 0);
    ASSERT_EQ(rec.lines.size(), 4u);
    EXPECT_TRUE(Same(rec.lines[0].from, f.c0) && Same(rec.lines[3].to, f.c0));
    EXPECT_TRUE(Same(rec.lines[1].to, f.c2));
    rec.lines.clear();
    rec.hitAfter = 1;  // a pick hit on the second edge stops the outline
    EXPECT_EQ(OutputTriangleObject(&t), 1);
    EXPECT_EQ(rec.lines.size(), 2u);
  }
  FaceOutMode = FACE_RAW;
  EXPECT_EQ(CaptureExport([&] { OutputFaceObject(&f); }), "0 0 0 1 0 0 1 1 0\n1 1 0 0 1 0 0 0 0\n");
  EXPECT_EQ(CaptureExport([&] { OutputTriangleObject(&t); }), "0 0 1 2 0 1 0 2 1\n");
  FaceOutMode = FACE_DXF;
  const ModelHooks installed = Hooks;
  Hooks.dxfFace = [](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    fputs("  0\n3DFACE\n  8\nL\n", ExportFile);
    const Vector3* corners[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i)
      fprintf(ExportFile, "%d:%g,%g,%g\n", i, corners[i]->x, corners[i]->y, corners[i]->z);
  };
  EXPECT_EQ(CaptureExport([&] { OutputTriangleObject(&t); }),
            "  0\n3DFACE\n  8\nL\n0:0,0,1\n1:2,0,1\n2:0,2,1\n3:0,2,1\n");
  EXPECT_EQ(CaptureExport([&] { OutputFaceObject(&f); }),
            "  0\n3DFACE\n  8\nL\n0:0,0,0\n1:1,0,0\n2:1,1,0\n3:0,1,0\n");
  Hooks = installed;
  FaceOutMode = FACE_POV;
  EXPECT_EQ(CaptureExport([&] { OutputFaceObject(&f), OutputTriangleObject(&t); }), "");

  // EXPLODE: a face becomes the triangles (c0, c1, c2) and (c2, c3, c0); a triangle stays.
  FaceOutMode = FACE_EXPLODE;
  ExplodeCreatedCount = 0;
  EXPECT_EQ(OutputTriangleObject(&t), 0);
  EXPECT_TRUE(Objects(KIND_TRIANGLE).empty());
  const Vector3 corners[4] = {f.c0, f.c1, f.c2, f.c3};
  ObjectNode* node = NewFaceObject(corners);
  EXPECT_EQ(DrawEntity(node), 0);
  EXPECT_EQ(FaceOutMode, FACE_EXPLODE);
  std::vector<ObjectNode*> parts = Objects(KIND_TRIANGLE);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(ExplodeCreatedCount, 2);
  EXPECT_TRUE(Same(TriangleOf(parts[0]).c0, f.c0) && Same(TriangleOf(parts[0]).c2, f.c2));
  EXPECT_TRUE(Same(TriangleOf(parts[1]).c0, f.c2) && Same(TriangleOf(parts[1]).c1, f.c3) &&
              Same(TriangleOf(parts[1]).c2, f.c0));

  // SHADE: one quad, one triangle.
  static int quads, triangles;
  quads = triangles = 0;
  Hooks.shadeQuad = [](Vector3, Vector3, Vector3, Vector3) { return ++quads, 0; };
  Hooks.shadeTriangle = [](Vector3, Vector3, Vector3) { return ++triangles, 0; };
  FaceOutMode = FACE_SHADE;
  OutputFaceObject(&f);
  OutputTriangleObject(&t);
  EXPECT_EQ(quads, 1);
  EXPECT_EQ(triangles, 1);
  Hooks = installed;
  FaceOutMode = FACE_SCREEN;
}

namespace {

ObjectNode* UnitTriangle() {
  const Vector3 c[3] = {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
  ObjectNode* n = NewTriangleObject(c);
  strcpy(n->texture, "Jade");
  n->flags = OBJ_SMOOTH | OBJ_NO_SHADOW;
  return n;
}

}  // namespace

// The array placements: rectangular at 1, 2, 3 times the move; polar with 3 copies over 360
// degrees at 90, 180 and 270; scale by 2 at 2, 4 and 8 times; along a path, the last copy at
// its end. Copies carry the texture and flags; EditOp is the same afterwards.
TEST_F(FaceCommands, ArraysBuildEachCopyOnThePrevious) {
  struct Case {
    int type;
    double angle;
    std::vector<Vector3> c0;  // of the copies, in the order made
  } cases[] = {
      {0, 0, {{3, 1, 0}, {5, 2, 0}, {7, 3, 0}}},
      {1, 360, {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}},
      {2, 0, {{2, 0, 0}, {4, 0, 0}, {8, 0, 0}}},
      {3, 0, {{3, 0, 0}, {5, 0, 0}, {7, 0, 0}}},
  };
  Vector3 pathPoints[2] = {{0, 0, 0}, {6, 0, 0}};
  PolyObject path;
  path.points = pathPoints;
  path.nPoints = 2;
  path.kind = POLY_POLYLINE;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FreeAllLayers();
    NewLayerAtHead();
    ObjectNode* n = UnitTriangle();
    EditOp = EDIT_ARRAY;
    ArrayType = c.type;
    ArrayCount = 3;
    ArrayAngle = c.angle;
    ArrayPath = &path;
    BasePoint = Vector3(0, 0, 0);
    InputPoint = c.type == 2 ? Vector3(2, 0, 0) : Vector3(2, 1, 0);
    MoveVector = InputPoint - BasePoint;
    ASSERT_EQ(TriangleOperation(n), 1);
    EXPECT_EQ(EditOp, EDIT_ARRAY);
    EXPECT_TRUE(Same(MoveVector, InputPoint - BasePoint));
    std::vector<ObjectNode*> all = Objects(KIND_TRIANGLE);
    ASSERT_EQ(all.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      const TriangleRecord& r = TriangleOf(all[i + 1]);
      EXPECT_TRUE(Same(r.c0, c.c0[i], 1e-9)) << i << ": " << r.c0.x << "," << r.c0.y;
      EXPECT_STREQ(all[i + 1]->texture, "Jade");
      EXPECT_EQ(all[i + 1]->flags, OBJ_SMOOTH | OBJ_NO_SHADOW);
    }
  }
  ArrayPath = nullptr;
}

// MIRROR keeps the source and adds a mirrored copy with its texture and flags, or mirrors in
// place; COPY moves the copy; MOVE changes the object itself; the assignments touch only
// their bit.
TEST_F(FaceCommands, CopyMirrorMoveAndAssign) {
  const Vector3 c[4] = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}};
  ObjectNode* n = NewFaceObject(c);
  strcpy(n->texture, "Jade");
  n->flags = OBJ_NO_SHADOW | OBJ_SMOOTH;
  BasePoint = Vector3(0, 0, 0);
  InputPoint = Vector3(0, 1, 0);
  MoveVector = InputPoint - BasePoint;

  EditOp = EDIT_MIRROR;
  MirrorEraseOriginals = 0;
  ASSERT_EQ(FaceOperation(n), 1);
  EXPECT_EQ(EditOp, EDIT_MIRROR);
  std::vector<ObjectNode*> all = Objects(KIND_FACE);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(Same(FaceOf(all[0]).c0, {1, 0, 0}));
  EXPECT_TRUE(Same(FaceOf(all[1]).c0, {-1, 0, 0}));
  EXPECT_STREQ(all[1]->texture, "Jade");
  EXPECT_EQ(all[1]->flags, OBJ_NO_SHADOW | OBJ_SMOOTH);

  MirrorEraseOriginals = 1;
  ASSERT_EQ(FaceOperation(n), 1);
  EXPECT_EQ(Objects(KIND_FACE).size(), 2u);
  EXPECT_TRUE(Same(FaceOf(n).c1, {-2, 0, 0}));
  MirrorEraseOriginals = 0;

  EditOp = EDIT_COPY;
  MoveVector = Vector3(0, 0, 5);
  ASSERT_EQ(FaceOperation(n), 1);
  EXPECT_TRUE(Same(FaceOf(Objects(KIND_FACE).back()).c3, {-1, 1, 5}));
  EditOp = EDIT_MOVE;
  ASSERT_EQ(FaceOperation(n), 1);
  EXPECT_TRUE(Same(FaceOf(n).c3, {-1, 1, 5}));
  EXPECT_EQ(Objects(KIND_FACE).size(), 3u);

  DefaultNoShadow = 0;
  EditOp = EDIT_ASSIGN_NO_SHADOW;
  FaceOperation(n);
  EXPECT_EQ(n->flags, OBJ_SMOOTH);
  DefaultSmooth = 0;
  EditOp = EDIT_ASSIGN_SMOOTH;
  FaceOperation(n);
  EXPECT_EQ(n->flags, 0);
  strcpy(CurrentTextureName, "Gold");
  EditOp = EDIT_ASSIGN_TEXTURE;
  FaceOperation(n);
  EXPECT_STREQ(n->texture, "Gold");
  CurrentTextureName[0] = '\0';
  // Erasing and changing layers are the selection walk's; here they change nothing.
  EditOp = EDIT_ERASE;
  EXPECT_EQ(FaceOperation(n), 1);
  EXPECT_EQ(Objects(KIND_FACE).size(), 3u);
}

// The corner editor: Prev at 1 goes to the last corner, Next after the last to 1; Move with an
// empty answer keeps the corner, with a point stores it; Exit returns 1. A left prompt
// returns 0.
TEST_F(FaceCommands, CornerEditors) {
  FaceRecord f{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::string t;
  int r = Call(
      {"P", "N", "N", "M", "", "M", "5,6,0", "E"},
      [](void* p) { return EditFace(static_cast<FaceRecord*>(p)); }, &f, &t);
  EXPECT_EQ(r, 1) << t;
  const char* ask = "\nFACE Edit <Move,Next,Prev,Exit>: ";
  EXPECT_EQ(t, std::string("\nPosition: 1") + ask + "\nPosition: 4" + ask + "\nPosition: 1" + ask +
                   "\nPosition: 2" + ask + "\nPoint <1,0,0>: " + "\nPosition: 2" + ask +
                   "\nPoint <1,0,0>: " + "\nPosition: 2" + ask);
  EXPECT_NE(t.find("\nPoint <1,0,0>: "), std::string::npos) << t;
  EXPECT_TRUE(Same(f.c1, {5, 6, 0}));
  EXPECT_TRUE(Same(f.c0, {0, 0, 0}));
  EXPECT_EQ(CrossMarkerShown, 0);

  TriangleRecord tr{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  r = Call(
      {"P", "M", "3,3,0"},
      [](void* p) { return Com_EditTriangle(static_cast<TriangleRecord*>(p)); }, &tr, &t);
  EXPECT_EQ(r, 0);  // the script ran out: the prompt was left
  EXPECT_NE(t.find("\nTRIANGLE Edit <Move,Next,Prev,Exit>: \nPosition: 3"), std::string::npos) << t;
  EXPECT_TRUE(Same(tr.c2, {3, 3, 0}));
}

// Answers that are no finite point or number are refused with a message and asked again (the
// refused text stays on the line for mending: the script rubs it out); nothing that is not
// finite is stored.
TEST_F(FaceCommands, NonFiniteAnswersAreRefused) {
  const std::string rub(12, '\b');
  std::string t = Run({"TRIANGLE", "1e999,0,0", rub + "nan,0,0", rub + "0,0,0", "0,inf,0",
                       rub + "1,0,0", "0,1,0", "AREALIGHT", "0,0,0", "0,0,5", "nan", rub + "1e999",
                       rub + "2", "inf", rub + "3"});
  EXPECT_NE(t.find("\nInvalid coordinates"), std::string::npos) << t;
  EXPECT_NE(t.find("\nInvalid number"), std::string::npos) << t;
  std::vector<ObjectNode*> triangles = Objects(KIND_TRIANGLE), lights = Objects(KIND_LIGHT);
  ASSERT_EQ(triangles.size(), 1u) << t;
  const TriangleRecord& r = TriangleOf(triangles[0]);
  EXPECT_TRUE(Same(r.c0, {0, 0, 0}) && Same(r.c1, {1, 0, 0}) && Same(r.c2, {0, 1, 0}));
  ASSERT_EQ(lights.size(), 1u) << t;
  const LightRecord& l = *static_cast<LightRecord*>(lights[0]->data);
  EXPECT_DOUBLE_EQ(l.height, 2);
  EXPECT_DOUBLE_EQ(l.width, 3);
}
