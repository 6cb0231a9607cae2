// Typed values, keywords, command names, point acceptance, object snaps and point filters.
#include "ui/typed_input.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/selection.h"
#include "platform/x11.h"
#include "ui/command_loop.h"
#include "ui/command_table.h"
#include "ui/config.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/definition.h"
#include "ui/input.h"
#include "ui/prompt.h"
#include "ui/viewport.h"

// Turns typed text and picked points into answers for the running command. ParseTypedValue handles
// text that starts like a number or coordinate, while MatchTypedWord tries the rest as keyword,
// free text and command name. AcceptPoint passes a point through the pending object snap and point
// filter before it counts as an answer. These routines share InputText, InputPoint and InputResult
// with the prompt code. A filter gathers coordinates in FilterPoint over several points, and
// AcceptPoint returns 0 until all three are there.
Vector3 FilterPoint;
int FilterHaveX = 0;
int FilterHaveY = 0;
int FilterHaveZ = 0;
int PointFilter = 0;
int PendingSnap = 0;

namespace {

// Field n (from 1) of a comma list, split as the arguments of a definition line.
bool ListField(const char* list, int n, char* out, size_t size) {
  // Fails for a field past the end of the list, which is how callers detect a missing coordinate
  // or the last keyword.
  std::string line = "(";
  line += list;
  line += ")";
  return ParseDefinitionLine(out, size, line.c_str(), n) == 1;
}

// atof of text, and whether it is a finite number.
bool FiniteValue(const char* text, double* out) {
  *out = atof(text);
  return std::isfinite(*out);
}

// The message comes first and the prompt is printed again after it, so the user ends at a fresh
// prompt for the same question.
void Refuse(const char* message) {
  CmdPrintf("%s", message);
  X11_Beep();
  PrintPromptAgain();
}

}  // namespace

void SetPointFilter(int filter) {
  PointFilter = filter;
  PendingCommand = 0;
  // A new filter starts the gathering over. FilterPoint may keep old numbers, but without these
  // flags they are not used.
  FilterHaveX = FilterHaveY = FilterHaveZ = 0;
}

// Returns 0 when the text is not a value for this prompt, 1 for a relative point with no rubber
// band, 2 for a point that is not finite, 3 for such a number, else the kind of answer.
int ParseTypedValue() {
  if (RunningCommand == 0) return 0;
  const char first = InputText[0];
  if (!((first >= '0' && first <= '9') || first == '.' || first == '-' || first == ',' ||
        first == '@' || first == '%'))
    return 0;
  const char* sep = strpbrk(InputText, ",<");
  if (!sep) {
    if (!NumbersAllowed) return 0;
    double v;
    if (!FiniteValue(InputText, &v)) return 3;
    InputResult = kAnswerNumber;
    return kInputNumber;
  }
  const bool relative = first == '@' || first == '%';
  if (relative && RubberBandShape == kBandNone) return 1;
  // The separator that comes first decides: "@10<45" is distance and angle, "@10,45" an x and y
  // offset.
  const bool polar = relative && *sep == '<';

  char text[kInputTextSize];
  CopyText(text, relative ? InputText + 1 : InputText);
  char* angle = strchr(text, '<');
  // Turning the angle sign into a comma lets ListField split both forms: "@10<90" is read as the
  // list 10,90.
  if (*sep == '<' && angle) *angle = ',';

  char field[kDefinitionLineSize];
  double f1, f2, f3;
  if (!ListField(text, 1, field, sizeof field)) return 0;
  bool finite = FiniteValue(field, &f1);
  if (!ListField(text, 2, field, sizeof field)) return 0;
  finite = FiniteValue(field, &f2) && finite;
  if (ListField(text, 3, field, sizeof field)) {
    finite = FiniteValue(field, &f3) && finite;
  } else {
    Vector3 elevation;
    GetElevation(&WorkView, &elevation);
    // A missing third field takes the elevation's z, so "3,4" at elevation z 2 means 3,4,2.
    f3 = elevation.z;
  }
  if (!finite) return 2;

  Vector3 p;
  if (polar) {
    const double distance = fabs(f1);
    const double degrees = NormalizeAngle(f2);
    const double a = degrees * kPi / 180.0;
    PolarInput = Vector3(distance, degrees, f3);
    p = Vector3(distance * cos(a), distance * sin(a), f3);
    // The polar offset is laid out in view axes, where "@10<90" is 0,10. It must be turned to
    // world axes before BasePoint, a world point, is added.
    ViewToWorld(&WorkView, &p);
    p += BasePoint;
  } else if (relative) {
    p = Vector3(f1, f2, f3) + BasePoint;
  } else {
    p = Vector3(f1, f2, f3);
  }
  // Finite fields can still overflow once BasePoint is added. Leaving here keeps the previous
  // InputPoint.
  if (!IsFiniteVector(p)) return 2;
  InputPoint = p;
  // The projection leaves its result in WorkView.screenX and screenY, from which the cursor is
  // moved to the typed point.
  WorldToScreen(&WorkView, &InputPoint);
  CursorScreenX = WorkView.screenX;
  CursorScreenY = WorkView.screenY;
  return kInputPoint;
}

int MatchKeyword() {
  if (!KeywordsAllowed) return 0;
  char word[kDefinitionLineSize];
  // The answer is the keyword's place in the list, counted from 1: with "X,Y,Z", typing Y gives 2.
  // The loop ends at the first field that is not there.
  for (int k = 1; ListField(KeywordList, k, word, sizeof word); ++k) {
    if (SameString(word, InputText)) {
      InputResult = k;
      return kInputKeyword;
    }
  }
  return 0;
}

int AcceptTypedString() {
  if (!TextAllowed) return 0;
  InputResult = kAnswerText;
  return kInputText;
}

int MatchCommandName() {
  int n = CommandNumber(InputText);
  if (n >= 1) {
    PendingCommand = n;
    return 1;
  }
  Refuse("\nUnknown Command");
  ClearInputLine();
  return 0;
}

// The order matters. A keyword wins over free text where both are allowed, and while text is
// allowed a command name is taken as text and starts nothing.
int MatchTypedWord() {
  int result = MatchKeyword();
  if (!result) result = AcceptTypedString();
  if (!result) result = MatchCommandName();
  return result;
}

// Returns 1 when InputPoint is ready to use, 0 when the snap found nothing or the filter still
// needs coordinates.
int ApplyObjectSnap() {
  int accepted = 0;
  const int snap = PendingSnap;
  switch (snap) {
    case kSnapEnd:
    case kSnapMid:
      if (ObjectUnderCursor()) {
        if (snap == kSnapEnd) {
          // Nearness is measured on the screen, not in the model, so the end that looks closer to
          // the cursor wins. A tie goes to the start.
          const double d1 = hypot(CursorScreenX - LastLineScreen.x1, CursorScreenY - LastLineScreen.y1);
          const double d2 = hypot(CursorScreenX - LastLineScreen.x2, CursorScreenY - LastLineScreen.y2);
          InputPoint = d1 <= d2 ? LastLineStart : LastLineEnd;
        } else {
          InputPoint = LastLineStart + (LastLineEnd - LastLineStart) / 2.0;
        }
        accepted = 1;
      } else {
        Refuse(snap == kSnapEnd ? "ENDpoint Not Found" : "MIDpoint Not Found");
      }
      // Cleared whether or not a line was found, so a snap serves one pick and must be asked for
      // again.
      PendingSnap = 0;
      CursorMode = 1;
      break;
    case kSnapBasePoint:
      InputPoint = BasePoint;
      accepted = 1;
      PendingSnap = 0;
      break;
    default:
      break;
  }
  // A snap that found nothing gives the filter no point to take coordinates from.
  if (PointFilter == 0 || (snap != 0 && !accepted)) return accepted;

  struct FilterRow {
    int filter;
    bool x, y, z;  // coordinates taken
    int next;
    const char* need;
  };
  // Each row names the filter for what is left. With X active, a pick at 1,2,3 keeps x = 1 and
  // switches to YZ; a second pick at 7,8,9 adds y and z, giving 1,8,9.
  static const FilterRow rows[] = {
      {kFilterX, true, false, false, kFilterYZ, "(need Y,Z) "},
      {kFilterY, false, true, false, kFilterXZ, "(need X,Z) "},
      {kFilterZ, false, false, true, kFilterXY, "(need X,Y) "},
      {kFilterXY, true, true, false, kFilterZ, "(need Z) "},
      {kFilterXZ, true, false, true, kFilterY, "(need Y) "},
      {kFilterYZ, false, true, true, kFilterX, "(need X) "},
  };
  for (const FilterRow& r : rows) {
    if (r.filter != PointFilter) continue;
    if (r.x) FilterPoint.x = InputPoint.x, FilterHaveX = 1;
    if (r.y) FilterPoint.y = InputPoint.y, FilterHaveY = 1;
    if (r.z) FilterPoint.z = InputPoint.z, FilterHaveZ = 1;
    // The flags, not the row, decide completion, so the point is released once every coordinate
    // has been taken, in whatever order.
    if (FilterHaveX && FilterHaveY && FilterHaveZ) {
      InputPoint = FilterPoint;
      FilterHaveX = FilterHaveY = FilterHaveZ = 0;
      PointFilter = 0;
      return 1;
    }
    CmdPrintf("%s", r.need);
    PointFilter = r.next;
    return 0;
  }
  return accepted;
}

int AcceptPoint() {
  if (RunningCommand == 0) return 0;
  const bool camera = WorkView.viewType == kViewCamera;
  if ((InputFlags & kInputNoPoints) || camera) {
    Refuse(camera ? " *Can't be in 3D View*" : "Can't Accept a Point");
    CursorMode = 1;
    return 0;
  }
  // A 0 here ends the call before the blip and MoveVector, so a partly filtered point leaves no
  // trace of being accepted.
  if ((PendingSnap > 0 || PointFilter > 0) && !ApplyObjectSnap()) return 0;
  if (BlipMode) {
    // Projected again because a snap or filter may have moved InputPoint away from the cursor. The
    // blip is a cross reaching three pixels each way.
    WorldToScreen(&WorkView, &InputPoint);
    const int sx = PixelOf(WorkView.screenX);
    const int sy = PixelOf(WorkView.screenY);
    X11_SetWriteMode(kWriteCopy);
    X11_SetColor(MapColor(ColourScheme.view_blip));
    DrawLine2D(&WorkView, sx - 3, sy, sx + 3, sy);
    DrawLine2D(&WorkView, sx, sy - 3, sx, sy + 3);
  }
  // Computed last, so the move runs from BasePoint to the point after snap and filter.
  MoveVector = InputPoint - BasePoint;
  return kInputPoint;
}

// Drops a half-gathered filter and a waiting snap; the prompt's own state, such as InputPoint and
// PolarInput, is left alone.
void ResetTypedInputState() {
  FilterPoint = Vector3();
  FilterHaveX = FilterHaveY = FilterHaveZ = 0;
  PointFilter = 0;
  PendingSnap = 0;
}
