#include "model_fixture.h"

#include <cmath>

#include "app/program_state.h"
#include "base/text.h"
#include "model/polyline.h"
#include "model/primitive.h"

Recorder Rec;

namespace {
void RecMove(const Vector3* p) { Rec.pen = *p; }
// Moves the pen and counts the call in both modes, but a pick only reports a hit and records no
// line. A return of 1 asks the caller to stop.
int RecLine(const Vector3* p) {
  Segment s{Rec.pen, *p};
  Rec.pen = *p;
  // Takes the index before the increment, so stopAfter = 0 stops on the first line, which is still
  // recorded, and -1 matches no call.
  int call = Rec.lineCalls++;
  if (Rec.drawMode == MODEL_PICK) {
    Vector3 mid = (s.a + s.b) / 2;
    // Only three points are tested: a line from (0, 0) to (100, 0) is hit near x = 50 through its
    // midpoint, but not by a small box near x = 25.
    return InPickBox(s.a) || InPickBox(s.b) || InPickBox(mid) ? 1 : 0;
  }
  Rec.lines.push_back(s);
  return call == Rec.stopAfter ? 1 : 0;
}
int RecGetMode() { return Rec.drawMode; }
void RecSetMode(int m) { Rec.drawMode = m; }
void RecPickBox(int a, int b, int c, int d) {
  Rec.pick[0] = a;
  Rec.pick[1] = b;
  Rec.pick[2] = c;
  Rec.pick[3] = d;
}
void RecToScreen(const Vector3* p, double* x, double* y) {
  *x = p->x;
  *y = p->y;
}
void RecPrint(const char* t) { Rec.console += t; }
void RecRedraw() { ++Rec.redraws; }
void RecSnap(int on) { Rec.snapSuspended = on; }
int RecShadeTri(Vector3 a, Vector3 b, Vector3 c) {
  Rec.shaded.push_back({a, b, c});
  return 1;
}
int RecShadeQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Rec.shaded.push_back({a, b, c, d});
  return 1;
}
// The exporters' writers as the files module has them (3DFACE of layer "L", one RAW line of
// nine "%g"), so the tests read the faces the sinks hand over in the files' own form.
void RecDxfFace(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  if (!ExportFile) return;
  fputs("  0\n3DFACE\n  8\nL\n", ExportFile);
  const char* digit = "0123";
  const Vector3* corners[4] = {&a, &b, &c, &d};
  for (int i = 0; i < 4; ++i) {
    const Vector3* p = corners[i];
    // The corner index becomes the second digit of the group codes: corner 0 writes 10, 20, 30 and
    // corner 3 writes 13, 23, 33.
    const char k = digit[i];
    fprintf(ExportFile, "  1%c\n%g\n  2%c\n%g\n  3%c\n%g\n", k, p->x, k, p->y, k, p->z);
  }
}
void RecRawTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
  if (!ExportFile) return;
  fprintf(ExportFile, "%g %g %g %g %g %g %g %g %g\n", a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
}
}  // namespace

void InstallScreenHooks() {
  Hooks.getColor = X11_GetColor;
  Hooks.setColor = X11_SetColor;
  Hooks.setWriteMode = X11_SetWriteMode;
  Hooks.moveTo2D = X11_MoveTo;
  Hooks.lineTo2D = X11_LineTo;
}

void InstallRecorder() {
  Rec = Recorder();
  Hooks = ModelHooks();
  Hooks.moveTo3D = RecMove;
  Hooks.lineTo3D = RecLine;
  Hooks.getDrawMode = RecGetMode;
  Hooks.setDrawMode = RecSetMode;
  Hooks.setPickBox = RecPickBox;
  Hooks.worldToScreen = RecToScreen;
  Hooks.print = RecPrint;
  Hooks.redrawAll = RecRedraw;
  Hooks.setSnapSuspended = RecSnap;
  Hooks.shadeTriangle = RecShadeTri;
  Hooks.shadeQuad = RecShadeQuad;
  Hooks.dxfFace = RecDxfFace;
  Hooks.rawTriangle = RecRawTriangle;
  // Must follow the reset of Hooks above, which would otherwise wipe the screen hooks.
  InstallScreenHooks();
}

std::vector<std::pair<std::vector<double>, std::vector<double>>> EdgeKeys() {
  std::vector<std::pair<std::vector<double>, std::vector<double>>> keys;
  // Rounds to nine decimals so that corners computed along different paths compare equal; adding
  // 0.0 turns -0 into 0.
  auto r = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  for (const Segment& s : Rec.lines) {
    std::vector<double> a{r(s.a.x), r(s.a.y), r(s.a.z)}, b{r(s.b.x), r(s.b.y), r(s.b.z)};
    // Orders the ends, so (1,0,0) to (0,0,0) gives the same key as its reverse. Repeated edges
    // stay in the list, which lets a test detect them.
    if (b < a) std::swap(a, b);
    keys.push_back({a, b});
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

int TestFaceOutput(ObjectNode* n) {
  FaceRecord* f = static_cast<FaceRecord*>(n->data);
  Vector3 q[4] = {f->c0, f->c1, f->c2, f->c3};
  return OutputQuad(q, 15);
}

int TestFaceEdit(ObjectNode* n, Layer*) {
  FaceRecord* f = static_cast<FaceRecord*>(n->data);
  TransformPoint(&f->c0);
  TransformPoint(&f->c1);
  TransformPoint(&f->c2);
  TransformPoint(&f->c3);
  return 1;
}

int TestTriangleOutput(ObjectNode* n) {
  TriangleRecord* t = static_cast<TriangleRecord*>(n->data);
  Vector3 q[3] = {t->c0, t->c1, t->c2};
  return OutputTriangle(q, 7);
}

void ModelTest::SetUp() {
  HeadlessReset();
  ResetProgramState();
  X11_SetVideoMode(18);
  InstallRecorder();
  ViewAxisRowsHook = nullptr;
  // The model's own kinds and object-freed hooks, as the program installs them; faces and
  // triangles get the tests' stand-ins.
  KindOps[KIND_POLYLINE] = {OutputPolyNode, EditPolyNode};
  KindOps[KIND_PRIMITIVE] = {OutputPrimitiveNode, EditPrimitiveNode};
  AddObjectFreedHook(ForgetEditedObject);
  AddObjectFreedHook(ForgetArrayPath);
  KindOps[KIND_FACE] = {TestFaceOutput, TestFaceEdit};
  KindOps[KIND_TRIANGLE] = {TestTriangleOutput, nullptr};
}

void ModelTest::TearDown() {
  FreeAllLayers();
  Hooks = ModelHooks();
  KindOps[KIND_FACE] = {};
  KindOps[KIND_TRIANGLE] = {};
  // A failed ASSERT leaves the test body early, so modes it had switched are restored here.
  FaceOutMode = FACE_SCREEN;
  EditOp = EDIT_NONE;
  InstanceDepth = 0;
  if (ExportFile) {
    fclose(ExportFile);
    ExportFile = nullptr;
  }
}

Layer* ModelTest::AddLayer(const char* name, int depth) {
  Layer* l = NewLayerAtTail();
  CopyText(l->name, name);
  l->depth = depth;
  return l;
}

ObjectNode* ModelTest::AddFace(Layer* l, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Layer* keep = CurrentLayer;
  // PlainNewFaceObject takes no layer argument, so the current layer is switched for the call and
  // then put back.
  CurrentLayer = l;
  Vector3 q[4] = {a, b, c, d};
  ObjectNode* n = PlainNewFaceObject(q);
  CurrentLayer = keep;
  return n;
}
