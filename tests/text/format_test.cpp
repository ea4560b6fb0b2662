// The w:d writer against printf's "%*.*f", which it must match digit for
// digit (apart from the sign of an exact zero).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "text/format.h"

namespace kelo::text {
namespace {

std::string Printf(double value, int width, int decimals) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

TEST(FormatFixed, AgreesWithPrintfOnHardCases) {
  const double cases[] = {
      0.5, 1.5, 2.5, -0.5, -2.5,              // halves at 0 decimals: ties to even
      0.125, 0.375, 2.675, 1.005, 1.015,      // ties and near-ties at 2 decimals
      0.05, 0.15, 0.25, 0.35, 0.45,           // at 1 decimal
      9.995, 99.995, 999.995, 9999.995,       // rounding up into a wider field
      9.9999949999, 9.99999500001, 99999.99995,
      -0.001, -0.004999, -0.005, -0.0051,     // small negatives keep their sign
      1e-300, 5e-324, -5e-324,                // tiny
      123456789.125, 4503599627370495.5, 4503599627370497.0, 9007199254740993.0,
      1e15 + 0.5, 1e16, 1e22, 1.7976931348623157e308, -1.7976931348623157e308,
      45.88, 97.5, 1.87, 114.6, 0.577216, 27.0538,
  };
  for (double v : cases) {
    for (int decimals : {0, 1, 2, 5, 6, 8}) {
      for (int width : {0, 7, 12, 15, 20}) {
        EXPECT_EQ(FormatFixed(v, width, decimals), Printf(v, width, decimals)) << v << " " << width << ":" << decimals;
      }
    }
  }
}

TEST(FormatFixed, AgreesWithPrintfOnManyValues) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> exponent(-8, 12);
  std::uniform_int_distribution<int> cents(-200000, 200000);
  for (int i = 0; i < 200000; ++i) {
    const double v = i % 2 ? std::pow(10.0, exponent(random)) * (i % 4 == 1 ? -1 : 1) : cents(random) / 200.0;
    const int decimals = i % 7;
    EXPECT_EQ(FormatFixed(v, 12, decimals), Printf(v, 12, decimals)) << v << " :" << decimals;
  }
}

TEST(FormatFixed, ExactZeroHasNoSignAndCutsToCapacity) {
  EXPECT_EQ(FormatFixed(-0.0, 7, 2), "   0.00");
  EXPECT_EQ(FormatFixed(0.0, 0, 0), "0");
  char small[6];
  EXPECT_EQ(FormatFixedTo(small, sizeof small, 123.456, 10, 3), 5u);
  EXPECT_STREQ(small, "   12");
  EXPECT_EQ(FormatInteger(-42, 5), "  -42");
  EXPECT_EQ(FormatInteger(123456, 3), "123456");
}

}  // namespace
}  // namespace kelo::text
