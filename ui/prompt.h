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
// The question of GetReal: *given tells whether a finite number was typed (into *typed).
int AskReal(const char* prompt, double* typed, bool* given);
// As GetReal; the typed degrees are normalised to 0..360 and stored in radians.
int GetAngle(const char* prompt, double* radians);
// prefix + "Set Segments <8>: ", 3..200; AUTO-SEG gives SEG_VALUE without asking.
int GetSegments(const char* prefix, int* segments);

// ---- the common questions ----
// Each returns 0 when another command was chosen meanwhile (or an empty answer under
// kInputEnterRepeats repeated the last one), else 1 unless said otherwise.

// As atoi, with text beyond the int range held at the int limits.
int TypedInt(const char* text);

// A point answer (typed or picked) under kInputEnterRepeats; other answers ask again. With
// bandBase, a rubber band of shape runs from it (op names the drag of any other shape).
int AskPoint(const char* prompt, Vector3* out, const Vector3* bandBase = nullptr,
             const char* shape = "LINE", const char* op = nullptr);

// A length with band ("LINE" or "CIRCLE") from base: a typed number as it stands (sign kept)
// or the distance of a picked point. mode 0 (a question with a default) lets an empty answer
// through: *given is then false. A number or distance that is not finite is refused with
// "\nInvalid number". *picked receives a picked point.
int AskLength(const char* prompt, const char* band, const Vector3& base, int mode, double* out,
              bool* given, Vector3* picked = nullptr);
// A length question without a default (kInputEnterRepeats).
int AskRequiredLength(const char* prompt, const char* band, const Vector3& base, double* out,
                      Vector3* picked = nullptr);
// A length question showing def through format ("...<%g>: "): an empty answer takes it.
int AskDefaultLength(const char* format, const char* band, const Vector3& base, double def,
                     double* out);
// A length (band from base) that may not be zero: zeroMessage and the question again.
int AskNonZeroLength(const char* prompt, const char* band, const Vector3& base,
                     const char* zeroMessage, double* out, Vector3* picked = nullptr);
// A radius: a typed number or the distance of a picked point from the centre (CIRCLE band);
// zero is refused with "\nRadius must not be zero.", since it gives coincident points.
int AskRadius(const char* prompt, const Vector3& centre, double* r, Vector3* picked = nullptr);

// A count question under mode: anything but a typed number gives def (only an empty answer
// when emptyOnly; anything else then asks again); a number in lo..hi is taken; a smaller one
// prints tooSmall and asks again, a larger one tooLarge (null: "\nMust not be greater than
// <hi>.").
int AskBoundedCount(const char* prompt, int mode, int def, int lo, int hi, const char* tooSmall,
                    const char* tooLarge, int* out, bool emptyOnly);
// The count question of the creators (mode 7, the default message above hi).
int AskCount(const char* prompt, int def, int lo, int hi, const char* tooSmall, int* out,
             bool emptyOnly = false);

// A number question under mode, asked once: *given tells whether a finite number was typed
// (into *typed). A number that is not finite prints invalid when given, else nothing.
int AskNumberAnswer(const char* prompt, int mode, double* typed, bool* given,
                    const char* invalid = nullptr);
// A number with a default under mode: a typed finite number is taken, any other answer gives
// def.
int AskNumber(const char* prompt, int mode, double def, double* out);
// A number shown through format (one %g) as its default: a typed finite number replaces
// *value, any other answer keeps it.
int AskShownNumber(const char* format, int mode, double* value, bool* given = nullptr);
// A typed number only (points and empty answers are not taken; mode decides whether an empty
// answer fails the question): the finite value of the text, else "\nInvalid number" and the
// question again.
int AskTypedNumber(const char* prompt, int mode, double* out);
// A whole number under mode, asked once: a typed number replaces *value as atoi reads it.
int AskWholeNumber(const char* prompt, int mode, int* value, bool* given = nullptr);

// A keyword question (points refused unless mode allows them): the answer's kind and keyword
// index are in InputResult.
int AskKeyword(const char* prompt, const char* list, int mode = kInputNoPoints, int numbersOk = 0);
// A Yes/No question ("Y,N", points refused): 1 yes, 2 no, 3 any other answer (the caller's
// default), 0 when another command was chosen.
int AskYesNo(const char* prompt);
