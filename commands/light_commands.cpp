// Lights: symbol, scene text, edit handler, commands and the light editor.
#include "commands/light_commands.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "commands/object_edit.h"
#include "files/pov_export.h"
#include "model/face_sink.h"
#include "model/hooks.h"
#include "model/transform.h"
#include "model/walks.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

namespace {

// Drawing bounds: the stored counts come from dialogs and files and may be anything; the
// symbol stays a symbol (the stored values are left as they are).
constexpr int kMaxDrawnSamples = 64;
constexpr int kMaxDrawnConeSegments = 1000;

// The star of the point light: three axis lines and the four cube diagonals.
const Vector3 kStarStart[7] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0},  {1, 1, 1},
                               {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1}};
const Vector3 kStarEnd[7] = {{0, 0, -1},  {-1, 0, 0},  {0, -1, 0}, {-1, -1, -1},
                             {-1, 1, -1}, {1, -1, -1}, {1, 1, -1}};

// The result is ModelLineTo's: callers stop drawing at the first nonzero value and pass it up as
// 1.
int Line(const Vector3& a, const Vector3& b) {
  ModelMoveTo(&a);
  return ModelLineTo(&b);
}

// The turn that takes the local x axis along d: a2 in the x-z plane, then a1 in the x-y plane.
struct LightFrame {
  // Cosine and sine of a1 (c1, s1) and of a2 (c2, s2), worked out once so that turning many points
  // costs no further trigonometry.
  double c1, s1, c2, s2;
  Vector3 origin;
  // For directions, which must not be shifted by the origin. The local (1, 0, 0) comes out as (c2
  // * c1, c2 * s1, s2), the unit vector from the light to its look-at point.
  Vector3 Turned(const Vector3& p) const {
    const double x1 = p.x * c2 - p.z * s2, z1 = p.x * s2 + p.z * c2;
    return Vector3(x1 * c1 - p.y * s1, x1 * s1 + p.y * c1, z1);
  }
  Vector3 Placed(const Vector3& p) const { return Turned(p) + origin; }
};

// Looking from (0, 0, 0) to (0, 0, 5) gives a1 = 0 and a2 = 90 degrees, so local x lands on z.
// When both points coincide, both angles are 0 and the frame is unturned, looking along +x.
LightFrame FrameFor(const Vector3& from, const Vector3& to) {
  const Vector3 d = to - from;
  const double a1 = std::atan2(d.y, d.x);
  const double a2 = std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y));
  return {std::cos(a1), std::sin(a1), std::cos(a2), std::sin(a2), from};
}

// The rectangle's corners in the light's local frame (x along the look-at direction).
void AreaCorners(const LightRecord* l, Vector3 c[4]) {
  // The order runs round the rectangle, so joining neighbours draws the outline. Other code relies
  // on it too: c[0] to c[3] is the width side, c[0] to c[1] the height side. Both stored sizes are
  // half extents, so a width of 1 gives a side of 2.
  c[0] = Vector3(0, -l->width, -l->height);
  c[1] = Vector3(0, -l->width, l->height);
  c[2] = Vector3(0, l->width, l->height);
  c[3] = Vector3(0, l->width, -l->height);
}

// The light's two points as drawn (through the display transform).
void DisplayPoints(const LightRecord* l, Vector3* p, Vector3* t) {
  *p = l->position;
  *t = l->pointAt;
  XformForDisplay(p);
  XformForDisplay(t);
}

// Position of sample i as a fraction of the side, both ends included: four samples give 0, 1/3,
// 2/3 and 1. A single sample sits in the middle, which also avoids dividing by zero.
double SampleAt(int i, int count) {
  return count == 1 ? 0.5 : static_cast<double>(i) / (count - 1);
}

// The text as a finite number: the whole of it (blanks around allowed).
bool ParseNumber(const char* text, double* out) {
  errno = 0;
  char* end = nullptr;
  const double v = strtod(text, &end);
  // strtod read nothing: empty text, blanks only or plain words.
  if (end == text) return false;
  while (*end == ' ' || *end == '\t') ++end;
  // Refuses trailing text such as "12x", and also "inf", "nan" and numbers too large for a double.
  // In each refusal out keeps its old value.
  if (*end || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// The absolute value of the whole part, held inside the int range.
int AbsoluteInteger(double v) {
  // -3.7 becomes 3. The limit is tested before the cast because converting a double outside the
  // int range is undefined.
  v = std::fabs(std::trunc(v));
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// A cone angle: normalised into 0..360 and then refused above 180.
bool ConeAngle(double typed, double* out) {
  const double a = NormalizeAngle(typed);
  // The finite test is needed because a NaN compares false with 180 and would pass as an angle. On
  // refusal out is untouched.
  if (!std::isfinite(a) || a > 180.0) {
    CmdPrintf("\nAngle must be between 0 and 180");
    return false;
  }
  *out = a;
  return true;
}

// ---- commands ----

LightRecord CommandLight(uint8_t flags) {
  // Starting values for what the commands do not ask about: a 4 by 4 sample grid and 16 cone
  // segments. The caller's flags decide which of them matter.
  LightRecord l;
  l.flags = flags;
  l.coneSegments = 16;
  l.samples1 = l.samples2 = 4;
  l.height = l.width = 1.0;
  ShowSideMenu(kPointsPage);
  return l;
}

// from is null for the first point of a light and the position just answered for the second. A
// result of 0 makes the command return without storing anything.
int AskLightPoint(const char* prompt, const Vector3* from, Vector3* out) {
  return AskPoint(prompt, out, from);
}

// An area size: only a typed number answers; it is stored as typed.
int AskAreaSize(const char* prompt, double* out) {
  // A picked point or unreadable text simply prompts again; the loop ends only with an accepted
  // number or when GetPoint gives 0.
  for (;;) {
    SetInputMode(kInputNoPoints | kInputEnterRepeats);
    SetKeywords(nullptr, 1, 0);
    Vector3 unused;
    if (!GetPoint(prompt, &unused)) return 0;
    double v;
    if (InputResult == kAnswerNumber && ParseNumber(InputText, &v)) {
      // The light's axes span twice the size, turned: a size beyond a quarter of the range
      // of doubles could overflow them.
      if (!std::isfinite(v * 4)) {
        // 1e308 is itself finite, for example, but four times that is not, so it is refused here
        // and asked again.
        CmdPrintf("\nInvalid number");
        continue;
      }
      *out = v;
      return 1;
    }
  }
}

// A spot angle with a default: a typed number (cut to its whole part when whole is set)
// normalised; anything else takes def. An angle outside 0..180 is asked again.
int AskSpotAngle(const char* prompt, double def, bool whole, double* out) {
  for (;;) {
    SetInputMode(kInputNoPoints);
    SetKeywords(nullptr, 1, 0);
    Vector3 unused;
    if (!GetPoint(prompt, &unused)) return 0;
    double v;
    // The default is taken as it is, without ConeAngle or the cut to a whole number, so callers
    // must pass a def that is already a valid angle.
    if (InputResult != kAnswerNumber || !ParseNumber(InputText, &v)) {
      *out = def;
      return 1;
    }
    // Cut before the range check, so 180.5 counts as 180 and is accepted where whole is set.
    if (whole) v = std::trunc(v);
    if (ConeAngle(v, out)) return 1;
  }
}

// Returns 1 even after the memory message; the commands return 0 only when a prompt was left.
int StoreLight(const LightRecord& l) {
  ObjectNode* n = AddLightObject(&l);
  if (!n) {
    CmdPrintf("Out Of Memory!");
    return 1;
  }
  // The light is in the layer by now, so a full redraw can include it; otherwise only its own
  // symbol is drawn, from the stored copy.
  if (RedrawAllOnAdd)
    RedrawAll();
  else
    OutputLight(static_cast<LightRecord*>(n->data));
  return 1;
}

// ---- scene text ----

void PovVector(const char* format, const Vector3& v) {
  // format must hold exactly three %g, filled with x, y and z in that order.
  PovPrintf(format, PovNumber(v.x), PovNumber(v.y), PovNumber(v.z));
}

// Writes only the body; WriteLightSource supplies the opening and closing braces. A light with
// both flags gets the area part and then the spot part. The result is 0 because no screen line can
// report a hit here.
int PovLightText(LightRecord* l) {
  PovVector(" <%g, %g, %g>", l->position);
  PovIndent();
  PovVector("    color rgb<%g, %g, %g>", l->colour);
  if (l->flags & LIGHT_AREA) {
    Vector3 a1, a2;
    // Taken from the stored points, not the display-transformed ones, since the scene file needs
    // model coordinates.
    AreaLightAxes(l, &a1, &a2);
    PovIndent();
    PovIndent();
    PovVector("    area_light <%g, %g, %g>, ", a1);
    PovVector("<%g, %g, %g>, ", a2);
    // The ray tracer refuses an area light of no samples.
    PovPrintf("%d, %d", l->samples1 < 1 ? 1 : l->samples1, l->samples2 < 1 ? 1 : l->samples2);
    PovPrintf("  adaptive %d ", l->adaptive < 0 ? 0 : l->adaptive);
    if (l->flags & LIGHT_JITTER) PovPrintf("  jitter");
  }
  if (l->flags & LIGHT_SPOT) {
    PovIndent();
    PovIndent();
    PovPrintf("    spotlight");
    PovIndent();
    PovVector("    point_at <%g, %g, %g>", l->pointAt);
    PovIndent();
    PovPrintf("    radius %g", PovNumber(l->radius));
    PovIndent();
    PovPrintf("    falloff %g", PovNumber(l->falloff));
    PovIndent();
    PovPrintf("    tightness %d", l->tightness);
  }
  return 0;
}

}  // namespace

void WriteLightSource(ObjectNode* n, Layer*) {
  if (!n || !n->data) return;
  PovIndent();
  PovPrintf("light_source { ");
  // FaceOutMode is shared by the output routines. It is switched so that OutputLight writes text
  // instead of drawing, and put back so that later output goes where it went before.
  const int mode = FaceOutMode;
  FaceOutMode = FACE_POV;
  OutputLight(static_cast<LightRecord*>(n->data));
  FaceOutMode = mode;
  PovIndent();
  PovPrintf("}");
}

namespace {

// ---- edit handler and dialog ----

ObjectNode* AddLightCopy(const LightRecord* l) {
  return AddLightObject(l);
}

// Only the first two of the four point slots are used. The transforms therefore move position and
// look-at point alone: scaling a light leaves its width, height and cone angles unchanged.
const EditTraits<LightRecord> kLightEdit = {
    {&LightRecord::position, &LightRecord::pointAt}, 2, OutputLight, AddLightCopy, false, true};

}  // namespace

int OutputLightNode(ObjectNode* n) {
  return n && n->data ? OutputLight(static_cast<LightRecord*>(n->data)) : 0;
}
// Applies the current EditOp; the dialog is reached through EditLight instead.
int EditLightNode(ObjectNode* n, Layer*) {
  return LightOperation(n);
}

namespace {

// The numbers must match the elements of editlght.dlg. LightDialog also tests them as ranges (2 to
// 4 check boxes, 5 to 21 fields), so each group must stay contiguous.
enum : int {
  kOk = 1,
  kAreaCheck = 2,
  kSpotCheck = 3,
  kJitterCheck = 4,
  kPositionField = 5,  // x; y and z follow, as in the colour and point-at rows
  kColourField = 8,
  kPointAtField = 11,
  kHeightField = 14,
  kWidthField = 15,
  kAdaptiveField = 16,
  kSamples1Field = 17,
  kSamples2Field = 18,
  kTightnessField = 19,
  kRadiusField = 20,
  kFalloffField = 21,
};

// Where dialog field id keeps its value: a real (stored as typed, or as its absolute value) or
// a whole number; neither for ids that are no field.
struct LightField {
  // At most one of the two pointers is set. They point into the record given to FieldOf and are
  // valid only as long as it is.
  double* real;
  int32_t* whole;
  // Consulted for reals only; whole numbers are made non-negative whatever it says.
  bool absolute;
};

// The single map from id to member, used for both showing and storing, so a field cannot display
// one value and change another.
LightField FieldOf(LightRecord* l, int id) {
  switch (id) {
    case kPositionField:
      return {&l->position.x, nullptr, false};
    case kPositionField + 1:
      return {&l->position.y, nullptr, false};
    case kPositionField + 2:
      return {&l->position.z, nullptr, false};
    case kColourField:
      return {&l->colour.x, nullptr, false};
    case kColourField + 1:
      return {&l->colour.y, nullptr, false};
    case kColourField + 2:
      return {&l->colour.z, nullptr, false};
    case kPointAtField:
      return {&l->pointAt.x, nullptr, false};
    case kPointAtField + 1:
      return {&l->pointAt.y, nullptr, false};
    case kPointAtField + 2:
      return {&l->pointAt.z, nullptr, false};
    case kHeightField:
      return {&l->height, nullptr, true};
    case kWidthField:
      return {&l->width, nullptr, true};
    case kAdaptiveField:
      return {nullptr, &l->adaptive, true};
    case kSamples1Field:
      return {nullptr, &l->samples1, true};
    case kSamples2Field:
      return {nullptr, &l->samples2, true};
    case kTightnessField:
      return {nullptr, &l->tightness, true};
    // The angles are not marked absolute because SetLightField sends them through ConeAngle before
    // that flag is looked at.
    case kRadiusField:
      return {&l->radius, nullptr, false};
    case kFalloffField:
      return {&l->falloff, nullptr, false};
    default:
      return {nullptr, nullptr, false};
  }
}

void ShowField(Dialog* d, const LightRecord& w, int id) {
  char text[64];
  LightFieldText(&w, id, text, sizeof text);
  SetInputText(d, id, text);
}

}  // namespace

ObjectNode* AddLightObject(const LightRecord* l) {
  LightRecord* copy = new (std::nothrow) LightRecord(*l);
  if (!copy) return nullptr;
  ObjectNode* n = NewObjectNode(copy, KIND_LIGHT);
  // No node took the copy over, so it is freed here.
  if (!n) delete copy;
  return n;
}

// The star is drawn for every light; area and spot parts are added by flag, and both may be set.
// The first part that reports a hit or an interruption ends the drawing.
int OutputLight(LightRecord* l) {
  if (FaceOutMode == FACE_POV) return PovLightText(l);
  if (FaceOutMode != FACE_SCREEN) return 0;
  if (OutputPointLight(l)) return 1;
  if ((l->flags & LIGHT_AREA) && OutputAreaLight(l)) return 1;
  if ((l->flags & LIGHT_SPOT) && OutputSpotLight(l)) return 1;
  return 0;
}

int OutputPointLight(LightRecord* l) {
  if (FaceOutMode != FACE_SCREEN) return 0;
  // Tied to the view size so the star keeps its proportion to the view at any zoom: a view size of
  // 100 gives arms of 2 units each side of the position.
  const double s = GetViewSize(&WorkView) / 50.0;
  for (int i = 0; i < 7; ++i) {
    // Scaled and shifted in model coordinates first; only the finished end points go through the
    // display transform.
    Vector3 a = kStarStart[i] * s + l->position, b = kStarEnd[i] * s + l->position;
    XformForDisplay(&a);
    XformForDisplay(&b);
    if (Line(a, b)) return 1;
  }
  return 0;
}

int OutputAreaLight(LightRecord* l) {
  if (FaceOutMode != FACE_SCREEN) return 0;
  Vector3 p, t;
  DisplayPoints(l, &p, &t);
  // For a light that is also a spot, OutputSpotLight draws this line, so it is left out here to
  // avoid drawing it twice.
  if (!(l->flags & LIGHT_SPOT) && Line(p, t)) return 1;
  const LightFrame f = FrameFor(p, t);
  Vector3 c[4];
  AreaCorners(l, c);
  Vector3 first = f.Placed(c[0]);
  ModelMoveTo(&first);
  // i = 4 wraps to corner 0 and closes the outline; each line continues from the end of the last.
  for (int i = 1; i <= 4; ++i) {
    Vector3 q = f.Placed(c[i % 4]);
    if (ModelLineTo(&q)) return 1;
  }
  // A count of zero or less draws no dots, as the loops below do not run.
  const int across = MinInt(l->samples1, kMaxDrawnSamples);
  const int up = MinInt(l->samples2, kMaxDrawnSamples);
  for (int i = 0; i < across; ++i) {
    const double u = SampleAt(i, across);
    // a and b are the points at fraction u on two opposite sides; the inner loop walks from a to
    // b. The default 4 by 4 gives 16 dots, the outer ones on the outline.
    const Vector3 a = c[0] + (c[3] - c[0]) * u, b = c[1] + (c[2] - c[1]) * u;
    for (int j = 0; j < up; ++j) {
      Vector3 dot = f.Placed(a + (b - a) * SampleAt(j, up));
      // A line of no length serves as the dot.
      if (Line(dot, dot)) return 1;
    }
  }
  return 0;
}

int OutputSpotLight(LightRecord* l) {
  if (FaceOutMode != FACE_SCREEN) return 0;
  Vector3 p, t;
  DisplayPoints(l, &p, &t);
  if (Line(p, t)) return 1;
  const LightFrame f = FrameFor(p, t);
  // The cones are drawn over a quarter of the distance to the look-at point, measured along their
  // slanted sides.
  const double length = VectorLength(t - p) / 4;
  int segments = l->coneSegments < 1 ? 8 : MinInt(l->coneSegments, kMaxDrawnConeSegments);
  const double step = 2 * kPi / segments;
  for (double degrees : {l->radius, l->falloff}) {
    // The angle is measured from the axis to the side of the cone. With length 10 and 35 degrees
    // the rim lies about 8.2 along the axis and 5.7 away from it. Beyond 90 degrees along turns
    // negative and the cone opens backwards.
    const double angle = degrees * kPi / 180.0;
    const double along = length * std::cos(angle), out = length * std::sin(angle);
    Vector3 previous;
    // One step more than there are segments: k = 0 only records a starting point, and the last k
    // returns to it, which closes the rim.
    for (int k = 0; k <= segments; ++k) {
      Vector3 q = f.Placed(Vector3(along, out * std::cos(k * step), out * std::sin(k * step)));
      if (k > 0) {
        // Each step draws a spoke from the light to the rim and then the chord back to the
        // previous rim point.
        ModelMoveTo(&p);
        if (ModelLineTo(&q) || ModelLineTo(&previous)) return 1;
      }
      previous = q;
    }
  }
  return 0;
}

void AreaLightAxes(const LightRecord* l, Vector3* axis1, Vector3* axis2) {
  const LightFrame f = FrameFor(l->position, l->pointAt);
  Vector3 c[4];
  AreaCorners(l, c);
  // Turned, not Placed, because the axes are side vectors without a position. Looking along +x
  // with width 1 and height 2, axis1 is (0, 2, 0) and axis2 is (0, 0, 4).
  const Vector3 c0 = f.Turned(c[0]);
  *axis1 = f.Turned(c[3]) - c0;
  *axis2 = f.Turned(c[1]) - c0;
}

int Com_PointLight() {
  LightRecord l = CommandLight(0);
  if (!AskLightPoint("\nPOINTLIGHT> Center point: ", nullptr, &l.position)) return 0;
  return StoreLight(l);
}

int Com_AreaLight() {
  LightRecord l = CommandLight(LIGHT_AREA);
  if (!AskLightPoint("\nAREALIGHT> Center point: ", nullptr, &l.position)) return 0;
  if (!AskLightPoint("\nAREALIGHT> Look at point: ", &l.position, &l.pointAt)) return 0;
  // Height and width are half extents: an answer of 3 makes a rectangle 6 units high.
  if (!AskAreaSize("\nAREALIGHT> Set Heigth of Area: ", &l.height)) return 0;
  if (!AskAreaSize("\nAREALIGHT> Set Width of Area: ", &l.width)) return 0;
  return StoreLight(l);
}

int Com_SpotLight() {
  LightRecord l = CommandLight(LIGHT_SPOT);
  if (!AskLightPoint("\nSPOTLIGHT> Center point: ", nullptr, &l.position)) return 0;
  if (!AskLightPoint("\nSPOTLIGHT> Look at point: ", &l.position, &l.pointAt)) return 0;
  // The 35 in the prompt text and the default argument must be changed together.
  if (!AskSpotAngle("\nSPOTLIGHT> Set Radius <35>: ", 35.0, false, &l.radius)) return 0;
  // The default stays a cone angle even for a radius near the limit.
  const double def = l.radius + 5 > 180 ? 180 : l.radius + 5;
  char prompt[kPromptTextSize];
  // A radius of 35 offers 40; a radius of 178 offers 180 instead of 183.
  snprintf(prompt, sizeof prompt, "\nSPOTLIGHT> Set Falloff <%g>: ", def);
  if (!AskSpotAngle(prompt, def, true, &l.falloff)) return 0;
  // A typed falloff loses its fraction, so with a radius of 35.5 an answer of 35.9 becomes 35 and
  // is raised to 35.5 here.
  if (l.falloff < l.radius) l.falloff = l.radius;
  return StoreLight(l);
}

int LightOperation(ObjectNode* n) {
  return ApplyEditOp(kLightEdit, n);
}

int EditLight(LightRecord* l) {
  // Drawing in the background colour erases the old symbol. It must come before the dialog, which
  // may change the points and sizes that say where that symbol lies.
  X11_SetColor(ModelBackgroundColor);
  OutputLight(l);
  // The result is not needed: after a cancel l is unchanged and the same symbol is drawn again.
  LightDialog(l);
  X11_SetColor(SelectedColor);
  DrawEdited(OutputLight, l);
  return 1;
}

void LightFieldText(const LightRecord* l, int id, char* out, int size) {
  // FieldOf hands out writable pointers, hence the cast; they are only read here. An id that is no
  // field yields empty text.
  const LightField f = FieldOf(const_cast<LightRecord*>(l), id);
  if (f.real)
    snprintf(out, size, "%g", *f.real);
  else if (f.whole)
    snprintf(out, size, "%d", *f.whole);
  else if (size > 0)
    out[0] = '\0';
}

int SetLightField(LightRecord* l, int id, const char* text) {
  const LightField f = FieldOf(l, id);
  // An unknown id returns 0 without a message, unlike unreadable text.
  if (!f.real && !f.whole) return 0;
  double v;
  if (!ParseNumber(text, &v)) {
    CmdPrintf("\nInvalid number: %s", text);
    return 0;
  }
  // Handled before the general rule, since a cone angle is normalised and range-checked instead of
  // losing its sign.
  if (id == kRadiusField || id == kFalloffField) return ConeAngle(v, f.real) ? 1 : 0;
  if (f.whole) {
    *f.whole = AbsoluteInteger(v);
    // A sample count beyond what a stored light holds is the most it holds.
    if ((f.whole == &l->samples1 || f.whole == &l->samples2) && *f.whole > kMaxLightSamples)
      *f.whole = kMaxLightSamples;
  } else
    *f.real = f.absolute ? std::fabs(v) : v;
  return 1;
}

void ApplyLightLimits(LightRecord* l) {
  if (l->tightness > 100) l->tightness = 100;
  if (l->tightness == 0) l->tightness = 1;
  // Falloff always gives way, never the radius: with a radius of 50, typing a falloff of 30 stores
  // 50, and raising the radius to 60 lifts the falloff to 60.
  if (l->falloff < l->radius) l->falloff = l->radius;
}

int LightDialog(LightRecord* l) {
  // All edits go to w, so leaving without OK needs no undo.
  LightRecord w = *l;
  Dialog d;
  if (!LoadSupportDialog(&d, "editlght.dlg")) return 0;
  SetCheck(&d, kAreaCheck, (w.flags & LIGHT_AREA) ? 1 : 0);
  SetCheck(&d, kSpotCheck, (w.flags & LIGHT_SPOT) ? 1 : 0);
  SetCheck(&d, kJitterCheck, (w.flags & LIGHT_JITTER) ? 1 : 0);
  for (int id = kPositionField; id <= kFalloffField; ++id) ShowField(&d, w, id);
  int result = 0;
  for (;;) {
    DialogResult r;
    RunDialog(&d, &r);
    if (r.id == kOk) {
      *l = w;
      result = 1;
      break;
    }
    if (r.id == -1) break;
    if (r.id >= kAreaCheck && r.id <= kJitterCheck) {
      const uint8_t bit = r.id == kAreaCheck   ? LIGHT_AREA
                          : r.id == kSpotCheck ? LIGHT_SPOT
                                               : LIGHT_JITTER;
      // The flag is flipped in w and the box then set from it, so the two stay in step.
      w.flags ^= bit;
      SetCheck(&d, r.id, (w.flags & bit) ? 1 : 0);
    } else if (r.id >= kPositionField && r.id <= kFalloffField) {
      // If the edit is abandoned or the text refused, w keeps its former value for this field.
      if (EditInput(&d, r.id)) SetLightField(&w, r.id, d.editText);
      ApplyLightLimits(&w);
      // Rewrites the box from w, so it shows what was really stored: a typed -3.7 samples reads 3,
      // and refused text gives way to the old value.
      ShowField(&d, w, r.id);
      // A new radius may have raised the falloff through ApplyLightLimits, so that box is
      // refreshed as well.
      if (r.id == kRadiusField || r.id == kFalloffField) ShowField(&d, w, kFalloffField);
    }
  }
  CloseDialog(&d);
  return result;
}
