// The prompt layer: how a command handler asks the user something. A handler prepares the
// question (SetInputMode, SetKeywords, SetRubberBand), asks it with GetPoint and reads the
// kind of answer from InputResult. The preparation holds for one question only; BasePoint
// stays from question to question.
//
//     SetInputMode(kInputEnterRepeats);
//     if (!GetPoint("\nSPHERE> Center point: ", &centre)) return 0;  // another command
//     if (InputResult == kAnswerPoint) ...
#pragma once

#include "model/transform.h"
#include "model/vector3.h"

// What GetInput and its parsers report (InputKind).
enum : int {
  kInputCommand = 1,   // a command was chosen; its number is in PendingCommand
  kInputEmpty = -1,    // empty answer
  kInputText = -2,     // free text (only when TextAllowed)
  kInputNumber = -3,   // a number (only when NumbersAllowed)
  kInputKeyword = -4,  // a keyword; its index is in InputResult
  kInputPoint = -5,    // a point, in InputPoint
};

// InputResult after an answer: 0 a point, k >= 1 the k-th keyword, or one of these.
enum : int {
  kAnswerPoint = 0,
  kAnswerEmpty = -1,
  kAnswerText = -2,
  kAnswerNumber = -3,
};

// InputFlags bits. 0x02 and 0x04 are passed by some callers and mean nothing.
enum : int {
  kInputNoPoints = 0x01,      // "Can't Accept a Point"
  kInputEnterRepeats = 0x10,  // an empty Enter acts as at the Command prompt
};

// RubberBandShape values.
enum : int {
  kBandNone = 0,
  kBandLine = 1,
  kBandRect = 2,
  kBandDrag = 5,  // live preview of the EditOp transform
  kBandCircle = 7,
};

constexpr int kPromptTextSize = 181;
constexpr int kKeywordListSize = 181;
constexpr int kInputTextSize = 128;  // at most 126 typed characters
constexpr int kInputTextMax = 126;

// ---- prompt state (one set, program-wide) ----
extern char PromptText[kPromptTextSize];
extern int InputFlags;
extern char KeywordList[kKeywordListSize];
extern int KeywordsAllowed;
extern int NumbersAllowed;
extern int TextAllowed;
extern int RubberBandShape;

// ---- answer state, kept until the next question ----
extern int InputResult;
extern char InputText[kInputTextSize];
extern int InputLength;
// PolarInput: distance, angle in degrees, z relative to BasePoint.
extern Vector3 PolarInput;
// The question, the answer and the saved question back to their start values.
void ResetPromptState();

// BasePoint (origin of the rubber band and of relative typed input), InputPoint (the point
// of a point answer), MoveVector (InputPoint - BasePoint) and EditOp (the transform a drag
// band previews) are the transform parameters of model/transform.h; the prompt layer sets them.

// ---- the asks ----

// Asks prompt; returns 0 when another command was chosen meanwhile, else 1. *out is written
// only for a point answer; the kind of answer is in InputResult.
int GetPoint(const char* prompt, Vector3* out);
void SetInputMode(int flags);
// list null leaves KeywordList and KeywordsAllowed as they are.
void SetKeywords(const char* list, int numbersOk, int textOk);
// Shape "LINE", "RECT", "CIRCLE" or any other word for a transform drag previewing op
// ("XROT", "YROT", "ZROT", "SCALE", "MOVE", "GRAVITY", "MIRROR"; anything else or null MOVE).
void SetRubberBand(const Vector3* base, const char* shape, const char* op);
void ResetInput();
// 0 saves the prompt state and clears it; 1 restores the saved copy. One level only.
void StoreInputState(int restore);

// A point gives its distance from BasePoint, a number its absolute value; other answers leave
// *out. Returns 0 when a command was chosen.
int GetDistance(const char* prompt, double* out);
// A number answer is stored; an empty answer keeps the caller's default in *value.
int GetReal(const char* prompt, double* value);
// As GetReal; the typed degrees are normalised to 0..360 and stored in radians.
int GetAngle(const char* prompt, double* radians);
// prefix + "Set Segments <8>: ", 3..200; AUTO-SEG gives SEG_VALUE without asking.
int GetSegments(const char* prefix, int* segments);
