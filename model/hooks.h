// The points where the scene model calls up into the layers above it: the working viewport's
// line drawing and draw mode, the screen's colour and write mode, the console, the exporters'
// face writers, the shader and the face and triangle constructors. The program's install step
// (app/install.cpp) fills these pointers once at start-up; a null pointer makes the model do
// nothing there (or, for the constructors, its plain fallback), so the model runs and is
// tested on its own.
#pragma once

#include "model/curve.h"
#include "model/vector3.h"

struct ObjectNode;
struct PolyObject;

// Draw modes of the working viewport (the viewport's DrawMode enumeration).
enum : int { MODEL_DRAW = 0, MODEL_PREVIEW = 1, MODEL_PICK = 2 };
// The screen's write modes the model uses (the platform's copy and XOR modes).
enum : int { MODEL_WRITE_COPY = 2, MODEL_WRITE_XOR = 3 };

// One step of a pen path over an array of points: the pen goes to points[index], drawing a line
// from where it was when `line` is set.
struct PenStep {
  unsigned short index;
  unsigned short line;
};

struct ModelHooks {
  // ---- working viewport (ui/viewport) ----
  // MoveTo3D / LineTo3D on WorkView; LineTo3D returns 1 on a pick hit or an interruption.
  void (*moveTo3D)(const Vector3* p);
  int (*lineTo3D)(const Vector3* p);
  // The steps in order on WorkView, as MoveTo3D (line 0) and LineTo3D (line 1) of
  // points[index] would take them, with each point projected once; stops at the first line
  // that returns 1 and returns 1, else 0.
  int (*penPath3D)(const Vector3* points, int nPoints, const PenStep* steps, int nSteps);
  // 1 when no line between points of the hull of these, each placed to within `slack` world
  // units of where the hull holds it, would draw anything on WorkView drawing as it is now;
  // 0 when one might (always 0 but for a plain redraw of a parallel view).
  int (*hullOutOfSight)(const Vector3* points, int nPoints, double slack);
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

  // ---- giving way (ui/startup, platform) ----
  // 1 while a terminating signal or the window's close waits for the input loop.
  int (*exitPending)();
  // 1 when a Ctrl-C was queued (and is taken from the queue), other keys left for the prompt.
  int (*takeBreakKey)();

  // ---- screen (platform) ----
  // The drawing colour (get and set), the write mode (MODEL_WRITE_*), and lines in screen
  // pixels: the marker drawings of the walks.
  int (*getColor)();
  void (*setColor)(int index);
  void (*setWriteMode)(int mode);
  void (*moveTo2D)(int x, int y);
  void (*lineTo2D)(int x, int y);

  // ---- console (ui/console) ----
  void (*print)(const char* text);  // CmdPrintf("%s", text)

  // ---- exporters (files/) ----
  int (*spoolPovTriangle)(Vector3 a, Vector3 b, Vector3 c);  // 1 written
  // One 3DFACE record of the DXF export (a triangle repeats its last corner).
  void (*dxfFace)(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
  // One triangle line of the RAW export.
  void (*rawTriangle)(const Vector3& a, const Vector3& b, const Vector3& c);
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
// A pen path through the hook, else step by step through ModelMoveTo and ModelLineTo.
int ModelPenPathByStep(const Vector3* points, const PenStep* steps, int nSteps);
inline int ModelPenPath(const Vector3* points, int nPoints, const PenStep* steps, int nSteps) {
  if (Hooks.penPath3D) return Hooks.penPath3D(points, nPoints, steps, nSteps);
  return ModelPenPathByStep(points, steps, nSteps);
}
inline int ModelDrawMode() { return Hooks.getDrawMode ? Hooks.getDrawMode() : MODEL_DRAW; }
inline void ModelSetDrawMode(int mode) {
  if (Hooks.setDrawMode) Hooks.setDrawMode(mode);
}
// The screen's drawing colour; 0 without a screen.
inline int ModelGetColor() { return Hooks.getColor ? Hooks.getColor() : 0; }
inline void ModelSetColor(int index) {
  if (Hooks.setColor) Hooks.setColor(index);
}
inline void ModelSetWriteMode(int mode) {
  if (Hooks.setWriteMode) Hooks.setWriteMode(mode);
}
// A line between two screen pixels.
inline void ModelLine2D(int x1, int y1, int x2, int y2) {
  if (Hooks.moveTo2D) Hooks.moveTo2D(x1, y1);
  if (Hooks.lineTo2D) Hooks.lineTo2D(x2, y2);
}

// The plain constructors (used when the hooks are null): a copied record pushed with
// NewObjectNode; null when out of memory.
ObjectNode* PlainNewTriangleObject(const Vector3* corners);
ObjectNode* PlainNewFaceObject(const Vector3* corners);

// The curve walk used by the path arrays: through the hooks, else the curve module directly.
long double ModelPolylineLength(const PolyObject* p);
void ModelPolylinePointAtLength(const PolyObject* p, Vector3* out, long double s);
