// POLYLINE Edit (plain polylines, pipes, walls) and SWEEP Edit (extrusions, revolutions and
// cone sweeps): loops over a current point, marked with the cross marker while asked.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/creator_prompts.h"
#include "commands/edit_loops.h"
#include "commands/polyline_creators.h"
#include "model/layer.h"
#include "model/polyline.h"
#include "model/selection.h"
#include "model/vector3.h"
#include "model/walks.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/viewport.h"

namespace {

// The main questions refuse points; an empty answer leaves the loop.
constexpr int kModeMain = 17;
// The value questions refuse points.
constexpr int kModeValue = 3;
// The work file keeps segment counts in one byte (read back unsigned) and steps up to 1000;
// the creators' limit holds here too.
constexpr int kMaxSegments = kMaxMeshCount;
constexpr int kMaxSteps = kMaxPolySteps;

constexpr const char* kPolylineWords = "E,C,O,S,F,R,M,N,P,A,D,B,PI,R1,R2,TS,TR,TN,ED,ST,W,H,WI,WR";

bool Is(const char* word, const char* k) {
  return strcmp(word, k) == 0;
}

// The flag toggles and settings both loops share (E, C, O, S, F, R); kStepLeft+1 when the
// keyword is none of them.
constexpr int kNotShared = 3;
int SharedKeyword(PolyObject* p, const char* w) {
  if (Is(w, "E")) return kStepDone;
  if (Is(w, "R"))
    return AskLoopCount(p, "\nSet New Resolution/Segments <%d>: ", 1, kMaxSteps, &p->steps);
  if (!Is(w, "C") && !Is(w, "O") && !Is(w, "S") && !Is(w, "F")) return kNotShared;
  ErasePoly(p);
  if (Is(w, "C")) {
    p->flags |= POLY_CLOSED;
    CmdPrintf("\npolyline Closed");
  } else if (Is(w, "O")) {
    p->flags &= ~POLY_CLOSED;
    CmdPrintf("\npolyline Opened");
  } else if (Is(w, "S")) {
    p->flags ^= POLY_SPLINE;
    CmdPrintf(p->flags & POLY_SPLINE ? "\nB-Spline = ON" : "\nB-Spline = OFF");
  } else {
    p->flags ^= POLY_FRAME;
    CmdPrintf(p->flags & POLY_FRAME ? "\nFrame = ON" : "\nFrame = OFF");
  }
  RedrawPoly(p);
  return kStepGoOn;
}

// A: a point inserted before the current one, which it becomes.
LoopStep InsertPoint(PolyObject* p, int current) {
  SetInputMode(kInputEnterRepeats);
  SetKeywords(nullptr, 0, 0);
  Vector3 v;
  if (!GetPoint("\nInsert/Add a Point: ", &v)) return LeftSubQuestion();
  if (InputResult != kAnswerPoint) return kStepGoOn;
  ErasePoly(p);
  const int ok = PolyInsertPoint(p, &v, current);
  if (!ok) CmdPrintf("Out Of Memory");
  RedrawPoly(p);
  return ok ? kStepGoOn : kStepDone;
}

// D: the current point removed, the index kept inside the points.
LoopStep DeletePoint(PolyObject* p, int* current) {
  if (p->nPoints <= 2) {
    CmdPrintf("Sorry...Can't Delete point with only 2 votrex's");
    return kStepGoOn;
  }
  ErasePoly(p);
  const int ok = PolyDeletePoint(p, *current);
  if (!ok) CmdPrintf("Unable to Remove Point");
  if (*current >= p->nPoints) *current = p->nPoints - 1;
  RedrawPoly(p);
  return ok ? kStepGoOn : kStepDone;
}

// A yes/no question whose keywords are "N,Y": 1 yes (also an empty answer), 0 no, -1 left.
int Confirm(const char* prompt) {
  if (!AskKeyword(prompt, "N,Y")) return LeftSubQuestion() == kStepLeft ? -1 : 0;
  return InputResult == 1 ? 0 : 1;
}

// One half of a broken polyline, points first .. last, stored and drawn.
bool StoreHalf(const PolyObject& p, int first, int last) {
  PolyObject half;
  half.kind = POLY_POLYLINE;
  half.steps = 8;
  half.segsN = 16;
  half.segsM = 16;
  half.nPoints = last - first + 1;
  half.points = p.points + first;
  ObjectNode* n = PolyCloneToLayer(&half);
  if (!n) return false;
  if (CurrentLayer) X11_SetColor(MapColor(CurrentLayer->colour));
  OutputPolyObject(static_cast<PolyObject*>(n->data));
  return true;
}

LoopStep Break(PolyObject* p, int current) {
  if (current <= 0 || current >= p->nPoints - 1) {
    CmdPrintf("\nCan't BREAK edge of polyline");
    return kStepGoOn;
  }
  const int yes = Confirm("\nSure you want to Seporate into 2 polylines? <Y,N> (Y): ");
  if (yes <= 0) return yes < 0 ? kStepLeft : kStepGoOn;
  if (!StoreHalf(*p, 0, current))
    CmdPrintf("\nUnable to make Polyline #1");
  else if (!StoreHalf(*p, current, p->nPoints - 1))
    CmdPrintf("\nUnable to make Polyline #2");
  return kStepDone;
}

// PI and W: a plain polyline becomes a pipe or a wall with their defaults, and back.
void TogglePipeOrWall(PolyObject* p, int kind) {
  ErasePoly(p);
  if (p->kind == kind) {
    p->kind = POLY_POLYLINE;
    CmdPrintf(kind == POLY_PIPE ? "PolyPIPE disabled" : "PolyWALL disabled");
  } else {
    p->kind = kind;
    p->segsN = 16;
    p->segsM = 8;
    p->steps = 8;
    if (kind == POLY_PIPE) {
      p->pointA = Vector3(0.1, 0.1, 0);
      p->pointB.x = p->pointB.y = 0;
      CmdPrintf("PolyPIPE enabled");
    } else {
      p->pointA = Vector3(4.0, 0.25, 0);
      CmdPrintf("PolyWALL enabled");
    }
  }
  RedrawPoly(p);
}

// ED and ST: an integer choice kept in a real.
LoopStep AskChoice(PolyObject* p, const char* format, double* field, int most) {
  int32_t shown = static_cast<int32_t>(*field);
  int32_t typed = shown;
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, int(shown));
  double ignored;
  const int r = AskLoopNumber(prompt, kModeValue, &ignored);
  if (r < 0) return kStepLeft;
  if (r == 0) return kStepGoOn;
  typed = TypedInt(InputText);
  ErasePoly(p);
  if (most == 1)
    *field = typed == 0 ? 0.0 : 1.0;
  else
    *field = typed < 0 ? 0 : typed > most ? most : typed;
  RedrawPoly(p);
  return kStepGoOn;
}

int PipeKeyword(PolyObject* p, const char* w) {
  if (Is(w, "R1")) return AskLoopReal(p, "\nSet Radius #1 value <%g>: ", kModeValue, &p->pointA.x);
  if (Is(w, "R2")) return AskLoopReal(p, "\nSet Radius #2 value <%g>: ", kModeValue, &p->pointA.y);
  if (Is(w, "TS")) return AskLoopCount(p, "\nSet Pipe Segments <%d>: ", 2, kMaxSegments, &p->segsM);
  if (Is(w, "TR"))
    return AskLoopCount(p, "\nSet Pipe Resolution (Splined only) <%d>: ", 1, kMaxSegments,
                        &p->segsN);
  if (Is(w, "TN")) {
    CmdPrintf("\nThis option disabled for release 3");
    return kStepGoOn;
  }
  if (Is(w, "ED"))
    return AskChoice(p, "\nSet Edge type (0=Spheres, 1=Sharpened) <%d>: ", &p->pointB.x, 1);
  return AskChoice(p, "\nSet Sphered type (0=None, 1=Start, 2=End, 3=Both) <%d>: ", &p->pointB.y,
                   3);
}

int WallKeyword(PolyObject* p, const char* w) {
  if (Is(w, "H")) return AskLoopReal(p, "\nSet Height of Wall <%g>: ", kModeValue, &p->pointA.x);
  if (Is(w, "WI")) return AskLoopReal(p, "\nSet Width of Wall <%g>: ", kModeValue, &p->pointA.y);
  return AskLoopCount(p, "\nSet Wall Resolution (Splined only) <%d>: ", 2, kMaxSegments, &p->segsN);
}

bool OneOf(const char* w, const char* const* words) {
  for (; *words; ++words)
    if (Is(w, *words)) return true;
  return false;
}

// Asks the main question with the current point marked; 0 when it was left, else the keyword.
int AskMain(const char* prompt, const char* list, const Vector3& mark, char word[8]) {
  DrawCrossMarker(&mark);
  const int asked = AskKeyword(prompt, list, kModeMain);
  DrawCrossMarker(&mark);
  CrossMarkerShown = 0;
  if (!asked) return 0;
  LoopKeyword(list, InputResult, word);
  return 1;
}

// The point a sweep's index names: the profile, or -1 pointA, -2 pointB.
Vector3* SweepPoint(PolyObject* p, int i) {
  return i == -1 ? &p->pointA : i == -2 ? &p->pointB : &p->points[i];
}

// N and P of SWEEP Edit: the profile, then pointB (not for a cone sweep), then pointA.
int SweepNext(const PolyObject& p, int i, int step) {
  const bool cone = p.kind == POLY_CONE_SWEEP;
  // The cycle laid out as 0 .. n-1, pointB, pointA.
  const int n = p.nPoints, length = n + (cone ? 1 : 2);
  int at = i >= 0 ? i : i == -2 ? n : n + (cone ? 0 : 1);
  at = (at + step + length) % length;
  if (at < n) return at;
  return (!cone && at == n) ? -2 : -1;
}

}  // namespace

int EditPolyline(PolyObject* p) {
  static const char* const pipeWords[] = {"R1", "R2", "TS", "TR", "TN", "ED", "ST", nullptr};
  static const char* const wallWords[] = {"H", "WI", "WR", nullptr};
  ShowSideMenu(kPolylinePage);
  int current = 0;
  for (;;) {
    if (current >= p->nPoints) current = p->nPoints - 1;
    char w[8];
    if (!AskMain("\nPOLYLINE Edit <PI,ED,ST,TN,W,H,WI,WR,R1,R2,TS,TR,C,O,S,F,R,M,N,P,A,D,B,E>: ",
                 kPolylineWords, p->points[current], w))
      return 0;
    int step = SharedKeyword(p, w);
    if (step != kNotShared) {
    } else if (Is(w, "M")) {
      step = MoveLoopPoint(p, &p->points[current]);
    } else if (Is(w, "N") || Is(w, "P")) {
      current = (current + (Is(w, "N") ? 1 : p->nPoints - 1)) % p->nPoints;
      step = kStepGoOn;
    } else if (Is(w, "A")) {
      step = InsertPoint(p, current);
    } else if (Is(w, "D")) {
      step = DeletePoint(p, &current);
    } else if (Is(w, "B")) {
      step = Break(p, current);
    } else if (Is(w, "PI") || Is(w, "W")) {
      TogglePipeOrWall(p, Is(w, "PI") ? POLY_PIPE : POLY_WALL);
      step = kStepGoOn;
    } else if (OneOf(w, pipeWords)) {
      if (p->kind == POLY_PIPE) {
        step = PipeKeyword(p, w);
      } else {
        CmdPrintf("\nPolyline not Pipened. Type \"PI\" to enable.");
        step = kStepGoOn;
      }
    } else if (OneOf(w, wallWords)) {
      if (p->kind == POLY_WALL) {
        step = WallKeyword(p, w);
      } else {
        CmdPrintf("\nPolyline not a Wall. Type \"W\" to enable.");
        step = kStepGoOn;
      }
    } else {
      step = kStepGoOn;
    }
    if (step == kStepDone) return 1;
    if (step == kStepLeft) return 0;
  }
}

int EditSweep(PolyObject* p) {
  const bool revolution = p->kind == POLY_REVOLUTION;
  const char* list =
      revolution ? "E,C,O,S,F,R,M,N,P,A,D,NS,MS,BP,ANG" : "E,C,O,S,F,R,M,N,P,A,D,NS,MS,BP";
  const char* prompt = revolution ? "\nSWEEP Edit <C,O,NS,MS,S,F,R,M,N,P,A,D,ANG,E>: "
                                  : "\nSWEEP Edit <C,O,NS,MS,S,F,R,M,N,P,A,D,E>: ";
  ShowSideMenu(revolution ? kRevolutionPage : kSweepPage);
  int current = 0;
  for (;;) {
    if (current >= p->nPoints) current = p->nPoints - 1;
    char w[8];
    if (!AskMain(prompt, list, *SweepPoint(p, current), w)) return 0;
    int step = SharedKeyword(p, w);
    if (step != kNotShared) {
    } else if (Is(w, "M")) {
      step = MoveLoopPoint(p, SweepPoint(p, current));
    } else if (Is(w, "N") || Is(w, "P")) {
      current = SweepNext(*p, current, Is(w, "N") ? 1 : -1);
      step = kStepGoOn;
    } else if (Is(w, "A")) {
      if (current < 0) {
        CmdPrintf("Can't Insert Here");
        step = kStepGoOn;
      } else {
        step = InsertPoint(p, current);
      }
    } else if (Is(w, "D")) {
      if (current < 0) {
        CmdPrintf("Can't Delete this point");
        step = kStepGoOn;
      } else {
        step = DeletePoint(p, &current);
      }
    } else if (Is(w, "NS")) {
      step = AskLoopCount(p, "\nSet N segments <%d>: ", 1, kMaxSegments, &p->segsN);
    } else if (Is(w, "MS")) {
      step = AskLoopCount(p, "\nSet M segments <%d>: ", 1, kMaxSegments, &p->segsM);
    } else if (Is(w, "BP")) {
      const int yes = Confirm("\nChange SWEEP back to Polyline? <Y,N> (Y): ");
      if (yes > 0) {
        ErasePoly(p);
        p->kind = POLY_POLYLINE;
        step = kStepDone;
      } else {
        step = yes < 0 ? kStepLeft : kStepGoOn;
      }
    } else if (Is(w, "ANG")) {
      double a = p->angle;
      step = AskLoopReal(p, "\nSet new Angle <%g>: ", kModeValue, &a, false);
      if (a != p->angle) {
        ErasePoly(p);
        p->angle = NormalizeAngle(a);
        RedrawPoly(p);
      }
    } else {
      step = kStepGoOn;
    }
    if (step == kStepDone) return 1;
    if (step == kStepLeft) return 0;
  }
}
