// Prompt state, the asks every command uses, and the one-level save of the prompt state
// around a transparent command.
#include "ui/prompt.h"

#include <cerrno>
#include <climits>
#include <cmath>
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

int InputResult = 0;
char InputText[kInputTextSize];
int InputLength = 0;
Vector3 PolarInput;

namespace {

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

SavedPromptState Saved;

// The first n letters of word equal those of name, ignoring case; word must be at least n long
// (the shape and operation words are compared on their own length).
bool SameStart(const char* word, const char* name, size_t n) {
  return word && strlen(word) >= n && strncasecmp(word, name, n) == 0;
}

// atoi that cannot overflow.
int TypedInt(const char* text) {
  long v = strtol(text, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

void SetInputMode(int flags) { InputFlags = flags; }

void SetKeywords(const char* list, int numbersOk, int textOk) {
  if (list) {
    CopyText(KeywordList, list);
    KeywordsAllowed = 1;
  }
  NumbersAllowed = numbersOk;
  TextAllowed = textOk;
}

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

void ResetInput() {
  InputFlags = 0;
  RubberBandShape = kBandNone;
  KeywordsAllowed = NumbersAllowed = TextAllowed = 0;
  KeywordList[0] = '\0';
  EditOp = 0;
}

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

  BasePoint = Vector3();
  RunningCommand = 0;
  InputFlags = EditOp = RubberBandShape = 0;
  CursorMode = 1;
  NumbersAllowed = KeywordsAllowed = TextAllowed = 0;
  PromptText[0] = KeywordList[0] = '\0';
  PendingSnap = PointFilter = 0;
  FilterHaveX = FilterHaveY = FilterHaveZ = 0;
}

int GetPoint(const char* prompt, Vector3* out) {
  CopyText(PromptText, prompt ? prompt : "");
  int kind = GetInput();
  if (kind == kInputPoint && out) *out = InputPoint;
  ResetInput();
  return kind != kInputCommand ? 1 : 0;
}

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

namespace {

// The shared road of GetReal and GetAngle: 1 with *typed set when a number was given.
int AskNumber(const char* prompt, double* typed, bool* given) {
  *given = false;
  SetKeywords(nullptr, 1, 0);
  SetInputMode(5);
  Vector3 p;
  if (!GetPoint(prompt, &p)) {
    if (PendingCommand >= 1 && PendingCommand != kCommandEdit) return 0;
    CmdPrintf("*Cancel*");
    return 1;
  }
  if (InputResult != kAnswerEmpty) {
    double v = atof(InputText);
    if (std::isfinite(v)) {
      *typed = v;
      *given = true;
    }
  }
  return 1;
}

}  // namespace

int GetReal(const char* prompt, double* value) {
  double v = 0;
  bool given;
  if (!AskNumber(prompt, &v, &given)) return 0;
  if (given) *value = v;
  return 1;
}

int GetAngle(const char* prompt, double* radians) {
  double v = 0;
  bool given;
  if (!AskNumber(prompt, &v, &given)) return 0;
  if (given) *radians = DegToRad(NormalizeAngle(v));
  return 1;
}

int GetSegments(const char* prefix, int* segments) {
  int autoSeg = 0;
  if (GetVarInt("AUTO-SEG", &autoSeg) && autoSeg) {
    int value = 8;
    GetVarInt("SEG_VALUE", &value);
    *segments = value;
    return 1;
  }
  char prompt[kPromptTextSize];
  CopyText(prompt, prefix ? prefix : "");
  AppendText(prompt, "Set Segments <8>: ");
  for (;;) {
    SetInputMode(5);
    SetKeywords(nullptr, 1, 0);
    Vector3 p;
    if (!GetPoint(prompt, &p)) return 0;
    if (InputResult != kAnswerNumber) {
      *segments = 8;
      return 1;
    }
    int n = TypedInt(InputText);
    if (n >= 3 && n <= 200) {
      *segments = n;
      return 1;
    }
    CmdPrintf("\nMust be in the range of (3 - 200).");
  }
}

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
