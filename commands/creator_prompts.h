// The questions every creation command asks: a point (typed or picked), and a length given as
// a typed number (sign kept) or as the distance of a picked point from the rubber band's base.
#pragma once

#include "model/vector3.h"
#include "ui/side_menu_pages.h"

// A point answer to prompt under input mode 16, with a LINE rubber band from *bandBase when
// given; other answers ask again. 0 when another command was chosen (or an empty answer
// repeated the last one).
int AskPoint(const char* prompt, Vector3* out, const Vector3* bandBase = nullptr);
// A length with band ("LINE" or "CIRCLE") from base. mode 0 (a question with a default) lets an
// empty answer through: *given is then false. A typed number that is not finite is refused
// with "\nInvalid number". *picked receives a picked point. 0 when another command was chosen.
int AskLength(const char* prompt, const char* band, const Vector3& base, int mode, double* out,
              bool* given, Vector3* picked = nullptr);
// A length question without a default (mode 16).
int AskRequiredLength(const char* prompt, const char* band, const Vector3& base, double* out,
                      Vector3* picked = nullptr);
// A length question showing def through format ("...<%g>: "): an empty answer takes it.
int AskDefaultLength(const char* format, const char* band, const Vector3& base, double def,
                     double* out);
// As atoi, with text beyond the int range held at the int limits.
int TypedInt(const char* text);

// A radius: a typed number or the distance of a picked point from the centre (CIRCLE band);
// zero is refused with "\nRadius must not be zero.", since it gives coincident points.
int AskRadius(const char* prompt, const Vector3& centre, double* r, Vector3* picked = nullptr);
// A length (band from base) that may not be zero: zeroMessage and the question again.
int AskNonZeroLength(const char* prompt, const char* band, const Vector3& base,
                     const char* zeroMessage, double* out, Vector3* picked = nullptr);
// A count question (mode 7): anything but a typed number gives def (only an empty answer when
// emptyOnly; anything else then asks again); a number in lo..hi is taken; a smaller one prints
// tooSmall and asks again, a larger one the limit.
int AskCount(const char* prompt, int def, int lo, int hi, const char* tooSmall, int* out,
             bool emptyOnly = false);
// A number with a default under mode: a typed finite number is taken, any other answer gives
// def.
int AskNumber(const char* prompt, int mode, double def, double* out);
// A typed number only (points and empty answers are not taken; mode decides whether an empty
// answer fails the question): the finite value of the text.
int AskTypedNumber(const char* prompt, int mode, double* out);
