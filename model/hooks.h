// The points where the scene model calls up into the layers above it: the working viewport's
// line drawing and draw mode, the console, the exporters' record writers, the shader and the
// face and triangle constructors. The higher modules fill these pointers at start-up; a null
// pointer makes the model do nothing there (or, for the constructors, its plain fallback),
// so the model runs and is tested on its own.
#pragma once

#include "model/curve.h"
#include "model/vector3.h"

struct ObjectNode;
struct PolyObject;

// Draw modes of the working viewport (the viewport's DrawMode enumeration).
enum : int { MODEL_DRAW = 0, MODEL_PREVIEW = 1, MODEL_PICK = 2 };

struct ModelHooks {
  // ---- working viewport (ui/viewport) ----
  // MoveTo3D / LineTo3D on WorkView; LineTo3D returns 1 on a pick hit or an interruption.
  void (*moveTo3D)(const Vector3* p);
  int (*lineTo3D)(const Vector3* p);
  int (*getDrawMode)();             // WorkView.drawMode; null reads as MODEL_DRAW
  void (*setDrawMode)(int mode);    // WorkView.drawMode := mode
  // WorkView's pick box in screen pixels (xmin, ymin, xmax, ymax).
  void (*setPickBox)(int xmin, int ymin, int xmax, int ymax);
  // Projection of p in WorkView (screen pixels, before truncation).
  void (*worldToScreen)(const Vector3* p, double* sx, double* sy);
  // Saves and clears (on = 1) or restores (on = 0) the SNAP flag of WorkView and the slots.
  void (*setSnapSuspended)(int on);
  // RedrawAll of the view commands: every viewport drawn again.
  void (*redrawAll)();

  // ---- start-up (ui/startup) ----
  // 1 while a terminating signal or the window's close waits for the input loop.
  int (*exitPending)();

  // ---- console (ui/console) ----
  void (*print)(const char* text);  // CmdPrintf("%s", text)

  // ---- exporters (files/) ----
  int (*spoolPovTriangle)(Vector3 a, Vector3 b, Vector3 c);  // 1 written
  void (*dxfLayerGroup)();                                  // "  8" and the export layer name
  void (*dxfPoint)(const char* digit, const Vector3* p);    // "  1<d>" x, "  2<d>" y, "  3<d>" z
  const char* (*currentTextureName)();                      // the texture last chosen

  // ---- shading (ui/shade) ----
  int (*shadeTriangle)(Vector3 a, Vector3 b, Vector3 c);
  int (*shadeQuad)(Vector3 a, Vector3 b, Vector3 c, Vector3 d);

  // ---- face and triangle objects (commands/) ----
  // NewTriangleObject / NewFaceObject: a new object at the head of CurrentLayer, null when
  // out of memory. Null hooks use the model's plain constructors below.
  ObjectNode* (*newTriangleObject)(const Vector3* corners);
  ObjectNode* (*newFaceObject)(const Vector3* corners);

  // ---- curve of a polyline object (model/curve) ----
  // PolylineLength / PolylinePointAtLength by default; a null hook also walks the curve.
  long double (*polylineLength)(const PolyObject* p) = PolylineLength;
  void (*polylinePointAtLength)(const PolyObject* p, Vector3* out, long double s) =
      PolylinePointAtLength;
};

extern ModelHooks Hooks;

// Printing through the console hook, formatted like printf into one 256-byte line.
void ModelPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Thin wrappers used by every drawing routine of the model.
inline void ModelMoveTo(const Vector3* p) {
  if (Hooks.moveTo3D) Hooks.moveTo3D(p);
}
inline int ModelLineTo(const Vector3* p) { return Hooks.lineTo3D ? Hooks.lineTo3D(p) : 0; }
inline int ModelDrawMode() { return Hooks.getDrawMode ? Hooks.getDrawMode() : MODEL_DRAW; }
inline void ModelSetDrawMode(int mode) {
  if (Hooks.setDrawMode) Hooks.setDrawMode(mode);
}

// The plain constructors (used when the hooks are null): a copied record pushed with
// NewObjectNode; null when out of memory.
ObjectNode* PlainNewTriangleObject(const Vector3* corners);
ObjectNode* PlainNewFaceObject(const Vector3* corners);

// The curve walk used by the path arrays: through the hooks, else the curve module directly.
long double ModelPolylineLength(const PolyObject* p);
void ModelPolylinePointAtLength(const PolyObject* p, Vector3* out, long double s);
