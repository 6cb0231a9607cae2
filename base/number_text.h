// Numbers as text, byte for byte what printf's "%g" and "%.<n>f" print in the "C" locale,
// without printf's format parsing: the exporters write millions of them.
#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

// Writes v as "%g" would at out (no terminator) and returns the end. out must have room for
// kNumberTextSize characters.
constexpr int kNumberTextSize = 32;

// "%g" through printf's own rounding: the slow road for the values the quick one cannot
// settle (and for infinities and NaN).
inline char* AppendNumberGByPrecision(char* out, double v) {
  std::to_chars_result r = std::to_chars(out, out + kNumberTextSize, v, std::chars_format::general, 6);
  if (r.ec == std::errc()) return r.ptr;
  return out + snprintf(out, kNumberTextSize, "%g", v);
}

// Six significant digits and the decimal exponent as "%g" lays them out (trailing zeros of
// the digits already dropped: n of them remain). digits must have kLayOutDigits readable
// characters; the text is copied in fixed-size pieces, so up to 16 characters past its end
// within out's room may be overwritten.
constexpr int kLayOutDigits = 16;
inline char* LayOutNumberG(char* o, bool negative, const char* digits, int n, int exponent) {
  if (negative) *o++ = '-';
  if (exponent >= 0 && exponent < 6) {
    const int whole = exponent + 1;  // digits before the point
    memcpy(o, digits, 8);
    if (n <= whole) {
      memcpy(o + n, "000000", 6);
      return o + whole;
    }
    o[whole] = '.';
    memcpy(o + whole + 1, digits + whole, 8);
    return o + n + 1;
  }
  if (exponent < 0 && exponent >= -4) {
    memcpy(o, "0.0000", 6);
    o += 1 - exponent;  // "0." and the zeros after the point
    memcpy(o, digits, 8);
    return o + n;
  }
  *o = digits[0];
  if (n > 1) {
    o[1] = '.';
    memcpy(o + 2, digits + 1, 8);
    o += n + 1;
  } else {
    ++o;
  }
  *o++ = 'e';
  *o++ = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  if (e >= 100) *o++ = char('0' + e / 100);
  *o++ = char('0' + e / 10 % 10);
  *o++ = char('0' + e % 10);
  return o;
}

// "00" to "99", for writing digits two at a time.
struct DigitPairTable {
  char text[200];
  constexpr DigitPairTable() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = char('0' + i / 10);
      text[2 * i + 1] = char('0' + i % 10);
    }
  }
};
inline constexpr DigitPairTable kDigitPairs;

// The quick road for 1e-5 <= |v| < 1e15, where the coordinates of a scene live: v scaled
// by an exact power of ten to six integer digits in one correctly rounded operation, so the
// scaled value is within 1.2e-10 of the exact one; only a fraction that close to one half
// leaves the rounding open (null then).
inline char* AppendNumberGScaled(char* out, double v) {
  static constexpr double kTen[] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = v < 0;
  const double a = negative ? -v : v;
  if (!(a >= 1e-5 && a < 1e15)) return nullptr;
  // A guess of the decimal exponent, then corrected on the scaled value itself.
  int exponent = 0;
  if (a >= 1) {
    while (exponent < 14 && a >= kTen[exponent + 1]) ++exponent;
  } else {
    exponent = -1;
    while (exponent > -5 && a * kTen[-exponent] < 1) --exponent;
  }
  double scaled = 0;
  for (int tries = 0;; ++tries) {
    const int k = 5 - exponent;
    if (tries == 3 || k < -15 || k > 15) return nullptr;
    scaled = k >= 0 ? a * kTen[k] : a / kTen[-k];
    if (scaled < 1e5) {
      --exponent;
    } else if (scaled >= 1e6) {
      ++exponent;
    } else {
      break;
    }
  }
  const unsigned whole = unsigned(scaled);  // the floor: scaled is positive
  const double frac = scaled - whole;
  if (frac > 0.5 - 1e-9 && frac < 0.5 + 1e-9) return nullptr;
  unsigned r = whole + (frac > 0.5 ? 1 : 0);
  if (r == 1000000) {
    r = 100000;
    ++exponent;
  }
  // Six digits, two at a time; the first pair is at least 10.
  const unsigned high = r / 10000, middle = r / 100 % 100, low = r % 100;
  char digits[kLayOutDigits] = {};
  memcpy(digits, kDigitPairs.text + 2 * high, 2);
  memcpy(digits + 2, kDigitPairs.text + 2 * middle, 2);
  memcpy(digits + 4, kDigitPairs.text + 2 * low, 2);
  int n;
  if (low)
    n = low % 10 ? 6 : 5;
  else if (middle)
    n = middle % 10 ? 4 : 3;
  else
    n = high % 10 ? 2 : 1;
  return LayOutNumberG(out, negative, digits, n, exponent);
}

inline char* AppendNumberG(char* out, double v) {
  if (v == 0) {  // 0 and -0
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    *p++ = '0';
    return p;
  }
  if (char* end = AppendNumberGScaled(out, v)) return end;
  // Subnormals carry too few bits for the shortest text to settle six digits.
  if (!std::isfinite(v) || std::fabs(v) < DBL_MIN) return AppendNumberGByPrecision(out, v);
  // The shortest text that reads back as v, in the form d.ddde[+-]xx. Rounding its digits to
  // six gives what rounding v itself gives, except when they end in a 5 right after the sixth
  // digit: then v may lie on either side of the half and only exact rounding can tell.
  char sci[kNumberTextSize];
  std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  if (r.ec != std::errc()) return AppendNumberGByPrecision(out, v);
  const char* p = sci;
  const bool negative = *p == '-';
  if (negative) ++p;
  char digits[20] = {};
  int n = 0;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.' && n < 20) digits[n++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exponent);
  if (n > 6) {
    if (n == 7 && digits[6] == '5') return AppendNumberGByPrecision(out, v);
    const bool up = digits[6] >= '5';
    n = 6;
    if (up) {
      int i = 5;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {  // 999999.5 and the like become 1e+06
        digits[0] = '1';
        n = 1;
        ++exponent;
      }
    }
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  return LayOutNumberG(out, negative, digits, n, exponent);
}

// As "%.<precision>f" would; precision 0..17. Values beyond 1e15 in magnitude take the
// printf road (their fixed text outgrows the buffer).
inline char* AppendNumberFixed(char* out, double v, int precision) {
  if (v < 1e15 && v > -1e15) {
    std::to_chars_result r = std::to_chars(out, out + kNumberTextSize, v, std::chars_format::fixed, precision);
    if (r.ec == std::errc()) return r.ptr;
  }
  char tmp[400];
  int n = snprintf(tmp, sizeof tmp, "%.*f", precision, v);
  if (n < 0) n = 0;
  if (n >= kNumberTextSize) n = kNumberTextSize - 1;  // only for values the exporters never write
  for (int i = 0; i < n; ++i) out[i] = tmp[i];
  return out + n;
}
