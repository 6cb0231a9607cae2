// Faces and triangles. The two modules are twins that differ only in their corner count, so
// each routine is written once over the count and named twice.
#include "commands/face_commands.h"

#include <cstdio>

#include "commands/object_edit.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/transform.h"
#include "model/walks.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// The corners of a record as an array and back (the records keep them as named fields).
void Corners(const FaceRecord& f, Vector3 c[4]) {
  c[0] = f.c0, c[1] = f.c1, c[2] = f.c2, c[3] = f.c3;
}
void Corners(const TriangleRecord& t, Vector3 c[3]) {
  c[0] = t.c0, c[1] = t.c1, c[2] = t.c2;
}
Vector3* CornerAt(FaceRecord* f, int i) {
  return i == 0 ? &f->c0 : i == 1 ? &f->c1 : i == 2 ? &f->c2 : &f->c3;
}
Vector3* CornerAt(TriangleRecord* t, int i) {
  return i == 0 ? &t->c0 : i == 1 ? &t->c1 : &t->c2;
}

// The outline c0 .. c(n-1), c0 through the display transform.
int DrawOutline(Vector3* c, int n) {
  for (int i = 0; i < n; ++i) XformForDisplay(&c[i]);
  ModelMoveTo(&c[0]);
  for (int i = 1; i <= n; ++i)
    if (ModelLineTo(&c[i % n])) return 1;
  return 0;
}

// Both kinds in every mode; c holds n (3 or 4) corners and may be changed.
int OutputCorners(Vector3* c, int n) {
  switch (FaceOutMode) {
    case FACE_SCREEN:
      return DrawOutline(c, n);
    case FACE_DXF:
      SinkDxfFace(c[0], c[1], c[2], c[n - 1]);
      break;
    case FACE_RAW:
      SinkRawTriangle(c[0], c[1], c[2]);
      if (n == 4) SinkRawTriangle(c[2], c[3], c[0]);
      break;
    case FACE_EXPLODE:
      // A face falls apart into its two triangles; a triangle stays as it is.
      if (n == 4) {
        const Vector3 first[3] = {c[0], c[1], c[2]}, second[3] = {c[2], c[3], c[0]};
        ExplodeTriangle(first);
        ExplodeTriangle(second);
      }
      break;
    case FACE_SHADE:
      // Shaded where it is drawn, as every other shaded face is (instanced or moved layers).
      for (int i = 0; i < n; ++i) XformForDisplay(&c[i]);
      if (n == 4 && Hooks.shadeQuad) Hooks.shadeQuad(c[0], c[1], c[2], c[3]);
      if (n == 3 && Hooks.shadeTriangle) Hooks.shadeTriangle(c[0], c[1], c[2]);
      break;
    default:
      break;
  }
  return 0;
}

ObjectNode* AddFace(const FaceRecord* f) {
  Vector3 c[4];
  Corners(*f, c);
  return NewFaceObject(c);
}

ObjectNode* AddTriangle(const TriangleRecord* t) {
  Vector3 c[3];
  Corners(*t, c);
  return NewTriangleObject(c);
}

const EditTraits<FaceRecord> kFaceEdit = {
    {&FaceRecord::c0, &FaceRecord::c1, &FaceRecord::c2, &FaceRecord::c3},
    4,
    OutputFaceObject,
    AddFace,
    true,
    false};
const EditTraits<TriangleRecord> kTriangleEdit = {
    {&TriangleRecord::c0, &TriangleRecord::c1, &TriangleRecord::c2},
    3,
    OutputTriangleObject,
    AddTriangle,
    true,
    false};

// The corner question of the creation loop: 1 with *out set, 0 for the keyword U (undo),
// -1 when another command was chosen.
int AskCorner(const char* head, int number, const Vector3* from, Vector3* out) {
  char prompt[kPromptTextSize];
  for (;;) {
    SetInputMode(kInputEnterRepeats);
    if (from) {
      snprintf(prompt, sizeof prompt, "\n%s> Corner #%d <Undo>: ", head, number);
      SetKeywords("U", 0, 0);
      SetRubberBand(from, "LINE", nullptr);
    } else {
      snprintf(prompt, sizeof prompt, "\n%s> Corner #%d: ", head, number);
      SetKeywords(nullptr, 0, 0);
    }
    if (!GetPoint(prompt, out)) return -1;
    if (InputResult == kAnswerPoint) return 1;
    if (from && InputResult == 1) return 0;
  }
}

// FACE and TRIANGLE: objects of n corners until a prompt is left.
template <typename Record>
int CreateLoop(const char* head, int n, ObjectNode* (*add)(const Record*), int (*draw)(Record*)) {
  ShowSideMenu(kPointsPage);
  for (;;) {
    Vector3 c[4];
    int step = 1;
    while (step <= n) {
      // The edges fixed so far stay on screen until the next redraw.
      if (step >= 3) DrawLine3D(&WorkView, &c[step - 3], &c[step - 2], ColourScheme.general_color);
      int r = AskCorner(head, step, step > 1 ? &c[step - 2] : nullptr, &c[step - 1]);
      if (r < 0) return 0;
      step += r ? 1 : -1;
    }
    Record rec;
    for (int i = 0; i < n; ++i) *CornerAt(&rec, i) = c[i];
    ObjectNode* node = add(&rec);
    if (!node) {
      CmdPrintf("Out Of Memory!");
      return 1;
    }
    if (RedrawAllOnAdd)
      RedrawAll();
    else
      draw(static_cast<Record*>(node->data));
  }
}

// The corner editor over n corners of r.
template <typename Record>
int EditCorners(Record* r, int n, int page, const char* prompt, int (*draw)(Record*)) {
  ShowSideMenu(page);
  int position = 1;
  for (;;) {
    const Vector3 marker = *CornerAt(r, position - 1);
    DrawCrossMarker(&marker);
    CmdPrintf("\nPosition: %d", position);
    if (!AskKeyword(prompt, "M,N,P,E", kInputNoPoints | kInputEnterRepeats)) return 0;
    DrawCrossMarker(&marker);
    CrossMarkerShown = 0;
    switch (InputResult) {
      case 1: {
        Vector3 p;
        const int moved = AskMovedPoint(marker, &p);
        if (moved < 0) return 0;
        if (moved == 0) break;
        X11_SetColor(ModelBackgroundColor);
        draw(r);
        *CornerAt(r, position - 1) = p;
        X11_SetColor(SelectedColor);
        DrawEdited(draw, r);
        break;
      }
      case 2:
        position = position % n + 1;
        break;
      case 3:
        position = position > 1 ? position - 1 : n;
        break;
      case 4:
        return 1;
      default:
        break;
    }
  }
}

}  // namespace

int OutputFaceNode(ObjectNode* n) {
  return n && n->data ? OutputFaceObject(static_cast<FaceRecord*>(n->data)) : 0;
}
int OutputTriangleNode(ObjectNode* n) {
  return n && n->data ? OutputTriangleObject(static_cast<TriangleRecord*>(n->data)) : 0;
}
int EditFaceNode(ObjectNode* n, Layer*) {
  return FaceOperation(n);
}
int EditTriangleNode(ObjectNode* n, Layer*) {
  return TriangleOperation(n);
}

ObjectNode* NewFaceObject(const Vector3 corners[4]) {
  return PlainNewFaceObject(corners);
}
ObjectNode* NewTriangleObject(const Vector3 corners[3]) {
  return PlainNewTriangleObject(corners);
}

int OutputFaceObject(FaceRecord* f) {
  Vector3 c[4];
  Corners(*f, c);
  return OutputCorners(c, 4);
}

int OutputTriangleObject(TriangleRecord* t) {
  Vector3 c[3];
  Corners(*t, c);
  return OutputCorners(c, 3);
}

int FaceOperation(ObjectNode* n) {
  return ApplyEditOp(kFaceEdit, n);
}
int TriangleOperation(ObjectNode* n) {
  return ApplyEditOp(kTriangleEdit, n);
}

int Com_Triangle() {
  return CreateLoop<TriangleRecord>("TRIANGLE", 3, AddTriangle, OutputTriangleObject);
}
int Com_Face() {
  return CreateLoop<FaceRecord>("FACE", 4, AddFace, OutputFaceObject);
}

int EditFace(FaceRecord* f) {
  return EditCorners(f, 4, kFaceEditPage, "\nFACE Edit <Move,Next,Prev,Exit>: ", OutputFaceObject);
}

int Com_EditTriangle(TriangleRecord* t) {
  return EditCorners(t, 3, kTriangleEditPage,
                     "\nTRIANGLE Edit <Move,Next,Prev,Exit>: ", OutputTriangleObject);
}

void SetElevationThroughPoint(const Vector3& p) {
  Vector3 r1, r2, r3, e;
  GetViewAxisRows(&r1, &r2, &r3);
  GetElevation(&WorkView, &e);
  const Vector3 through = r1 * VectorDot(e, r1) + r2 * VectorDot(e, r2) + r3 * VectorDot(p, r3);
  SetElevation(&WorkView, &through);
}

int AskMovedPoint(const Vector3& from, Vector3* to) {
  SetElevationThroughPoint(from);
  SetInputMode(0);
  SetRubberBand(&from, "LINE", nullptr);
  char ask[kPromptTextSize];
  snprintf(ask, sizeof ask, "\nPoint <%g,%g,%g>: ", from.x, from.y, from.z);
  if (!GetPoint(ask, to)) return PendingCommand == kCommandEdit ? 0 : -1;
  return InputResult == kAnswerPoint ? 1 : 0;
}
