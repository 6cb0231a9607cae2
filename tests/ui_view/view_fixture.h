// A fresh 640 x 480 headless screen with the program's metrics and default colours, and
// fresh viewports, for the viewport tests.
#pragma once

#include <vector>

#include "app/program_state.h"
#include "app/install.h"
#include "base/text.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/walks.h"
#include "platform/headless/headless.h"
#include "platform/x11.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/screen.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"
#include "ui/viewport_draw.h"

inline void OpenScreen() {
  HeadlessReset();
  ResetProgramState();
  X11_SetVideoMode(18);
  SetScreenMetrics(640, 480, 256, 8, 96);  // sidePanelX 544, InputLineY 435
  InstallProgram();
  X11_SetWriteMode(kWriteCopy);
  CmdTranscriptClear();
}

// The default camera of the program: from (0, 4, -10) at the origin, 45 degrees.
inline void DefaultCamera(Viewport* v) {
  v->up = Vector3(0, 1, 0);
  Vector3 location(0, 4, -10), lookAt(0, 0, 0);
  SetCamera(v, &location, &lookAt);
  SetCameraAngle(v, 45);
}

// Pixels of colour c inside the rectangle (inclusive).
inline int CountColour(int c, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += HeadlessPixel(x, y) == c;
  return n;
}

// Non-zero pixels of the whole buffer outside the rectangle.
inline int CountOutside(int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = 0; y < HeadlessHeight(); ++y)
    for (int x = 0; x < HeadlessWidth(); ++x)
      if ((x < x1 || x > x2 || y < y1 || y > y2) && HeadlessPixel(x, y) != 0) ++n;
  return n;
}

// Clears the whole frame buffer to colour 0 (copy mode).
inline void ClearScreen() {
  X11_SetWriteMode(kWriteCopy);
  X11_SetColor(0);
  X11_Rectangle(3, 0, 0, HeadlessWidth() - 1, HeadlessHeight() - 1);
}

// A stand-in face output for the tests: the four edges through the display transform, the
// way every object kind draws on the screen road.
inline int DrawTestFace(ObjectNode* n) {
  const FaceRecord* f = static_cast<const FaceRecord*>(n->data);
  Vector3 c[4] = {f->c0, f->c1, f->c2, f->c3};
  for (Vector3& p : c) XformForDisplay(&p);
  ModelMoveTo(&c[0]);
  for (int i = 1; i <= 4; ++i)
    if (ModelLineTo(&c[i % 4])) return 1;
  return 0;
}

// A scene of one layer; AddTestFace puts a face on it (selected when asked).
struct TestScene {
  ObjectKindOps saved;
  TestScene() {
    saved = KindOps[KIND_FACE];
    KindOps[KIND_FACE].output = DrawTestFace;
    FreeAllLayers();
    NewLayerAtHead();
    SelectedCount = 0;
  }
  ~TestScene() {
    FreeAllLayers();
    SelectedCount = 0;
    KindOps[KIND_FACE] = saved;
  }
  ObjectNode* AddTestFace(Vector3 a, Vector3 b, Vector3 c, Vector3 d, bool selected = false) {
    FaceRecord f{a, b, c, d};
    ObjectNode* n = NewObjectNode(CloneObjectRecord(&f, KIND_FACE), KIND_FACE);
    if (n && selected) SelectObject(n, 1, CurrentLayer);
    return n;
  }
};
