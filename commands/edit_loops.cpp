// The entry of the polyline-object editors and the steps their loops share.
#include "commands/edit_loops.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/creator_prompts.h"
#include "commands/face_commands.h"
#include "commands/object_edit.h"
#include "commands/polyline_creators.h"
#include "model/polyline.h"
#include "model/selection.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"

namespace {

// The fewest points each kind is drawn and edited from.
int LeastPoints(const PolyObject& p) {
  // The default of two covers plain polylines, pipes, walls and meshes; a mesh then gets a further
  // test of its own in FitsItsKind. A sweep may have a profile of a single point.
  switch (p.kind) {
    case POLY_PCUBE:
      return kPCubePoints;
    case POLY_WEDGE:
      return kWedgePoints;
    case POLY_PYRAMID:
      return kPyramidPoints;
    case POLY_EXTRUDE:
    case POLY_REVOLUTION:
    case POLY_CONE_SWEEP:
      return 1;
    default:
      return 2;
  }
}

// The loops index points freely: a record read from a damaged file must not reach them.
bool FitsItsKind(const PolyObject& p) {
  // The null and count tests come first, so the loops can start with points[0] as their current
  // point.
  if (!p.points || p.nPoints < LeastPoints(p)) return false;
  if (p.kind == POLY_MESH) return MeshStorable(&p);
  return p.kind >= POLY_POLYLINE && p.kind <= POLY_WALL;
}

// The struct assignment also copies the points pointer, so the copy must get its own buffer at
// once, or later edits would change both. When memory runs out it returns false and the source is
// untouched.
bool Copy(const PolyObject& from, PolyObject* to) {
  *to = from;
  to->points = static_cast<Vector3*>(malloc(sizeof(Vector3) * from.nPoints));
  if (!to->points) return false;
  memcpy(to->points, from.points, sizeof(Vector3) * from.nPoints);
  return true;
}

int RunLoop(PolyObject* p) {
  switch (p->kind) {
    case POLY_POLYLINE:
    case POLY_PIPE:
    case POLY_WALL:
      return EditPolyline(p);
    case POLY_EXTRUDE:
    case POLY_REVOLUTION:
    case POLY_CONE_SWEEP:
      return EditSweep(p);
    default: {
      // calloc starts with no point selected. If it fails the loop still runs, because the
      // selection steps test PointSelFlags for null.
      PointSelFlags = static_cast<int*>(calloc(p->nPoints, sizeof(int)));
      const int r = EditMesh(p);
      // Colour 0 takes the marks off, whichever way the loop ended.
      DrawVertexMarks(p, 0);
      free(PointSelFlags);
      PointSelFlags = nullptr;
      return r;
    }
  }
}

}  // namespace

int EditPolyObject(ObjectNode* node) {
  if (!node || !node->data) return 0;
  PolyObject* p = static_cast<PolyObject*>(node->data);
  if (!FitsItsKind(*p)) {
    CmdPrintf("\nObject damaged: it can't be edited.");
    return 0;
  }
  // The state to go back to when the loop is cancelled.
  PolyObject before;
  if (!Copy(*p, &before)) {
    CmdPrintf("\nOut of Memory");
    return 0;
  }
  const int r = RunLoop(p);
  // On cancel the edited shape is erased while p still describes it. Then its present buffer is
  // freed and the whole saved record, point count included, takes its place. The copy's buffer now
  // belongs to p and must not be freed here.
  if (r == 0) {
    ErasePoly(p);
    free(p->points);
    *p = before;
    RedrawPoly(p);
  } else {
    free(before.points);
  }
  return r;
}

// It draws p from its present values, so call it before changing any field or point; afterwards
// the old lines would stay on the screen.
void ErasePoly(PolyObject* p) {
  X11_SetColor(ModelBackgroundColor);
  OutputPolyObject(p);
}

void RedrawPoly(PolyObject* p) {
  X11_SetColor(SelectedColor);
  DrawEdited(OutputPolyObject, p);
}

// The index counts from 1: with "E,MC,NC" and 2, the first pass skips "E," and the second copies
// "MC". An index past the end, or a word of eight or more letters, leaves word empty.
void LoopKeyword(const char* list, int index, char word[8]) {
  word[0] = '\0';
  for (int k = 1; *list && k <= index; ++k) {
    const char* end = strchr(list, ',');
    const size_t n = end ? size_t(end - list) : strlen(list);
    if (k == index && n < 8) {
      for (size_t i = 0; i < n; ++i) word[i] = char(toupper(static_cast<unsigned char>(list[i])));
      word[n] = '\0';
    }
    if (!end) break;
    list = end + 1;
  }
}

LoopStep LeftSubQuestion() {
  return PendingCommand == kCommandEdit ? kStepGoOn : kStepLeft;
}

int AskLoopNumber(const char* prompt, int mode, double* value) {
  bool given = false;
  if (!AskNumberAnswer(prompt, mode, value, &given, "\nInvalid number"))
    return LeftSubQuestion() == kStepLeft ? -1 : 0;
  return given ? 1 : 0;
}

int AskLoopInt(const char* format, int shown, int lo, int hi, int* out) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, shown);
  double v = 0;
  const int r = AskLoopNumber(prompt, 3, &v);
  if (r <= 0) return r;
  // The number parsed above only tells that something valid was typed; the integer itself is read
  // from the typed text. Above hi is refused with a message, while below lo is raised silently:
  // with lo 2, a typed 1 gives 2.
  const int n = TypedInt(InputText);
  if (n > hi) {
    CmdPrintf("\nMust not be greater than %d.", hi);
    return 0;
  }
  *out = n < lo ? lo : n;
  return 1;
}

LoopStep AskLoopCount(PolyObject* p, const char* format, int lo, int hi, int32_t* field,
                      bool marks) {
  int n = 0;
  const int r = AskLoopInt(format, int(*field), lo, hi, &n);
  if (r < 0) return kStepLeft;
  if (r == 0) return kStepGoOn;
  if (marks) DrawVertexMarks(p, 0);
  ErasePoly(p);
  *field = n;
  RedrawPoly(p);
  if (marks) DrawVertexMarks(p, ColourScheme.general_color);
  return kStepGoOn;
}

LoopStep AskLoopReal(PolyObject* p, const char* format, int mode, double* field, bool redraw) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, *field);
  double v = *field;
  const int r = AskLoopNumber(prompt, mode, &v);
  if (r < 0) return kStepLeft;
  if (r == 0) return kStepGoOn;
  if (redraw) ErasePoly(p);
  *field = v;
  if (redraw) RedrawPoly(p);
  return kStepGoOn;
}

// v points into the record itself, so the object is erased after the answer is known but before
// the new position is written.
LoopStep MoveLoopPoint(PolyObject* p, Vector3* v) {
  Vector3 to;
  const int moved = AskMovedPoint(*v, &to);
  if (moved <= 0) return moved < 0 ? kStepLeft : kStepGoOn;
  ErasePoly(p);
  *v = to;
  RedrawPoly(p);
  return kStepGoOn;
}
