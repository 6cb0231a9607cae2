// Numbers as text, byte for byte what printf's "%g" and "%.<n>f" print in the "C" locale,
// without printf's format parsing: the exporters write millions of them.
#pragma once

#include <charconv>
#include <cstdio>

// Writes v as "%g" would at out (no terminator) and returns the end. out must have room for
// kNumberTextSize characters.
constexpr int kNumberTextSize = 32;

inline char* AppendNumberG(char* out, double v) {
  std::to_chars_result r = std::to_chars(out, out + kNumberTextSize, v, std::chars_format::general, 6);
  if (r.ec == std::errc()) return r.ptr;
  return out + snprintf(out, kNumberTextSize, "%g", v);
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
