// The scene text writer prints what printf prints, for the quick forms and for every other
// conversion it hands on.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/pov_export.h"

namespace {

// What PovPrintf wrote for the given call.
template <class... A>
std::string Pov(const char* fmt, A... args) {
  char* data = nullptr;
  size_t size = 0;
  // The memory stream grows its own buffer and updates data and size only on a flush or close, so
  // the string is built after fclose. The buffer then belongs to the caller and needs the free
  // below.
  FILE* f = open_memstream(&data, &size);
  FILE* saved = ExportFile;
  ExportFile = f;
  PovPrintf(fmt, args...);
  ExportFile = saved;
  fclose(f);
  std::string s(data, size);
  free(data);
  return s;
}

// Formats twice with vsnprintf: the first pass has no buffer and only returns the length, the
// second writes the text. The first pass uses up ap, so the second needs the copy taken before it.
std::string Want(const char* fmt, ...) {
  va_list ap, again;
  va_start(ap, fmt);
  va_copy(again, ap);
  int n = vsnprintf(nullptr, 0, fmt, ap);
  // One extra byte holds the terminating null that vsnprintf writes; the resize below drops it, so
  // the result compares equal to text without one.
  std::string s(size_t(n) + 1, '\0');
  vsnprintf(s.data(), s.size(), fmt, again);
  va_end(again);
  va_end(ap);
  s.resize(size_t(n));
  return s;
}

// The arguments are expanded twice as code, once for each writer, so they must have no side
// effects. The third expansion only spells the call out in the failure message.
#define EXPECT_AS_PRINTF(...) EXPECT_EQ(Pov(__VA_ARGS__), Want(__VA_ARGS__)) << #__VA_ARGS__

TEST(PovPrintf, NumbersAsPrintfPrintsThem) {
  // 1234565 lies exactly halfway between two six-digit results, and 999999.5 rounds up to 1e+06,
  // where %g changes to exponent form. Tripling DBL_MAX below overflows to infinity, so that path
  // runs from a finite value too.
  const double edges[] = {0.0,       -0.0,         1e-5,     1e15,         0.1,
                          1234565.0, 0.0001234565, 999999.5, DBL_MIN / 16, DBL_TRUE_MIN,
                          DBL_MAX,   1e300,        INFINITY, -INFINITY,    NAN};
  for (double v : edges) {
    EXPECT_AS_PRINTF("<%g, %g, %g>", v, -v, v * 3);
    EXPECT_AS_PRINTF("%.6f %.0f %.3f", v, -v, v);
  }
  EXPECT_AS_PRINTF("%d %d %d %i", 0, INT_MIN, INT_MAX, -7);
}

TEST(PovPrintf, EveryOtherFormHandedOn) {
  const char* longText =
      "a text longer than the writer's buffer, a text longer than the writer's buffer, "
      "a text longer than the writer's buffer, a text longer than the writer's buffer ";
  std::string huge(5000, 'x');
  EXPECT_AS_PRINTF("%s and %s", "one", "two");
  EXPECT_AS_PRINTF("[%-8s|%8s|%.2s]", "ab", "cd", "efgh");
  EXPECT_AS_PRINTF("%s%s%s%s%s%s%s%s%s%s%s%s%s", longText, longText, longText, longText, longText,
                   longText, longText, longText, longText, longText, longText, longText, longText);
  EXPECT_AS_PRINTF("%s|%400.3f|", huge.c_str(), 1.5);
  EXPECT_AS_PRINTF("%5.2f %+g % g %08.3f %#g %G %e %E", 3.14159, 2.0, 2.0, -1.5, 1.0, 1e-10,
                   12345.678, 0.0);
  EXPECT_AS_PRINTF("%*d|%-*d|%.*f|%*.*f", 6, 42, 6, 42, 3, 2.71828, 9, 2, 2.71828);
  EXPECT_AS_PRINTF("100%% %c %x %X %o %u", 'q', 255u, 255u, 8u, 4000000000u);
  EXPECT_AS_PRINTF("%ld %lu %lld %zu %lg %Lg", -5L, 7UL, -9LL, size_t(11), 0.25, 1.5L);
  EXPECT_AS_PRINTF("no conversion at all");
  EXPECT_AS_PRINTF("");
}

// Pieces gathered for one write come out in order across many buffer-fulls: numbers at the
// buffer's end, the indent, texts longer than the buffer.
TEST(PovText, PiecesKeepTheirOrderAcrossFlushes) {
  char* data = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&data, &size);
  FILE* savedFile = ExportFile;
  const std::string savedIndent = PovIndentString;
  ExportFile = f;
  PovIndentString = "\n        ";
  const std::string huge(3000, 'h');
  std::string want;
  {
    // This block ends the writer's life while ExportFile still points at the memory stream, so the
    // stream is restored and closed only after the writer is gone.
    PovText out;
    for (int i = 0; i < 700; ++i) {
      // Signs alternate and the power of ten cycles from -4 to 4, which varies the printed length.
      // For i = 1 this is -(0.37 + 0.001) * 10^-3 = -0.000371.
      const double v = (i % 2 ? -1 : 1) * (i * 0.37 + 1e-3) * std::pow(10.0, i % 9 - 4);
      out.Put("<");
      out.Number(v);
      out.Indent();
      out.Text(i % 50 ? "x" : huge.c_str());
      out.Put(">");
      want += Want("<%g%s%s>", v, PovIndentString.c_str(), i % 50 ? "x" : huge.c_str());
    }
  }
  ExportFile = savedFile;
  PovIndentString = savedIndent;
  fclose(f);
  EXPECT_EQ(std::string(data, size), want);
  free(data);
}

}  // namespace
