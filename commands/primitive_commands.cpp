// The primitive creation commands.
#include "commands/primitive_commands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/primitive.h"
#include "model/records.h"
#include "model/selection.h"
#include "model/vector3.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"

namespace {

constexpr int kPointsPage = 1027;

// The first question of every command: a point, typed or picked.
int AskPoint(const char* prompt, Vector3* out) {
  SetInputMode(kInputEnterRepeats);
  SetKeywords(nullptr, 0, 0);
  for (;;) {
    if (!GetPoint(prompt, out)) return 0;
    if (InputResult == kAnswerPoint) return 1;
  }
}

// A length question: a typed number as it stands, or the distance of a picked point from
// base. mode 0 (a question with a default) lets an empty answer through: *given is then
// false. Returns 0 when another command was chosen.
int AskLength(const char* prompt, const char* band, const Vector3& base, int mode, double* out,
              bool* given, Vector3* picked = nullptr) {
  for (;;) {
    SetInputMode(mode);
    SetKeywords(nullptr, 1, 0);
    SetRubberBand(&base, band, nullptr);
    Vector3 p;
    if (!GetPoint(prompt, &p)) return 0;
    if (InputResult == kAnswerNumber) {
      double v = atof(InputText);
      if (!std::isfinite(v)) {
        CmdPrintf("\nInvalid number");
        continue;
      }
      *out = v;
      *given = true;
      return 1;
    }
    if (InputResult == kAnswerPoint) {
      // A far point overflows the distance: refused like a number that is out of range.
      const double d = VectorLength(p - base);
      if (!std::isfinite(d)) {
        CmdPrintf("\nInvalid number");
        continue;
      }
      *out = d;
      *given = true;
      if (picked) *picked = p;
      return 1;
    }
    *given = false;
    if (mode == 0) return 1;  // the default is taken
  }
}

// A length question without a default.
int AskRequiredLength(const char* prompt, const char* band, const Vector3& base, double* out,
                      Vector3* picked = nullptr) {
  bool given = false;
  return AskLength(prompt, band, base, kInputEnterRepeats, out, &given, picked);
}

// A length question showing def: an empty answer (anything but a number or a point) takes it.
int AskDefaultLength(const char* format, const char* band, const Vector3& base, double def,
                     double* out) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, def);
  bool given = false;
  if (!AskLength(prompt, band, base, 0, out, &given)) return 0;
  if (!given) *out = def;
  return 1;
}

// Stores the record in the current layer and draws it.
int AddPrimitive(PrimitiveRecord* r) {
  if (!NewPrimitiveObject(r)) {
    CmdPrintf("Out Of Memory!");
    return 1;
  }
  if (RedrawAllOnAdd)
    RedrawAll();
  else
    DrawPrimitive(r);
  return 1;
}

// The end of the round primitives: the segment count asked after head, then the record is
// stored with its kind and a unit scale.
int FinishSegmented(PrimitiveRecord* r, const char* head, int kind) {
  int segments = GetPrimitiveSegments(head);
  if (!segments) return 0;
  r->segments = segments;
  r->kind = kind;
  r->scale = Vector3(1, 1, 1);
  return AddPrimitive(r);
}

// A new record as the constructor leaves it, with the page of point answers shown.
PrimitiveRecord Begin() {
  ShowSideMenu(kPointsPage);
  return PrimitiveRecord();
}

}  // namespace

int GetPrimitiveSegments(const char* head) {
  if (AutoSegments) return SegmentValue < 2 ? 2 : SegmentValue;
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, "%s Set Segments <%d>: ", head, SegmentValue);
  for (;;) {
    SetInputMode(kInputNoPoints);
    SetKeywords(nullptr, 1, 0);
    Vector3 p;
    if (!GetPoint(prompt, &p)) return 0;
    if (InputResult != kAnswerNumber) return SegmentValue < 2 ? 2 : SegmentValue;
    // As atoi: the whole part counts; out-of-range text is held at the int limits.
    errno = 0;
    long v = strtol(InputText, nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    if (v > 1) return static_cast<int>(v);
    CmdPrintf("\nMust be greater that 1.");
  }
}

int Com_Sphere() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nSPHERE> Center point: ", &r.position)) return 0;
  if (!AskRequiredLength("\nSPHERE> Radius: ", "CIRCLE", r.position, &r.r1)) return 0;
  return FinishSegmented(&r, "\nSPHERE> ", PRIM_SPHERE);
}

int Com_Torus() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nTORUS> Center point: ", &r.position)) return 0;
  Vector3 inner;
  bool picked = false;
  {
    bool given = false;
    Vector3 p;
    if (!AskLength("\nTORUS> Inner Radius: ", "CIRCLE", r.position, kInputEnterRepeats, &r.r1,
                   &given, &p))
      return 0;
    picked = InputResult == kAnswerPoint;
    inner = p;
  }
  if (!picked) {
    // A typed inner radius picks no point: the donut is measured from the tube's centre line,
    // the inner radius along the screen's right from the centre.
    Vector3 row1, row2, row3;
    GetViewAxisRows(&row1, &row2, &row3);
    inner = r.position + row1 * r.r1;
  }
  if (!AskRequiredLength("\nTORUS> Set Donut Radius: ", "CIRCLE", inner, &r.r2)) return 0;
  return FinishSegmented(&r, "\nTORUS> ", PRIM_TORUS);
}

int Com_Disc() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nDISC> Center point: ", &r.position)) return 0;
  if (!AskRequiredLength("\nDISC> Outer Radius: ", "CIRCLE", r.position, &r.r2)) return 0;
  r.r1 = 0;
  return FinishSegmented(&r, "\nDISC> ", PRIM_DISC);
}

// The three lengths of CUBE and HEIGHTFIELD: Y, then X defaulting to Y, then Z defaulting
// to X.
static int AskBoxLengths(const char* y, const char* x, const char* z, const Vector3& base,
                         Vector3* out) {
  if (!AskRequiredLength(y, "LINE", base, &out->y)) return 0;
  if (!AskDefaultLength(x, "LINE", base, out->y, &out->x)) return 0;
  return AskDefaultLength(z, "LINE", base, out->x, &out->z);
}

int Com_Cube() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nCUBE> Lower left corner: ", &r.position)) return 0;
  if (!AskBoxLengths("\nCUBE> Y Length: ", "\nCUBE> X Length <%g>: ", "\nCUBE> Z Length <%g>: ",
                     r.position, &r.size))
    return 0;
  r.kind = PRIM_CUBE;
  r.scale = Vector3(1, 1, 1);
  return AddPrimitive(&r);
}

int Com_HeightField() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nHEIGHTFIELD> Lower left corner: ", &r.position)) return 0;
  if (!AskBoxLengths("\nHEIGHTFIELD> Y Length: ", "\nHEIGHTFIELD> X Length <%g>: ",
                     "\nHEIGHTFIELD> Z Length <%g>: ", r.position, &r.scale))
    return 0;
  r.kind = PRIM_HEIGHTFIELD;
  r.size = Vector3(1, 1, 1);
  r.fileName[0] = '\0';
  r.hfType = HF_GIF;
  r.r1 = 0;
  return AddPrimitive(&r);
}

int Com_Cone() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nCONE> Start point: ", &r.position)) return 0;
  if (!AskRequiredLength("\nCONE> Length of Cone: ", "LINE", r.position, &r.length)) return 0;
  if (!AskRequiredLength("\nCONE> Radius #1: ", "CIRCLE", r.position, &r.r1)) return 0;
  if (!AskDefaultLength("\nCONE> Radius #2 <%g>: ", "CIRCLE", r.position, r.r1, &r.r2)) return 0;
  return FinishSegmented(&r, "\nCONE> ", PRIM_CONE);
}

int Com_Cylinder() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nCYLINDER> Start point: ", &r.position)) return 0;
  if (!AskRequiredLength("\nCYLINDER> Length of Cylinder: ", "LINE", r.position, &r.length))
    return 0;
  if (!AskRequiredLength("\nCYLINDER> Set Radius: ", "CIRCLE", r.position, &r.r1)) return 0;
  r.r2 = r.r1;
  return FinishSegmented(&r, "\nCYLINDER> ", PRIM_CONE);
}

int Com_Plane() {
  PrimitiveRecord r = Begin();
  if (!AskPoint("\nPLANE> Center point: ", &r.position)) return 0;
  double s = 0;
  if (!AskRequiredLength("\nPLANE> Scale (for visual refrence): ", "LINE", r.position, &s))
    return 0;
  r.scale = Vector3(s, s, s);
  r.segments = 1;
  r.kind = PRIM_PLANE;
  return AddPrimitive(&r);
}
