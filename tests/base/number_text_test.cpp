#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string G(double v) {
  char buf[kNumberTextSize];
  return std::string(buf, AppendNumberG(buf, v));
}
std::string F(double v, int p) {
  char buf[kNumberTextSize];
  return std::string(buf, AppendNumberFixed(buf, v, p));
}
std::string Printf(const char* fmt, double v) {
  char buf[400];
  snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

const double kEdges[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1e-5, 1e-4, 9.999995e-5, 1e15, 1e16, 123456.5,
                         999999.5, 9999995.0, 0.0001234565, 1.0000005, 2.5, 3.5, -2.5e-7, 1e300,
                         -1e-300, DBL_MIN, DBL_MIN / 8, DBL_TRUE_MIN, DBL_MAX, 57.29577951,
                         3.141592653589793, 1234567.0, 100000.0, 1e6, -999999.4999, 0.30000000000000004,
                         // a 5 right after the sixth digit: exact ties and near ties
                         1234565.0, 1234575.0, 0.1234565, 0.0001234575, 1.000005e-5, 99999.95,
                         9.999995, 999999.5e10, 1.5e-5, 5e-5, 1e-320, 4.9406564584124654e-324};

TEST(NumberTextTest, GeneralMatchesPrintfG) {
  for (double v : kEdges) {
    EXPECT_EQ(G(v), Printf("%g", v)) << v;
    EXPECT_EQ(G(-v), Printf("%g", -v)) << -v;
  }
  EXPECT_EQ(G(INFINITY), Printf("%g", INFINITY));
  EXPECT_EQ(G(NAN), Printf("%g", NAN));
}

// Random bit patterns over the whole range, and decimals of seven digits ending in 5 (the
// values whose rounding at the sixth digit is closest to a tie) at every scale "%g" switches
// form at.
TEST(NumberTextTest, GeneralMatchesPrintfGOnRandomValues) {
  std::mt19937_64 rng(20261219);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = rng();
    double v;
    memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(G(v), Printf("%g", v)) << bits;
  }
  for (int i = 0; i < 200000; ++i) {
    const int e = int(rng() % 30) - 15;
    const double v = (double(rng() % 900000 + 100000) * 10 + 5) * std::pow(10.0, e - 6);
    ASSERT_EQ(G(v), Printf("%g", v)) << v;
  }
  // Every scale a scene's numbers take, evenly in the logarithm, and next to powers of ten.
  std::uniform_real_distribution<double> logScale(-7, 17);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::pow(10.0, logScale(rng));
    ASSERT_EQ(G(v), Printf("%g", v)) << v;
    const double p = std::pow(10.0, int(logScale(rng)));
    for (double w : {std::nextafter(p, 0.0), p, std::nextafter(p, 1e300)})
      ASSERT_EQ(G(w), Printf("%g", w)) << w;
  }
}

TEST(NumberTextTest, FixedMatchesPrintfF) {
  for (int p : {0, 1, 3, 6, 10}) {
    char fmt[16];
    snprintf(fmt, sizeof fmt, "%%.%df", p);
    for (double v : kEdges) {
      if (std::fabs(v) > 1e20) continue;  // wider than any field the exporters write
      EXPECT_EQ(F(v, p), Printf(fmt, v)) << v << " p=" << p;
      EXPECT_EQ(F(-v, p), Printf(fmt, -v)) << -v << " p=" << p;
    }
  }
}

}  // namespace
