#include "model/hooks.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "model/layer.h"
#include "model/records.h"

ModelHooks Hooks = {};

void ModelPrintf(const char* fmt, ...) {
  if (!Hooks.print) return;
  char line[256];
  va_list ap;
  va_start(ap, fmt);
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
  if (Hooks.polylineLength) return Hooks.polylineLength(p);
  if (!p || !p->points || p->nPoints < 2) return 0;
  long double total = 0;
  for (int i = 1; i < p->nPoints; ++i) total += VectorLength(p->points[i] - p->points[i - 1]);
  if (p->flags & POLY_CLOSED) total += VectorLength(p->points[0] - p->points[p->nPoints - 1]);
  return total;
}

void ModelPolylinePointAtLength(const PolyObject* p, Vector3* out, long double s) {
  if (Hooks.polylinePointAtLength) {
    Hooks.polylinePointAtLength(p, out, s);
    return;
  }
  if (!p || !p->points || p->nPoints < 1) return;
  int n = p->nPoints;
  int chords = (p->flags & POLY_CLOSED) ? n : n - 1;
  for (int i = 0; i < chords; ++i) {
    const Vector3& a = p->points[i];
    const Vector3& b = p->points[(i + 1) % n];
    long double len = VectorLength(b - a);
    if (s <= len) {
      double t = len > 0 ? static_cast<double>(s / len) : 0.0;
      *out = a + (b - a) * t;
      return;
    }
    s -= len;
  }
  *out = (p->flags & POLY_CLOSED) ? p->points[0] : p->points[n - 1];
}
