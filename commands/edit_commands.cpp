// The selection edit commands.
#include "commands/edit_commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "files/texture.h"
#include "files/texture_dialogs.h"
#include "model/hooks.h"
#include "model/layer.h"
#include "model/selection.h"
#include "model/transform.h"
#include "model/vector3.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/drawing_aids.h"
#include "ui/prompt.h"
#include "ui/selection_prompt.h"
#include "ui/side_menu.h"

namespace {

// Answer modes: points refused (an empty Enter is the empty answer), and the same with an
// empty Enter acting as at the Command prompt.
constexpr int kNoPoints = kInputNoPoints;
constexpr int kNoPointsRepeats = kInputNoPoints | kInputEnterRepeats;

const Vector3 kOrigin(0, 0, 0);

// Every command starts here: without a selection the user makes one first.
int HaveSelection() {
  if (SelectedCount != 0) return 1;
  ShowSideMenu(kSelectPage);
  return SelectObjects() != 0 ? 1 : 0;
}

// A point question (typed or picked) while the selection is dragged from base by the
// operation band.
int AskDraggedPoint(const char* prompt, Vector3* out, const Vector3& base, const char* band) {
  return AskPoint(prompt, out, &base, "OBJECT", band);
}

// The base point of a command, with the page of point answers shown.
int AskBasePoint(const char* prompt, Vector3* out) {
  ShowSideMenu(kPointsPage);
  return AskPoint(prompt, out);
}

// A second point that must differ from base (a zero direction or factor means nothing).
int AskDistinctPoint(const char* prompt, const Vector3& base, const char* band, Vector3* out,
                     const char* refusal) {
  for (;;) {
    if (!AskDraggedPoint(prompt, out, base, band)) return 0;
    if (VectorLength(*out - base) > 0.0) return 1;
    CmdPrintf("%s", refusal);
  }
}

// A number with a default shown in the prompt: a typed finite number replaces *value, an
// empty answer keeps it. 0 when left.
int AskValue(const char* format, double* value) {
  return AskShownNumber(format, kNoPoints, value);
}

// The scale question, shared by SCALE and the scale array: the keywords switch axes off and
// on, a typed factor f or a picked point ends it. The second point is returned so that its
// distance from base is the factor.
int AskScale(const char* prompt, const Vector3& base, Vector3* second) {
  ShowSideMenu(kScalePage);
  ScaleAxisOff = 0;
  static const char* const kAxisName[3] = {"X", "Y", "Z"};
  for (;;) {
    SetInputMode(kInputEnterRepeats);
    SetKeywords("R,X,Y,Z", 1, 0);
    SetRubberBand(&base, "OBJECT", "SCALE");
    Vector3 p;
    if (!GetPoint(prompt, &p)) return 0;
    if (InputResult == 1) {
      ScaleAxisOff = 0;
      CmdPrintf("\nX, Y and Z scaling = ON");
      continue;
    }
    if (InputResult >= 2 && InputResult <= 4) {
      int axis = InputResult - 2;
      ScaleAxisOff ^= 1 << axis;
      CmdPrintf("\n%s scaling = %s", kAxisName[axis], (ScaleAxisOff & (1 << axis)) ? "OFF" : "ON");
      continue;
    }
    if (InputResult == kAnswerNumber) {
      double f = atof(InputText);
      // A factor of 0 would collapse the selection onto the base point for good.
      if (!std::isfinite(f) || f == 0.0) {
        CmdPrintf("\nScale factor must be a number other than 0");
        continue;
      }
      *second = base + Vector3(f, 0, 0);
      if (!IsFiniteVector(*second)) {
        CmdPrintf("\nScale factor must be a number other than 0");
        continue;
      }
      if (!std::isfinite(ScaleFactorOf(base, *second))) {
        CmdPrintf("\nInvalid number");
        continue;
      }
      return 1;
    }
    if (InputResult == kAnswerPoint) {
      if (VectorLength(p - base) == 0.0) {
        CmdPrintf("\nScale point must differ from the Base point");
        continue;
      }
      if (!std::isfinite(ScaleFactorOf(base, p))) {
        CmdPrintf("\nInvalid number");
        continue;
      }
      *second = p;
      return 1;
    }
  }
}

// MOVE, COPY and MIRROR share their questions.
int MoveCopyMirror(const char* head, const char* secondName, const char* band, int op) {
  if (!HaveSelection()) return 0;
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, "\n%s> Set Base point: ", head);
  Vector3 base, second;
  if (!AskBasePoint(prompt, &base)) return 0;
  snprintf(prompt, sizeof prompt, "\n%s> Set %s point: ", head, secondName);
  if (op == EDIT_MIRROR) {
    if (!AskDistinctPoint(prompt, base, band, &second,
                          "\nMirror point must differ from the Base point"))
      return 0;
    int answer = AskYesNo("\nMIRROR> Erase Original objects <Yes,No>? <N>:");
    if (!answer) return 0;
    MirrorEraseOriginals = answer == 1 ? 1 : 0;
  } else if (!AskDraggedPoint(prompt, &second, base, band)) {
    return 0;
  }
  TransformSelected(&base, &second, op);
  return 1;
}

// ASSIGN of a flag value: the setting is also what objects made later receive.
int AssignFlag(const char* format, int* setting, int op) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, *setting);
  if (!AskWholeNumber(prompt, kNoPoints, setting)) return 0;
  TransformSelected(&kOrigin, &kOrigin, op);
  return 1;
}

// The number of copies, refused outside 0 .. kMaxArrayCopies.
int AskArrayCount() {
  for (;;) {
    SetInputMode(kNoPointsRepeats);
    SetKeywords(nullptr, 1, 0);
    Vector3 unused;
    if (!GetPoint("\nARRAY> Set Number of Copies: ", &unused)) return 0;
    if (InputResult != kAnswerNumber) continue;
    double v = atof(InputText);
    if (!(v >= 0.0 && v <= kMaxArrayCopies)) {
      CmdPrintf("\nNumber of Copies must be from 0 to %d", kMaxArrayCopies);
      continue;
    }
    ArrayCount = static_cast<int>(v);
    return 1;
  }
}

}  // namespace

const char* CurrentTexture() {
  return CurrentTextureName;
}

// The edit walk and the kind handlers report ("\nPlease wait...", "\nOut of Memory") through
// the model's console hook.
void PrintModelText(const char* text) {
  CmdPrintf("%s", text);
}

int Com_Move() {
  return MoveCopyMirror("MOVE", "Offset", "MOVE", EDIT_MOVE);
}

int Com_Copy() {
  return MoveCopyMirror("COPY", "Copy", "MOVE", EDIT_COPY);
}

int Com_Mirror() {
  return MoveCopyMirror("MIRROR", "Mirror", "MIRROR", EDIT_MIRROR);
}

int Com_Scale() {
  if (!HaveSelection()) return 0;
  Vector3 base, second;
  if (!AskBasePoint("\nSCALE> Set Base point: ", &base)) return 0;
  if (!AskScale("\nSCALE> Set Scale <Reset,Xstatus,Ystatus,Zstatus>: ", base, &second)) return 0;
  TransformSelected(&base, &second, EDIT_SCALE);
  return 1;
}

int Com_Rotate() {
  if (!HaveSelection()) return 0;
  Vector3 base, second;
  if (!AskBasePoint("\nROTATE> Set Base point: ", &base)) return 0;
  for (;;) {
    SetInputMode(kInputEnterRepeats);
    SetKeywords(nullptr, 1, 0);
    SetRubberBand(&base, "OBJECT", "ZROT");
    if (!GetPoint("\nROTATE> Set Angle: ", &second)) return 0;
    if (InputResult == kAnswerPoint) break;
    if (InputResult != kAnswerNumber) continue;
    double degrees = atof(InputText);
    if (!std::isfinite(degrees)) {
      CmdPrintf("\nInvalid angle");
      continue;
    }
    // The second point lies along the working view's own first axis turned by the angle, so
    // the angle derived from the two points is the typed one in every parallel view.
    Vector3 right, up, depth;
    GetViewAxisRows(&right, &up, &depth);
    second = base + right;
    RotatePointInViewPlane(base, &second, DegToRad(NormalizeAngle(degrees)));
    break;
  }
  TransformSelected(&base, &second, EDIT_ZROT);
  return 1;
}

int Com_Array() {
  if (!HaveSelection()) return 0;
  ShowSideMenu(kArrayPage);
  for (;;) {
    if (!AskKeyword("\nARRAY> Set Array type <Polar/Rectangular/Scale>: ", "R,P,S",
                    kNoPointsRepeats))
      return 0;
    if (InputResult >= 1 && InputResult <= 3) {
      ArrayType = InputResult - 1;
      break;
    }
  }
  if (!AskArrayCount()) return 0;
  Vector3 base, second = kOrigin;
  if (!AskBasePoint("\nARRAY> Set Base point: ", &base)) return 0;
  if (ArrayType == 1) {
    if (!AskKeyword("\nARRAY> Set circle angle <Full/Half>: ", "F,H", kNoPointsRepeats, 1))
      return 0;
    double typed = InputResult == kAnswerNumber ? atof(InputText) : 0.0;
    if (InputResult == 1)
      ArrayAngle = 360.0;
    else if (InputResult == kAnswerNumber && std::isfinite(typed))
      ArrayAngle = typed;
    else
      ArrayAngle = 180.0;
  } else if (ArrayType == 0) {
    if (!AskDraggedPoint("\nARRAY> Set Offset point: ", &second, base, "MOVE")) return 0;
  } else if (!AskScale("\nARRAY> Set Scale <Reset,Xstatus,Ystatus,Zstatus>: ", base, &second)) {
    return 0;
  }
  TransformSelected(&base, &second, EDIT_ARRAY);
  return 1;
}

int Com_Gravity() {
  if (!HaveSelection()) return 0;
  if (!AskValue("\nSet Gravity value <%g> (+/- = Attract/Repell): ", &GravityValue)) return 0;
  if (!AskValue("\nSet Power value <%g>: ", &GravityPower)) return 0;
  ShowSideMenu(kPointsPage);
  for (;;) {
    SetInputMode(kInputEnterRepeats);
    SetKeywords("G,S", 0, 0);
    SetRubberBand(&BasePoint, "OBJECT", "GRAVITY");
    Vector3 p;
    if (!GetPoint("\nGRAVITY> Set point <Gravity/Scale>: ", &p)) return 0;
    if (InputResult == 1) {
      if (!AskValue("\nGRAVITY> Set Gravity value <%g> (+/- = Attract/Repell): ", &GravityValue))
        return 0;
    } else if (InputResult == 2) {
      if (!AskValue("\nGRAVITY> Set Power value <%g>: ", &GravityPower)) return 0;
    } else if (InputResult == kAnswerPoint) {
      TransformSelected(&p, &p, EDIT_GRAVITY);
      return 1;
    }
  }
}

int Com_Assign() {
  if (!HaveSelection()) return 0;
  ShowSideMenu(kAssignPage);
  for (;;) {
    if (!AskKeyword("\nASSIGN> Change what properties <Texture/No_shadow/Smooth_triangle>?: ",
                    "T,N,S", kNoPointsRepeats))
      return 0;
    if (InputResult == 1) {
      if (ChooseTextureDialog(1)) TransformSelected(&kOrigin, &kOrigin, EDIT_ASSIGN_TEXTURE);
      return 1;
    }
    if (InputResult == 2)
      return AssignFlag(
          "\nASSIGN> Set No_Shadow value for the selected objects (1=ON;0=OFF) <%d>: ",
          &DefaultNoShadow, EDIT_ASSIGN_NO_SHADOW);
    if (InputResult == 3)
      return AssignFlag(
          "\nASSIGN> Set Smooth_Triangle value for the selected objects (1=ON;0=OFF) <%d>: ",
          &DefaultSmooth, EDIT_ASSIGN_SMOOTH);
  }
}

int Com_ChangeLayer() {
  if (!HaveSelection()) return 0;
  PendingCommand = 0;
  TransformSelected(&kOrigin, &kOrigin, EDIT_CHANGE_LAYER);
  return 1;
}

int Com_Erase() {
  if (!HaveSelection()) return 0;
  PendingCommand = 0;
  if (!EraseNoConfirm) {
    int answer = AskYesNo("\nERASE> Erase Objects <Yes,No>? <Y>:");
    if (!answer) return 0;
    if (answer == 2) {
      if (DeselectAfter) ClearSelection();
      return 1;
    }
  }
  CmdPrintf("\nErasing...");
  TransformSelected(&kOrigin, &kOrigin, EDIT_ERASE);
  return 1;
}

int Com_Explode() {
  if (!HaveSelection()) return 0;
  int answer = AskYesNo("\nEXPLODE> Erase orignal Objects <Yes,No>? (Y): ");
  if (!answer) return 0;
  ExplodeEraseOriginals = answer == 2 ? 0 : 1;
  ExplodeSelected();
  return 1;
}

void RegisterEditCommands() {
  SetCommandHandler(kCommandErase, Com_Erase);
  SetCommandHandler(kCommandMove, Com_Move);
  SetCommandHandler(kCommandCopy, Com_Copy);
  SetCommandHandler(kCommandRotate, Com_Rotate);
  SetCommandHandler(kCommandScale, Com_Scale);
  SetCommandHandler(kCommandChange, Com_ChangeLayer);
  SetCommandHandler(kCommandAssign, Com_Assign);
  SetCommandHandler(kCommandGravity, Com_Gravity);
  SetCommandHandler(kCommandArray, Com_Array);
  SetCommandHandler(kCommandExplode, Com_Explode);
  SetCommandHandler(kCommandMirror, Com_Mirror);
}
