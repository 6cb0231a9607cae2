// MESH Edit and PRIMPOLY Edit: loops over a selection of points (PointSelFlags), which can be
// moved, scaled or turned together; MESH Edit also sets the mesh's closure and smoothing and
// can refill the mesh from its border.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/edit_loops.h"
#include "model/bezier_mesh.h"
#include "model/polyline.h"
#include "model/transform.h"
#include "model/walks.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/viewport.h"

namespace {

// The tolerance holds for each screen axis separately, so the catch area is a square: a point 3
// pixels off both ways is still hit.
constexpr int kPickPixels = 3;

enum SelectionMode { kAdding, kRemoving };

// The count must equal the number of set entries in PointSelFlags. Both start at zero, and Choose
// and DeselectAll change them together.
struct Selection {
  int count = 0;
  SelectionMode mode = kAdding;
};

bool Is(const char* word, const char* k) {
  return strcmp(word, k) == 0;
}

void ShowMarks(const PolyObject* p, bool shown) {
  DrawVertexMarks(p, shown ? ColourScheme.general_color : 0);
}

// Call it before points or flags change, since lines and marks are removed at the places the
// points have now. Redraw is its counterpart afterwards.
void Erase(PolyObject* p) {
  ShowMarks(p, false);
  ErasePoly(p);
}

void Redraw(PolyObject* p) {
  RedrawPoly(p);
  ShowMarks(p, true);
}

// Point i added to or removed from the selection by the mode, its mark drawn or removed.
void Choose(PolyObject* p, Selection* s, int i) {
  const int want = s->mode == kAdding ? 1 : 0;
  // A point already in the wanted state is skipped, so a second window over the same points
  // doesn't count them twice.
  if (PointSelFlags[i] == want) return;
  PointSelFlags[i] = want;
  s->count += want ? 1 : -1;
  DrawVertexMark(&p->points[i], want ? ColourScheme.general_color : 0);
}

// WorldToScreen leaves its result in WorkView, where the next projection overwrites it, so the two
// values are copied out at once.
void Project(const Vector3& v, double* x, double* y) {
  WorldToScreen(&WorkView, &v);
  *x = WorkView.screenX;
  *y = WorkView.screenY;
}

// W: the points whose projections fall inside a window.
LoopStep SelectWindow(PolyObject* p, Selection* s) {
  Vector3 a, b;
  SetInputMode(kInputEnterRepeats);
  SetKeywords("C", 0, 0);
  if (!GetPoint("\nWindow> Upper/Left corner <Cancel>: ", &a)) return LeftSubQuestion();
  // "C" is the only keyword here, so result 1 means the window was cancelled; the loop and the
  // selection go on as they were.
  if (InputResult == 1) {
    CmdPrintf("*Cancle*");
    return kStepGoOn;
  }
  if (InputResult != kAnswerPoint) return kStepGoOn;
  SetInputMode(kInputEnterRepeats);
  SetKeywords("C", 0, 0);
  SetRubberBand(&a, "RECT", nullptr);
  if (!GetPoint("\nWindow> Lower/Right corner <Cancle>: ", &b)) return LeftSubQuestion();
  if (InputResult == 1) {
    CmdPrintf("*Cancle*");
    return kStepGoOn;
  }
  if (InputResult != kAnswerPoint) return kStepGoOn;
  double ax, ay, bx, by;
  Project(a, &ax, &ay);
  Project(b, &bx, &by);
  // The corners may be given in any order, since the smaller and larger values are sorted out
  // here. Points exactly on the window's edge count as inside.
  const double left = fmin(ax, bx), right = fmax(ax, bx);
  const double top = fmin(ay, by), bottom = fmax(ay, by);
  if (PointSelFlags)
    for (int i = 0; i < p->nPoints; ++i) {
      double x, y;
      Project(p->points[i], &x, &y);
      if (x >= left && x <= right && y >= top && y <= bottom) Choose(p, s, i);
    }
  // This is the size of the whole selection, not just what this window added or removed.
  CmdPrintf("\nNumber of Selected Points: %d ", s->count);
  return kStepGoOn;
}

// P: the first point within a few pixels of the answered point.
LoopStep SelectOne(PolyObject* p, Selection* s) {
  const int cursor = CursorMode;
  CursorMode = 3;
  SetInputMode(kInputEnterRepeats);
  SetKeywords(nullptr, 0, 0);
  Vector3 at;
  const int asked = GetPoint("\nSelect Point: ", &at);
  // The cursor is put back before the answer is looked at, so every way out below leaves it
  // restored.
  CursorMode = cursor;
  if (!asked) return LeftSubQuestion();
  if (InputResult != kAnswerPoint || !PointSelFlags) return kStepGoOn;
  double ax, ay;
  Project(at, &ax, &ay);
  // Where several points overlap on the screen, the one with the lowest index is taken and the
  // search stops.
  for (int i = 0; i < p->nPoints; ++i) {
    double x, y;
    Project(p->points[i], &x, &y);
    if (fabs(x - ax) <= kPickPixels && fabs(y - ay) <= kPickPixels) {
      Choose(p, s, i);
      break;
    }
  }
  return kStepGoOn;
}

// Clears the selection whatever the mode is, and leaves the mode as it was.
void DeselectAll(PolyObject* p, Selection* s) {
  if (!PointSelFlags) return;
  for (int i = 0; i < p->nPoints; ++i)
    if (PointSelFlags[i]) {
      DrawVertexMark(&p->points[i], 0);
      PointSelFlags[i] = 0;
    }
  s->count = 0;
}

// M, S, R or a point answer (given: the base): the selected points moved, scaled or turned.
LoopStep TransformSelected(PolyObject* p, const Selection& s, int op, const Vector3* given) {
  // This test comes before the count, because without the flags nothing can be selected and the
  // advice to use W would not help.
  if (!PointSelFlags) {
    CmdPrintf("\nNot enough memory for Modifying");
    return kStepGoOn;
  }
  if (s.count == 0) {
    CmdPrintf("\nNo Points selected...use keyword \"W\"");
    return kStepGoOn;
  }
  Vector3 base, offset;
  if (given) {
    base = *given;
  } else {
    SetInputMode(kInputEnterRepeats);
    SetKeywords(nullptr, 0, 0);
    if (!GetPoint("\nSet BASE Point: ", &base)) return LeftSubQuestion();
    if (InputResult != kAnswerPoint) return kStepGoOn;
  }
  SetInputMode(kInputEnterRepeats);
  SetKeywords(nullptr, 0, 0);
  SetRubberBand(&base, "LINE", nullptr);
  if (!GetPoint("\nSet offset Point: ", &offset)) return LeftSubQuestion();
  if (InputResult != kAnswerPoint) return kStepGoOn;
  // The transform engine's parameters serve here; the edit operation and the scale axes of
  // the commands are theirs again afterwards (a scale here keeps every axis).
  const int op0 = EditOp, axes0 = ScaleAxisOff;
  EditOp = op;
  ScaleAxisOff = 0;
  BasePoint = base;
  InputPoint = offset;
  // With base (1,0,0) and offset (3,0,0) the vector is (2,0,0). For a turn, the angle is then
  // worked out once, before the points are touched.
  MoveVector = offset - base;
  if (op == EDIT_ZROT) ComputeRotateAngle();
  // Erasing waits until both points are answered, so a question left halfway leaves the drawing
  // alone. The selection stays after the change, ready for another.
  Erase(p);
  for (int i = 0; i < p->nPoints; ++i)
    if (PointSelFlags[i]) TransformPoint(&p->points[i]);
  Redraw(p);
  EditOp = op0;
  ScaleAxisOff = axes0;
  return kStepGoOn;
}

// C: every point from the four border lines, blended (the border itself stays).
void Refill(PolyObject* p) {
  const int n = p->segsN, m = p->segsM;
  // One block holds all four lines: two of m+1 points and two of n+1. With n = 2 and m = 3 that is
  // 14 vectors, with first at 0, last at 4, left at 8 and right at 11. The border is copied
  // because the loop below overwrites the points it would otherwise read.
  Vector3* border = static_cast<Vector3*>(malloc(sizeof(Vector3) * 2 * ((n + 1) + (m + 1))));
  if (!border) {
    CmdPrintf("Not enough memory");
    return;
  }
  Vector3 *first = border, *last = first + (m + 1), *left = last + (m + 1), *right = left + (n + 1);
  auto at = [&](int i, int j) -> Vector3& { return p->points[i * (m + 1) + j]; };
  for (int j = 0; j <= m; ++j) first[j] = at(0, j), last[j] = at(n, j);
  for (int i = 0; i <= n; ++i) left[i] = at(i, 0), right[i] = at(i, m);
  const Vector3 p00 = first[0], p0m = first[m], pn0 = last[0], pnm = last[m];
  Erase(p);
  // Each point is the blend between first and last plus the blend between left and right, less the
  // blend of the corners, which both contain. At i = 0 the left, right and corner terms cancel and
  // first[j] remains. In the middle, with every border midpoint at height 1 and the corners at 0,
  // the height is 4 * 0.5 - 0 = 2.
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= m; ++j) {
      const double s = double(j) / m, t = double(i) / n;
      at(i, j) =
          first[j] * (1 - t) + last[j] * t + left[i] * (1 - s) + right[i] * s -
          (p00 * ((1 - s) * (1 - t)) + p0m * (s * (1 - t)) + pn0 * ((1 - s) * t) + pnm * (s * t));
    }
  Redraw(p);
  free(border);
}

// B: smoothing on (only over an odd net of at least 3 x 3 segments) or off.
void ToggleSmoothing(PolyObject* p) {
  // The size is tested only when switching on; switching off is not refused. A 2x5 net fails the
  // first test, 4x3 the second, and 3x3 passes.
  if (!(p->flags & POLY_SPLINE)) {
    if (p->segsN < 3 || p->segsM < 3) {
      CmdPrintf("\nMesh size must be greater than 2x2 and of ODD values");
      return;
    }
    if (p->segsN % 2 == 0 || p->segsM % 2 == 0) {
      CmdPrintf("\nMesh size must be of ODD values...currently it's <%dx%d>", int(p->segsN),
                int(p->segsM));
      return;
    }
  }
  Erase(p);
  // A smoothed mesh may be closed in one direction at most, the rule ToggleClosed also keeps, so a
  // mesh closed in both is opened in both.
  const uint8_t closed = POLY_N_CLOSED | POLY_M_CLOSED;
  if ((p->flags & closed) == closed) p->flags &= ~closed;
  p->flags ^= POLY_SPLINE;
  CmdPrintf(p->flags & POLY_SPLINE ? "\nBezier_Patch = ON" : "\nBezier_Patch = OFF");
  // In a mesh, steps holds the U size, angle the V size and pointA.x the flatness. Each toggle, on
  // or off, sets them back to these defaults, so earlier settings are lost.
  p->steps = 8;
  p->angle = 8.0;
  p->pointA.x = 0.02;
  Redraw(p);
}

// Without smoothing both directions may be closed together; with it, a direction can't be toggled
// while the other is closed.
void ToggleClosed(PolyObject* p, uint8_t flag) {
  const bool n = flag == POLY_N_CLOSED;
  const uint8_t other = n ? POLY_M_CLOSED : POLY_N_CLOSED;
  if ((p->flags & POLY_SPLINE) && (p->flags & other)) {
    CmdPrintf(n ? "\nSorry, M and N can't both be closed while smoothing is ON"
                : "\nSorry, N and M can't both be closed while smoothing is ON");
    return;
  }
  Erase(p);
  p->flags ^= flag;
  if (n)
    CmdPrintf(p->flags & flag ? "\nN Closed" : "\nN Opened");
  else
    CmdPrintf(p->flags & flag ? "\nM Closed" : "\nM Opened");
  Redraw(p);
}

// The smoothing settings (F, U, V, FL); kStepLeft + 1 for any other keyword.
constexpr int kNotSmoothing = 3;
// The result is an int because kNotSmoothing lies outside LoopStep. These settings are refused
// while smoothing is off, when nothing is asked or changed.
int SmoothingKeyword(PolyObject* p, const char* w) {
  if (!Is(w, "F") && !Is(w, "U") && !Is(w, "V") && !Is(w, "FL")) return kNotSmoothing;
  if (!(p->flags & POLY_SPLINE)) {
    CmdPrintf("\nBezier smoothing is not selected");
    return kStepGoOn;
  }
  if (Is(w, "F")) {
    Erase(p);
    p->flags ^= POLY_FRAME;
    CmdPrintf(p->flags & POLY_FRAME ? "\nFrame = ON" : "\nFrame = OFF");
    Redraw(p);
    return kStepGoOn;
  }
  if (Is(w, "U") || Is(w, "V")) {
    const bool u = Is(w, "U");
    int n = 0;
    // The V size is kept in a real, so it is cast for the %d prompt. A typed 0 is raised to 1.
    const int r = AskLoopInt(u ? "\nSet U SIZE <%d>: " : "\nSet V SIZE <%d>: ",
                             u ? int(p->steps) : int(p->angle), 1, kMaxPatchSteps, &n);
    if (r < 0) return kStepLeft;
    if (r == 0) return kStepGoOn;
    // The whole mesh is bounded, not each patch: a fine net of patches runs out sooner.
    if (BezierQuadCount(p, u ? n : p->steps, u ? p->angle : n) > kMaxBezierQuads) {
      CmdPrintf("\nU x V SIZE times %d patches must not be greater than %lld.", BezierPatchCount(p),
                kMaxBezierQuads);
      return kStepGoOn;
    }
    // Only a size that passed the limit gets here; the test above uses the new value for one
    // direction and the stored one for the other.
    Erase(p);
    if (u)
      p->steps = n;
    else
      p->angle = n;
    Redraw(p);
    return kStepGoOn;
  }
  // The flatness is stored without redrawing the mesh.
  return AskLoopReal(p, "\nSet Flatness value <%g>: ", 1, &p->pointA.x, false);
}

int PointLoop(PolyObject* p, bool mesh) {
  // The order of this list fixes the answer's number, so SM is 14 for a mesh but 8 for a
  // primitive. The branches below therefore compare words, and the prompt may show another order.
  const char* list = mesh ? "E,MC,NC,B,F,U,V,M,S,R,W,P,D,SM,FL,C" : "E,M,S,R,W,P,D,SM";
  const char* prompt = mesh ? "\nMESH Edit <E,MC,NC,B,F,U,V,FL,M,S,R,W,P,D,SM,C>: "
                            : "\nPRIMPOLY Edit <E,M,S,R,W,P,D,SM>: ";
  ShowSideMenu(mesh ? kMeshPage : kPrimPolyPage);
  Selection s;
  for (;;) {
    // The keywords and mode are set on every pass, because the sub-questions replace them with
    // their own.
    SetKeywords(list, 0, 0);
    SetInputMode(kInputEnterRepeats);
    Vector3 answer;
    // Ending with 0 makes EditPolyObject put the saved record back, undoing all the changes of
    // this run, not just the last.
    if (!GetPoint(prompt, &answer)) return 0;
    int step = kStepGoOn;
    // A point given at the main question is already the base of a move, so only the offset is
    // asked next.
    if (InputResult == kAnswerPoint) {
      step = TransformSelected(p, s, EDIT_MOVE, &answer);
    } else if (InputResult >= 1) {
      char w[8];
      LoopKeyword(list, InputResult, w);
      if (Is(w, "E")) return 1;
      if (Is(w, "M") || Is(w, "S") || Is(w, "R"))
        step = TransformSelected(p, s,
                                 Is(w, "M")   ? EDIT_MOVE
                                 : Is(w, "S") ? EDIT_SCALE
                                              : EDIT_ZROT,
                                 nullptr);
      else if (Is(w, "W"))
        step = SelectWindow(p, &s);
      else if (Is(w, "P"))
        step = SelectOne(p, &s);
      else if (Is(w, "D"))
        DeselectAll(p, &s);
      else if (Is(w, "SM")) {
        s.mode = s.mode == kAdding ? kRemoving : kAdding;
        CmdPrintf("\nSelection Mode now equals: %s Points",
                  s.mode == kAdding ? "ADDING" : "REMOVING");
      } else if (Is(w, "MC") || Is(w, "NC"))
        ToggleClosed(p, Is(w, "MC") ? POLY_M_CLOSED : POLY_N_CLOSED);
      else if (Is(w, "B"))
        ToggleSmoothing(p);
      else if (Is(w, "C"))
        Refill(p);
      else
        step = SmoothingKeyword(p, w);
    }
    // Only kStepLeft ends the loop here; other results, kNotSmoothing included, lead back to the
    // main question.
    if (step == kStepLeft) return 0;
  }
}

}  // namespace

int EditMesh(PolyObject* p) {
  if (p->kind >= POLY_PCUBE) return EditPrimPoly(p);
  return PointLoop(p, true);
}

int EditPrimPoly(PolyObject* p) {
  return PointLoop(p, false);
}
