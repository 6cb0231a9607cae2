// AREA, ELEVATION, VPOINT, CAMERA and the variables and camera dialogs.
#include "ui/drawing_aids.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/layer.h"
#include "model/selection.h"
#include "ui/command_loop.h"
#include "ui/config.h"
#include "ui/crosshair.h"
#include "ui/dialog.h"
#include "ui/prompt.h"
#include "ui/side_menu.h"
#include "ui/sysvars.h"
#include "ui/view_commands.h"
#include "ui/viewport.h"

// Lets the user change the drawing area, view depth, view angles, camera and program-wide toggles,
// at prompts or in two dialogs. AREA, ELEVATION and VPOINT offer the current value of a system
// variable and write back what was typed; CAMERA takes two points. The dialogs copy the settings
// into locals, describe those in NumberField and CheckField tables and hand them to RunSettings,
// which edits only the copies. The settings are written after OK, so a break-off leaves them as
// they were. Redraws come last and depend on AutoRedraw.
int EraseNoConfirm = 0;

namespace {

// The start at 0 is the answer whenever GetVarReal leaves v alone, so a caller never works with an
// unset number.
double RealVar(const char* name) {
  double v = 0;
  GetVarReal(name, &v);
  return v;
}

int IntVar(const char* name) {
  int v = 0;
  GetVarInt(name, &v);
  return v;
}

// ---- the dialogs' fields --------------------------------------------------------------

// An input field over a local copy: shown with format ("%g", "%3.2f", or "%d" for a whole
// number held in the double), changed through rule.
struct NumberField {
  // Compared with the id RunDialog reports. 1 is taken by OK, so the tables start at 2, and an id
  // must not occur twice across both tables of a dialog.
  int id;
  double* value;
  const char* format;
  // Returns 0 to refuse the text; the target may then be unset and must not be read.
  int (*rule)(const char*, double*);
};

struct CheckField {
  int id;
  int* value;
};

void ShowField(Dialog* d, const NumberField& f) {
  char text[64];
  // Passing a double to "%d" is undefined in C, so whole numbers are cast first: 24.0 is shown as
  // 24. Only the character after the percent sign is tested, so "%3.2f" takes the other branch.
  if (f.format[1] == 'd')
    snprintf(text, sizeof text, "%d", static_cast<int>(*f.value));
  else
    snprintf(text, sizeof text, f.format, *f.value);
  SetInputText(d, f.id, text);
}

// Fills the fields and runs the dialog until OK (1) or a break-off (0); the local copies
// follow every accepted edit and nothing else.
template <size_t NF, size_t NC>
int RunSettings(Dialog* d, const NumberField (&fields)[NF], const CheckField (&checks)[NC]) {
  for (const NumberField& f : fields) ShowField(d, f);
  for (const CheckField& c : checks) SetCheck(d, c.id, *c.value);
  for (;;) {
    DialogResult r;
    RunDialog(d, &r);
    // -1 is the break-off and 1 is OK; another id is looked up in both tables and the dialog runs
    // again.
    if (r.id == -1) return 0;
    if (r.id == 1) return 1;
    for (const NumberField& f : fields) {
      if (f.id != r.id) continue;
      if (EditInput(d, f.id)) {
        double v;
        // The rule writes to v, not to the setting's copy, so a refused text leaves the old number
        // in place.
        if (f.rule(d->editText, &v)) *f.value = v;
      }
      // Shown again even after a refusal, so the field displays what is really held: "-7.9" in a
      // segment field turns into 7, and "inf" gives way to the previous number.
      ShowField(d, f);
    }
    for (const CheckField& c : checks) {
      if (c.id != r.id) continue;
      *c.value = *c.value ? 0 : 1;
      SetCheck(d, c.id, *c.value);
    }
  }
}

// atof stops at the first character that does not fit, so "12abc" gives 12 and a word such as
// "abc" gives 0, which is accepted. Infinities, NaN and overflowing input such as "1e999" are
// refused, with *value untouched.
int Number(const char* text, double* value) {
  const double v = atof(text);
  if (!std::isfinite(v)) return 0;
  *value = v;
  return 1;
}

}  // namespace

int PlainFieldValue(const char* text, double* value) {
  return Number(text, value);
}

// Works on a local v, so *value changes only when the text is accepted.
int HeadingFieldValue(const char* text, double* value) {
  double v;
  if (!Number(text, &v)) return 0;
  *value = NormalizeAngle(v);
  return 1;
}

// Normalises through HeadingFieldValue first, so the exact comparisons below test the reduced
// angle. Only 90 and 270 themselves are shifted; 89.95 stays as typed.
int PitchFieldValue(const char* text, double* value) {
  double v;
  if (!HeadingFieldValue(text, &v)) return 0;
  // Straight up or down has no parallel projection.
  if (v == 90) v = 89.9;
  if (v == 270) v = 269.9;
  *value = v;
  return 1;
}

// Drops the sign, then the fraction, then clamps: "-7.9" gives 7, "1" gives 2 and "3e9" gives
// INT_MAX. The upper clamp also keeps the casts back to int in ShowField and VariablesDialog in
// range.
int SegmentFieldValue(const char* text, double* value) {
  double v;
  if (!Number(text, &v)) return 0;
  v = std::trunc(std::fabs(v));
  if (v > INT_MAX) v = INT_MAX;  // the stored count is an int
  if (v < 2) v = 2;
  *value = v;
  return 1;
}

int AspectFieldValue(const char* text, double* value) {
  double v;
  if (!Number(text, &v)) return 0;
  *value = v == 0 ? 1.333333 : v;
  return 1;
}

// ---- typed-number commands ------------------------------------------------------------

int Com_Area() {
  double a = RealVar("AREA");
  bool given;
  if (!AskShownNumber("\nSet drawing Area <%g>: ", kInputNoPoints, &a, &given)) return 0;
  // When no number was given, the variable and the saved zoom stay untouched, but the redraw below
  // still happens.
  if (given) {
    SetVarReal("AREA", &a);
    SaveZoom();
  }
  if (AutoRedraw) RedrawViewport();
  return 1;
}

int Com_Elevation() {
  double xyz[3] = {0, 0, 0};
  GetVarPoint("ELEVATION", xyz);
  const Vector3 c(xyz[0], xyz[1], xyz[2]);
  // The depth is the part of the centre that lies along axisRow3, the view direction.
  double e = VectorDot(c, WorkView.axisRow3);
  bool given;
  if (!AskShownNumber("\nSet Elevation value <%g>: ", kInputNoPoints, &e, &given)) return 0;
  if (!given) return 1;
  // Taken from the old centre and put back unchanged, which works as long as the three rows are
  // perpendicular unit vectors. With rows along X, Y and Z, centre (5, 2, 1) has depth 1, and
  // typing 4 gives (5, 2, 4).
  const double a = VectorDot(c, WorkView.axisRow1), b = VectorDot(c, WorkView.axisRow2);
  // The centre keeps its place on the screen and moves along the view direction.
  const Vector3 moved = WorkView.axisRow1 * a + WorkView.axisRow2 * b + WorkView.axisRow3 * e;
  double out[3] = {moved.x, moved.y, moved.z};
  SetVarPoint("ELEVATION", out);
  SaveZoom();
  // Without WORLD a change of depth does not change the picture.
  if (WorkView.world && AutoRedraw) RedrawViewport();
  return 1;
}

int Com_VPoint() {
  ShowSideMenu(kPitchPage);
  double p = RealVar("PITCH"), h = RealVar("HEADING");
  bool given;
  if (!AskShownNumber("\nVPOINT>> Set Pitch rotation value <%g>: ", kInputNoPoints, &p, &given))
    return 0;
  if (given) SetVarReal("PITCH", &p);
  ShowSideMenu(kHeadingPage);
  if (!AskShownNumber("\nVPOINT>> Set Heading rotation value <%g>: ", kInputNoPoints, &h, &given))
    return 0;
  if (given) SetVarReal("HEADING", &h);
  // WORLD first, so the saved view is the one on the screen.
  WorkView.world = 1;
  SaveZoom();
  if (AutoRedraw) RedrawViewport();
  return 1;
}

int Com_Camera() {
  ShowSideMenu(kPointsPage);
  // With this flag an empty Enter is not an empty answer: InputEnter turns it into a pending
  // command instead.
  SetInputMode(kInputEnterRepeats);
  Vector3 camera, target;
  if (!GetPoint("\nCAMERA> Camera point: ", &camera)) return 0;
  if (InputResult != kAnswerPoint) return 0;
  SetInputMode(kInputEnterRepeats);
  SetRubberBand(&camera, "LINE", nullptr);
  if (!GetPoint("\nCAMERA> Look_At point: ", &target)) return 0;
  if (InputResult != kAnswerPoint) return 0;
  // Nothing is stored until both points are known, so cancelling at the second prompt leaves the
  // old camera and target.
  double cam[3] = {camera.x, camera.y, camera.z};
  double tar[3] = {target.x, target.y, target.z};
  SetVarPoint("CAM", cam);
  SetVarPoint("TAR", tar);
  if (AutoRedraw) RedrawAll();
  return 1;
}

// ---- the dialogs ----------------------------------------------------------------------

int VariablesDialog() {
  Dialog d;
  if (!LoadSupportDialog(&d, "variable.dlg")) return 0;
  Vector3 centre = WorkView.center;
  int erase = EraseNoConfirm;
  int grid = IntVar("GRID"), snap = IntVar("SNAP"), ortho = IntVar("ORTHO");
  int center = IntVar("CENTER"), autoSeg = IntVar("AUTO-SEG"), axis = IntVar("AXIS");
  int blips = IntVar("BLIPS"), world = IntVar("WORLD");
  double spacing[6] = {RealVar("GRIDX"), RealVar("GRIDY"), RealVar("GRIDZ"),
                       RealVar("SNAPX"), RealVar("SNAPY"), RealVar("SNAPZ")};
  double heading = RealVar("HEADING"), pitch = RealVar("PITCH");
  // Held as a double because NumberField points at doubles; every int fits exactly.
  double segments = IntVar("SEG_VALUE");
  int noShadow = DefaultNoShadow, smooth = DefaultSmooth, autoRedraw = AutoRedraw;
  int dragPreview = DragPreview, deselectAfter = DeselectAfter, redrawAllOnAdd = RedrawAllOnAdd;

  const NumberField fields[] = {
      {2, &spacing[0], "%g", PlainFieldValue},    {3, &spacing[1], "%g", PlainFieldValue},
      {4, &spacing[2], "%g", PlainFieldValue},    {5, &spacing[3], "%g", PlainFieldValue},
      {6, &spacing[4], "%g", PlainFieldValue},    {7, &spacing[5], "%g", PlainFieldValue},
      {8, &centre.x, "%g", PlainFieldValue},      {9, &centre.y, "%g", PlainFieldValue},
      {10, &centre.z, "%g", PlainFieldValue},     {11, &pitch, "%3.2f", PitchFieldValue},
      {12, &heading, "%3.2f", HeadingFieldValue}, {13, &segments, "%d", SegmentFieldValue},
  };
  const CheckField checks[] = {
      {14, &autoSeg},     {15, &blips},         {16, &axis},           {17, &center},
      {18, &erase},       {19, &ortho},         {20, &snap},           {21, &grid},
      {22, &world},       {23, &noShadow},      {24, &smooth},         {25, &autoRedraw},
      {26, &dragPreview}, {27, &deselectAfter}, {28, &redrawAllOnAdd},
  };
  // From here on OK has been given. The ORTHO and SNAP comparison has to precede the SetVarInt
  // calls, while the old states can still be seen.
  if (!RunSettings(&d, fields, checks)) return 0;

  // The status line repaints its labels when ORTHO or SNAP changes.
  if (ortho != OrthoMode || snap != WorkView.snapOn) ShownCoordMode = -1;
  WorkView.center = centre;
  EraseNoConfirm = erase;
  SetVarInt("GRID", &grid);
  SetVarInt("SNAP", &snap);
  SetVarInt("ORTHO", &ortho);
  SetVarInt("CENTER", &center);
  SetVarInt("AUTO-SEG", &autoSeg);
  SetVarInt("AXIS", &axis);
  SetVarInt("BLIPS", &blips);
  SetVarInt("WORLD", &world);
  // Must keep the order of spacing[], since the loop pairs the two by index.
  static const char* const spacingNames[6] = {"GRIDX", "GRIDY", "GRIDZ", "SNAPX", "SNAPY", "SNAPZ"};
  for (int i = 0; i < 6; ++i) SetVarReal(spacingNames[i], &spacing[i]);
  SetVarReal("HEADING", &heading);
  SetVarReal("PITCH", &pitch);
  int segValue = static_cast<int>(segments);
  SetVarInt("SEG_VALUE", &segValue);
  DefaultNoShadow = noShadow;
  DefaultSmooth = smooth;
  // Stored before Com_Variables tests it, so the new choice already decides whether this dialog
  // ends in a redraw.
  AutoRedraw = autoRedraw;
  DragPreview = dragPreview;
  DeselectAfter = deselectAfter;
  RedrawAllOnAdd = redrawAllOnAdd;
  return 1;
}

int CameraDialog() {
  Dialog d;
  if (!LoadSupportDialog(&d, "camera.dlg")) return 0;
  double cam[3] = {0, 0, 0}, tar[3] = {0, 0, 0}, up[3] = {0, 0, 0};
  GetVarPoint("CAM", cam);
  GetVarPoint("TAR", tar);
  GetVarPoint("UP", up);
  double fov = RealVar("FOV"), aspect = AspectRatio;
  int symbol = IntVar("CAMERA");
  // Ids run from 2 to 13, with 11 left out for the check box in the next table.
  const NumberField fields[] = {
      {2, &cam[0], "%g", PlainFieldValue},      {3, &cam[1], "%g", PlainFieldValue},
      {4, &cam[2], "%g", PlainFieldValue},      {5, &tar[0], "%g", PlainFieldValue},
      {6, &tar[1], "%g", PlainFieldValue},      {7, &tar[2], "%g", PlainFieldValue},
      {8, &up[0], "%g", PlainFieldValue},       {9, &up[1], "%g", PlainFieldValue},
      {10, &up[2], "%g", PlainFieldValue},      {12, &fov, "%3.2f", HeadingFieldValue},
      {13, &aspect, "%3.2f", AspectFieldValue},
  };
  const CheckField checks[] = {{11, &symbol}};
  if (!RunSettings(&d, fields, checks)) return 0;
  SetVarPoint("CAM", cam);
  SetVarPoint("TAR", tar);
  SetVarPoint("UP", up);
  SetVarReal("FOV", &fov);
  SetVarInt("CAMERA", &symbol);
  AspectRatio = aspect;
  return 1;
}

int Com_Variables() {
  PendingCommand = 0;
  // A break-off or a dialog file that did not load skips the redraw, yet the command still counts
  // as done.
  if (VariablesDialog() == 1 && AutoRedraw) RedrawViewport();
  return 1;
}

int Com_CameraDialog() {
  PendingCommand = 0;
  if (CameraDialog() == 1 && AutoRedraw) RedrawAll();
  return 1;
}

void ResetDrawingAidsState() {
  EraseNoConfirm = 0;
}
