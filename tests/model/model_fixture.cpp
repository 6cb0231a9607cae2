#include "model_fixture.h"

#include <cmath>

#include "app/program_state.h"
#include "base/text.h"
#include "model/primitive.h"

Recorder Rec;

namespace {
void RecMove(const Vector3* p) { Rec.pen = *p; }
int RecLine(const Vector3* p) {
  Segment s{Rec.pen, *p};
  Rec.pen = *p;
  int call = Rec.lineCalls++;
  if (Rec.drawMode == MODEL_PICK) {
    Vector3 mid = (s.a + s.b) / 2;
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
void RecDxfLayer() { fputs("  8\nL\n", ExportFile); }
void RecDxfPoint(const char* d, const Vector3* p) {
  fprintf(ExportFile, "  1%s\n%g\n  2%s\n%g\n  3%s\n%g\n", d, p->x, d, p->y, d, p->z);
}
}  // namespace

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
  Hooks.dxfLayerGroup = RecDxfLayer;
  Hooks.dxfPoint = RecDxfPoint;
}

std::vector<std::pair<std::vector<double>, std::vector<double>>> EdgeKeys() {
  std::vector<std::pair<std::vector<double>, std::vector<double>>> keys;
  auto r = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
  for (const Segment& s : Rec.lines) {
    std::vector<double> a{r(s.a.x), r(s.a.y), r(s.a.z)}, b{r(s.b.x), r(s.b.y), r(s.b.z)};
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
  KindOps[KIND_FACE] = {TestFaceOutput, TestFaceEdit};
  KindOps[KIND_TRIANGLE] = {TestTriangleOutput, nullptr};
}

void ModelTest::TearDown() {
  FreeAllLayers();
  Hooks = ModelHooks();
  KindOps[KIND_FACE] = {};
  KindOps[KIND_TRIANGLE] = {};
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
  CurrentLayer = l;
  Vector3 q[4] = {a, b, c, d};
  ObjectNode* n = PlainNewFaceObject(q);
  CurrentLayer = keep;
  return n;
}
