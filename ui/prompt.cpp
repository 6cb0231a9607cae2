// Prompt state, the asks every command uses, and the one-level save of the prompt state
// around a transparent command.
#include "ui/prompt.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/text.h"
#include "ui/command_loop.h"
#include "ui/console.h"
#include "ui/crosshair.h"
#include "ui/input.h"
#include "ui/sysvars.h"
#include "ui/typed_input.h"

char PromptText[kPromptTextSize];
int InputFlags = 0;
char KeywordList[kKeywordListSize];
int KeywordsAllowed = 0;
int NumbersAllowed = 0;
int TextAllowed = 0;
int RubberBandShape = kBandNone;

// The answer variables are left alone by ResetInput, so a caller can still read them after
// GetPoint has returned.
int InputResult = 0;
char InputText[kInputTextSize];
int InputLength = 0;
Vector3 PolarInput;

namespace {

// What StoreInputState sets aside. The answer itself (InputResult, InputText, InputLength,
// PolarInput) is not part of it, so a restore does not bring back an earlier answer.
struct SavedPromptState {
  Vector3 basePoint;
  int runningCommand;
  int inputFlags;
  int editOp;
  int rubberBandShape;
  int cursorMode;
  int numbersAllowed;
  int keywordsAllowed;
  int textAllowed;
  char promptText[kPromptTextSize];
  char keywordList[kKeywordListSize];
  int pendingSnap;
  int pointFilter;
  int filterHaveX, filterHaveY, filterHaveZ;
};

// There is one slot: a second save before the restore replaces the first.
SavedPromptState Saved;

// The first n letters of word equal those of name, ignoring case; word must be at least n long
// (the shape and operation words are compared on their own length).
bool SameStart(const char* word, const char* name, size_t n) {
  // Only the first n letters count: "lines" matches LINE, "LIN" is too short. A null word matches
  // nothing, which lets callers leave out shape or op.
  return word && strlen(word) >= n && strncasecmp(word, name, n) == 0;
}

}  // namespace

void SetInputMode(int flags) { InputFlags = flags; }

// A null list leaves the keyword state as it is rather than switching it off; it is ResetInput,
// run at the end of each GetPoint, that clears the list. The number and text switches are set on
// every call.
void SetKeywords(const char* list, int numbersOk, int textOk) {
  if (list) {
    CopyText(KeywordList, list);
    KeywordsAllowed = 1;
  }
  NumbersAllowed = numbersOk;
  TextAllowed = textOk;
}

// A null base keeps the current BasePoint. EditOp changes only for the drag shape; line, rectangle
// and circle leave it alone.
void SetRubberBand(const Vector3* base, const char* shape, const char* op) {
  if (base) BasePoint = *base;
  if (SameStart(shape, "LINE", 4)) {
    RubberBandShape = kBandLine;
  } else if (SameStart(shape, "RECT", 4)) {
    RubberBandShape = kBandRect;
  } else if (SameStart(shape, "CIRCLE", 6)) {
    RubberBandShape = kBandCircle;
  } else {
    RubberBandShape = kBandDrag;
    struct {
      const char* word;
      int op;
    } const ops[] = {{"XROT", 9}, {"YROT", 10},   {"ZROT", 11},   {"SCALE", 3},
                     {"MOVE", 2}, {"GRAVITY", 5}, {"MIRROR", 16}};
    EditOp = 2;  // any other word, and none at all, drags a move
    for (const auto& o : ops)
      if (SameStart(op, o.word, strlen(o.word))) {
        EditOp = o.op;
        break;
      }
  }
}

// Makes the input settings good for one question only. BasePoint and the answer variables stay,
// because GetDistance measures from the one and reads the others after this has run.
void ResetInput() {
  InputFlags = 0;
  RubberBandShape = kBandNone;
  KeywordsAllowed = NumbersAllowed = TextAllowed = 0;
  KeywordList[0] = '\0';
  EditOp = 0;
}

// With restore 0 the state is saved and then cleared for the transparent command; otherwise the
// saved state is copied back. A field added to SavedPromptState needs a line in both halves, and
// usually one in the clearing below.
void StoreInputState(int restore) {
  if (restore) {
    BasePoint = Saved.basePoint;
    RunningCommand = Saved.runningCommand;
    InputFlags = Saved.inputFlags;
    EditOp = Saved.editOp;
    RubberBandShape = Saved.rubberBandShape;
    CursorMode = Saved.cursorMode;
    NumbersAllowed = Saved.numbersAllowed;
    KeywordsAllowed = Saved.keywordsAllowed;
    TextAllowed = Saved.textAllowed;
    CopyText(PromptText, Saved.promptText);
    CopyText(KeywordList, Saved.keywordList);
    PendingSnap = Saved.pendingSnap;
    PointFilter = Saved.pointFilter;
    FilterHaveX = Saved.filterHaveX;
    FilterHaveY = Saved.filterHaveY;
    FilterHaveZ = Saved.filterHaveZ;
    return;
  }
  Saved.basePoint = BasePoint;
  Saved.runningCommand = RunningCommand;
  Saved.inputFlags = InputFlags;
  Saved.editOp = EditOp;
  Saved.rubberBandShape = RubberBandShape;
  Saved.cursorMode = CursorMode;
  Saved.numbersAllowed = NumbersAllowed;
  Saved.keywordsAllowed = KeywordsAllowed;
  Saved.textAllowed = TextAllowed;
  CopyText(Saved.promptText, PromptText);
  CopyText(Saved.keywordList, KeywordList);
  Saved.pendingSnap = PendingSnap;
  Saved.pointFilter = PointFilter;
  Saved.filterHaveX = FilterHaveX;
  Saved.filterHaveY = FilterHaveY;
  Saved.filterHaveZ = FilterHaveZ;

  // The transparent command starts with no flags, keywords, filters or base point of the
  // interrupted one. This must follow the copying above, or the cleared values would be saved.
  BasePoint = Vector3();
  RunningCommand = 0;
  InputFlags = EditOp = RubberBandShape = 0;
  CursorMode = 1;
  NumbersAllowed = KeywordsAllowed = TextAllowed = 0;
  PromptText[0] = KeywordList[0] = '\0';
  PendingSnap = PointFilter = 0;
  FilterHaveX = FilterHaveY = FilterHaveZ = 0;
}

// Returns 0 only when a command came in instead of an answer. A 1 does not promise a point: *out
// is written only for one, so callers look at InputResult first. The settings are cleared on the
// way out, which is why every asking loop sets mode and keywords again on each round.
int GetPoint(const char* prompt, Vector3* out) {
  CopyText(PromptText, prompt ? prompt : "");
  int kind = GetInput();
  if (kind == kInputPoint && out) *out = InputPoint;
  ResetInput();
  return kind != kInputCommand ? 1 : 0;
}

// A typed number loses its sign, so -5 gives 5, while a picked point gives its distance from
// BasePoint, which the caller must have set beforehand. For other answers *out keeps its old value
// although 1 is returned.
int GetDistance(const char* prompt, double* out) {
  Vector3 p;
  if (!GetPoint(prompt, &p)) return 0;
  if (InputResult == kAnswerPoint) {
    *out = VectorLength(InputPoint - BasePoint);
  } else if (InputResult == kAnswerNumber) {
    *out = fabs(atof(InputText));
  }
  ResetInput();
  return 1;
}

// Shared by GetReal and GetAngle. A 1 with *given false means "keep the old value", and both
// callers then leave their output untouched.
int AskReal(const char* prompt, double* typed, bool* given) {
  *given = false;
  SetKeywords(nullptr, 1, 0);
  SetInputMode(5);
  Vector3 p;
  if (!GetPoint(prompt, &p)) {
    // Only a real pending command ends the question with 0. Otherwise the interruption counts as a
    // cancel, and the caller goes on with the value it had.
    if (PendingCommand >= 1 && PendingCommand != kCommandEdit) return 0;
    CmdPrintf("*Cancel*");
    return 1;
  }
  if (InputResult != kAnswerEmpty) {
    double v = atof(InputText);
    // An overflowing entry such as 1e999 becomes infinite in atof and is treated as not given.
    if (std::isfinite(v)) {
      *typed = v;
      *given = true;
    }
  }
  return 1;
}

int GetReal(const char* prompt, double* value) {
  double v = 0;
  bool given;
  if (!AskReal(prompt, &v, &given)) return 0;
  if (given) *value = v;
  return 1;
}

// The answer is in degrees and the result in radians: 90 gives about 1.571.
int GetAngle(const char* prompt, double* radians) {
  double v = 0;
  bool given;
  if (!AskReal(prompt, &v, &given)) return 0;
  if (given) *radians = DegToRad(NormalizeAngle(v));
  return 1;
}

int GetSegments(const char* prefix, int* segments) {
  int autoSeg = 0;
  // With AUTO-SEG on, the count comes from SEG_VALUE and the user is not asked; 8 is the starting
  // value here and the default of the question below.
  if (GetVarInt("AUTO-SEG", &autoSeg) && autoSeg) {
    int value = 8;
    GetVarInt("SEG_VALUE", &value);
    *segments = value;
    return 1;
  }
  char prompt[kPromptTextSize];
  CopyText(prompt, prefix ? prefix : "");
  AppendText(prompt, "Set Segments <8>: ");
  const char* const range = "\nMust be in the range of (3 - 200).";
  // The final false lets any answer that is not a number take the default 8, not just an empty
  // one.
  return AskBoundedCount(prompt, 5, 8, 3, 200, range, range, segments, false);
}

// ---- the common questions ----

int TypedInt(const char* text) {
  // strtol stops at the first character that is not a digit, so "12.7" gives 12 and text without
  // digits 0. Where long is wider than int, the clamp turns 3000000000 into INT_MAX instead of a
  // wrapped negative number, so a range check still sees it as too large.
  long v = strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Asks until a point is given or a command interrupts; other answers just repeat the question.
int AskPoint(const char* prompt, Vector3* out, const Vector3* bandBase, const char* shape,
             const char* op) {
  for (;;) {
    SetInputMode(kInputEnterRepeats);
    SetKeywords(nullptr, 0, 0);
    // Set inside the loop because GetPoint's reset has dropped the band after each answer.
    if (bandBase) SetRubberBand(bandBase, shape, op);
    if (!GetPoint(prompt, out)) return 0;
    if (InputResult == kAnswerPoint) return 1;
  }
}

// The common base of the length questions. A typed number keeps its sign; a picked point gives its
// distance from base and is the only case that fills *picked. On a return of 0 neither *out nor
// *given has been set by that answer, so callers initialise given themselves.
int AskLength(const char* prompt, const char* band, const Vector3& base, int mode, double* out,
              bool* given, Vector3* picked) {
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
    // With any other mode an answer that is neither number nor point asks again, so a return of 1
    // then comes with a value.
    if (mode == 0) return 1;  // the default is taken
  }
}

int AskRequiredLength(const char* prompt, const char* band, const Vector3& base, double* out,
                      Vector3* picked) {
  // The mode is not 0, so AskLength returns 1 only with a length, and given needs no check.
  bool given = false;
  return AskLength(prompt, band, base, kInputEnterRepeats, out, &given, picked);
}

int AskDefaultLength(const char* format, const char* band, const Vector3& base, double def,
                     double* out) {
  char prompt[kPromptTextSize];
  // The format must hold one conversion for a double, such as %g, which shows the default.
  snprintf(prompt, sizeof prompt, format, def);
  bool given = false;
  if (!AskLength(prompt, band, base, 0, out, &given)) return 0;
  if (!given) *out = def;
  return 1;
}

// Negative lengths pass; only 0 is refused. AskLength has already stored that 0 in *out when the
// question is repeated, so *out means nothing if a command then interrupts and 0 is returned.
int AskNonZeroLength(const char* prompt, const char* band, const Vector3& base,
                     const char* zeroMessage, double* out, Vector3* picked) {
  // Mode 22: an empty answer repeats the last command (0x02 and 0x04 change nothing).
  constexpr int kModeLength = 22;
  for (;;) {
    bool given = false;
    if (!AskLength(prompt, band, base, kModeLength, out, &given, picked)) return 0;
    if (given && *out != 0) return 1;
    if (given) CmdPrintf("%s", zeroMessage);
  }
}

int AskRadius(const char* prompt, const Vector3& centre, double* r, Vector3* picked) {
  return AskNonZeroLength(prompt, "CIRCLE", centre, "\nRadius must not be zero.", r, picked);
}

// Both limits are allowed values: with 3 and 200, typing 2 prints tooSmall, 201 prints tooLarge,
// and both ask again. The default is returned without a range check, so the caller must pass a
// sensible one.
int AskBoundedCount(const char* prompt, int mode, int def, int lo, int hi, const char* tooSmall,
                    const char* tooLarge, int* out, bool emptyOnly) {
  for (;;) {
    SetInputMode(mode);
    SetKeywords(nullptr, 1, 0);
    Vector3 ignored;
    if (!GetPoint(prompt, &ignored)) return 0;
    if (InputResult != kAnswerNumber) {
      // With emptyOnly just the empty answer takes the default; anything else that is not a number
      // repeats the question.
      if (emptyOnly && InputResult != kAnswerEmpty) continue;
      *out = def;
      return 1;
    }
    const int v = TypedInt(InputText);
    if (v >= lo && v <= hi) {
      *out = v;
      return 1;
    }
    if (v < lo)
      CmdPrintf("%s", tooSmall);
    else if (tooLarge)
      CmdPrintf("%s", tooLarge);
    else
      CmdPrintf("\nMust not be greater than %d.", hi);
  }
}

int AskCount(const char* prompt, int def, int lo, int hi, const char* tooSmall, int* out,
             bool emptyOnly) {
  constexpr int kModeCount = 7;
  // The null message makes an entry that is too large print the limit hi itself.
  return AskBoundedCount(prompt, kModeCount, def, lo, hi, tooSmall, nullptr, out, emptyOnly);
}

// Asks once and never repeats. An empty answer and a number that is not finite both return 1 with
// *given false and *typed unchanged; the difference shows only in the invalid message, when one is
// passed.
int AskNumberAnswer(const char* prompt, int mode, double* typed, bool* given, const char* invalid) {
  *given = false;
  SetInputMode(mode);
  SetKeywords(nullptr, 1, 0);
  Vector3 ignored;
  if (!GetPoint(prompt, &ignored)) return 0;
  if (InputResult == kAnswerNumber) {
    const double v = atof(InputText);
    if (std::isfinite(v)) {
      *typed = v;
      *given = true;
    } else if (invalid) {
      CmdPrintf("%s", invalid);
    }
  }
  return 1;
}

int AskNumber(const char* prompt, int mode, double def, double* out) {
  double v = def;
  bool given = false;
  if (!AskNumberAnswer(prompt, mode, &v, &given)) return 0;
  *out = given ? v : def;
  return 1;
}

// *value is both the default shown through format, which needs a conversion for a double, and the
// result, so it keeps its value when nothing usable is typed.
int AskShownNumber(const char* format, int mode, double* value, bool* given) {
  char prompt[kPromptTextSize];
  snprintf(prompt, sizeof prompt, format, *value);
  bool typed = false;
  if (!AskNumberAnswer(prompt, mode, value, &typed)) return 0;
  if (given) *given = typed;
  return 1;
}

int AskTypedNumber(const char* prompt, int mode, double* out) {
  for (;;) {
    bool given = false;
    // An empty answer also leaves given false and asks again, but without the message.
    if (!AskNumberAnswer(prompt, mode, out, &given, "\nInvalid number")) return 0;
    if (given) return 1;
  }
}

// Digits after a decimal point are dropped, so 2.9 gives 2. Without a number *value stays as it
// was, and given tells the two cases apart.
int AskWholeNumber(const char* prompt, int mode, int* value, bool* given) {
  SetInputMode(mode);
  SetKeywords(nullptr, 1, 0);
  Vector3 ignored;
  if (!GetPoint(prompt, &ignored)) return 0;
  const bool typed = InputResult == kAnswerNumber;
  if (typed) *value = atoi(InputText);
  if (given) *given = typed;
  return 1;
}

// The return value only says whether an answer came; which one it was is read from InputResult.
int AskKeyword(const char* prompt, const char* list, int mode, int numbersOk) {
  SetInputMode(mode);
  SetKeywords(list, numbersOk, 0);
  Vector3 ignored;
  return GetPoint(prompt, &ignored);
}

int AskYesNo(const char* prompt) {
  if (!AskKeyword(prompt, "Y,N")) return 0;
  if (InputResult == 1 || InputResult == 2) return InputResult;
  // 3 stands for an answer that is neither keyword, such as an empty one, so callers can tell it
  // from the 0 of an interrupting command.
  return 3;
}

// Goes further than ResetInput: the prompt text, the last answer and the saved state are cleared
// too. EditOp and BasePoint are not touched here.
void ResetPromptState() {
  PromptText[0] = '\0';
  InputFlags = 0;
  KeywordList[0] = '\0';
  KeywordsAllowed = NumbersAllowed = TextAllowed = 0;
  RubberBandShape = kBandNone;
  InputResult = 0;
  InputText[0] = '\0';
  InputLength = 0;
  PolarInput = Vector3();
  Saved = SavedPromptState();
}
