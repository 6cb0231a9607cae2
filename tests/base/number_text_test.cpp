#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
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
                         3.141592653589793, 1234567.0, 100000.0, 1e6, -999999.4999, 0.30000000000000004};

TEST(NumberTextTest, GeneralMatchesPrintfG) {
  for (double v : kEdges) {
    EXPECT_EQ(G(v), Printf("%g", v)) << v;
    EXPECT_EQ(G(-v), Printf("%g", -v)) << -v;
  }
  EXPECT_EQ(G(INFINITY), Printf("%g", INFINITY));
  EXPECT_EQ(G(NAN), Printf("%g", NAN));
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
