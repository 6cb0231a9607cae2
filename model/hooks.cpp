/*
 * Holds the global hook table and the fallbacks that let the model work with hooks left null. Pen
 * paths break down into single moves and lines, new faces become plain records pushed onto the
 * current layer, and curve queries go to the curve module.
 */
#include "model/hooks.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "model/layer.h"
#include "model/records.h"

ModelHooks Hooks;

int ModelPenPathByStep(const Vector3* points, const PenStep* steps, int nSteps) {
  for (int k = 0; k < nSteps; ++k) {
    const Vector3* p = &points[steps[k].index];
    if (!steps[k].line)
      ModelMoveTo(p);
    else if (ModelLineTo(p))
      return 1;
  }
  return 0;
}

void ModelPrintf(const char* fmt, ...) {
  if (!Hooks.print) return;
  char line[256];
  va_list ap;
  va_start(ap, fmt);
  // Longer text is cut to 255 characters plus the terminator. The buffer is local, so the hook may
  // use the pointer only during the call.
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  Hooks.print(line);
}

ObjectNode* PlainNewTriangleObject(const Vector3* corners) {
  TriangleRecord* t = new (std::nothrow) TriangleRecord;
  if (!t) return nullptr;
  t->c0 = corners[0];
  t->c1 = corners[1];
  t->c2 = corners[2];
  ObjectNode* n = NewObjectNode(t, KIND_TRIANGLE);
  // On failure the node has not taken the record, so it is still owned here and must be freed.
  if (!n) delete t;
  return n;
}

ObjectNode* PlainNewFaceObject(const Vector3* corners) {
  FaceRecord* f = new (std::nothrow) FaceRecord;
  if (!f) return nullptr;
  f->c0 = corners[0];
  f->c1 = corners[1];
  f->c2 = corners[2];
  f->c3 = corners[3];
  ObjectNode* n = NewObjectNode(f, KIND_FACE);
  if (!n) delete f;
  return n;
}

long double ModelPolylineLength(const PolyObject* p) {
  return Hooks.polylineLength ? Hooks.polylineLength(p) : PolylineLength(p);
}

void ModelPolylinePointAtLength(const PolyObject* p, Vector3* out, long double s) {
  if (Hooks.polylinePointAtLength)
    Hooks.polylinePointAtLength(p, out, s);
  else
    PolylinePointAtLength(p, out, s);
}
