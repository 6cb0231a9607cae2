#include "commands/creator_prompts.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/console.h"
#include "ui/prompt.h"

int AskPoint(const char* prompt, Vector3* out, const Vector3* bandBase) {
  for (;;) {
    SetInputMode(kInputEnterRepeats);
    SetKeywords(nullptr, 0, 0);
    if (bandBase) SetRubberBand(bandBase, "LINE", nullptr);
    if (!GetPoint(prompt, out)) return 0;
    if (InputResult == kAnswerPoint) return 1;
  }
}

// A length question: a typed number as it stands, or the distance of a picked point from
// base. mode 0 (a question with a default) lets an empty answer through: *given is then
// false. Returns 0 when another command was chosen.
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
    if (mode == 0) return 1;  // the default is taken
  }
}

// A length question without a default.
int AskRequiredLength(const char* prompt, const char* band, const Vector3& base, double* out,
                      Vector3* picked) {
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

int TypedInt(const char* text) {
  errno = 0;
  long v = strtol(text, nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<int>(v);
}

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

int AskCount(const char* prompt, int def, int lo, int hi, const char* tooSmall, int* out,
             bool emptyOnly) {
  constexpr int kModeCount = 7;
  for (;;) {
    SetInputMode(kModeCount);
    SetKeywords(nullptr, 1, 0);
    Vector3 ignored;
    if (!GetPoint(prompt, &ignored)) return 0;
    if (InputResult != kAnswerNumber) {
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
    else
      CmdPrintf("\nMust not be greater than %d.", hi);
  }
}

int AskNumber(const char* prompt, int mode, double def, double* out) {
  SetInputMode(mode);
  SetKeywords(nullptr, 1, 0);
  Vector3 ignored;
  if (!GetPoint(prompt, &ignored)) return 0;
  *out = def;
  if (InputResult == kAnswerNumber) {
    const double v = atof(InputText);
    if (std::isfinite(v)) *out = v;
  }
  return 1;
}

int AskTypedNumber(const char* prompt, int mode, double* out) {
  for (;;) {
    SetInputMode(mode);
    SetKeywords(nullptr, 1, 0);
    Vector3 ignored;
    if (!GetPoint(prompt, &ignored)) return 0;
    if (InputResult != kAnswerNumber) continue;
    const double v = atof(InputText);
    if (std::isfinite(v)) {
      *out = v;
      return 1;
    }
    CmdPrintf("\nInvalid number");
  }
}
