// Small text helpers used on every layer: bounded copies into fixed buffers and the
// case-insensitive comparison that all name lookups use. Header-only, depends on nothing.
#pragma once

#include <cstddef>
#include <cstring>
#include <strings.h>

// Copies src into dst[size] with a terminating NUL. Returns true when all of src fit; on false
// dst holds as much as fit, and callers that keep a stored or visible name refuse it instead.
inline bool CopyText(char* dst, size_t size, const char* src) {
  if (size == 0) return false;
  if (!src) src = "";
  size_t n = strlen(src);
  bool fits = n < size;
  if (!fits) n = size - 1;
  memcpy(dst, src, n);
  dst[n] = '\0';
  return fits;
}

template <size_t N>
inline bool CopyText(char (&dst)[N], const char* src) {
  return CopyText(dst, N, src);
}

// Appends src to the NUL-terminated text in dst[size]; false when it did not all fit.
inline bool AppendText(char* dst, size_t size, const char* src) {
  size_t used = strnlen(dst, size);
  if (used >= size) return false;
  return CopyText(dst + used, size - used, src);
}

template <size_t N>
inline bool AppendText(char (&dst)[N], const char* src) {
  return AppendText(dst, N, src);
}

// 1 when the two texts are equal ignoring case, else 0.
inline int SameString(const char* a, const char* b) {
  if (!a || !b) return 0;
  return strcasecmp(a, b) == 0 ? 1 : 0;
}
