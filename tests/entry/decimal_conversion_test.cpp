// SPDX-License-Identifier: MIT
#include "entry/decimal_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace magcircuit {
namespace {

struct DigitsCase {
  double value;
  int significant;
  std::string_view digits;
  int exponent;
};

TEST(DecimalConversion, DigitsRoundTheExactBinaryValueOnceTiesToEven) {
  const DigitsCase cases[] = {
      {2.675, 17, "26749999999999998", 0},  // stored below the half
      {0.5, 1, "5", -1},
      {2.5, 1, "2", 0},    // exact tie, to even
      {3.5, 1, "4", 0},    // exact tie, to even
      {9.96, 2, "10", 1},  // the carry adds a digit
      {999.5, 3, "100", 3},
      {1e23, 16, "9999999999999999", 22},  // stored as 99999999999999991611392
      {std::numeric_limits<double>::denorm_min(), 3, "494", -324},
      {std::numeric_limits<double>::max(), 17, "17976931348623157", 308},
      {123.0, 6, "123000", 2},
  };
  for (const DigitsCase& c : cases) {
    const ScientificDigits got = scientificDigits(c.value, c.significant);
    EXPECT_EQ(got.digits, c.digits) << c.value;
    EXPECT_EQ(got.exponent, c.exponent) << c.value;
  }
}

struct FloatCase {
  std::string_view text;
  float expected;
};

TEST(DecimalConversion, NearestFloatRoundsTheExactDecimalOnce) {
  const FloatCase cases[] = {
      {"0", 0.0f},
      {"000.000", 0.0f},
      {".5", 0.5f},
      {"12.34", 12.34f},
      {"16777217", 16777216.0f},  // halfway between two floats: to even
      {"16777219", 16777220.0f},
      {"16777217.000001", 16777218.0f},  // just above the half
      {"340282356779733661637539395458142568447", std::numeric_limits<float>::max()},
      {"340282356779733661637539395458142568448", std::numeric_limits<float>::infinity()},
      {"0.000000000000000000000000000000000000000000001401298464324817",
       std::numeric_limits<float>::denorm_min()},
      {"0.0000000000000000000000000000000000000000000007", 0.0f},  // below half the smallest
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(nearestFloat(c.text), c.expected) << c.text;
  }
}

}  // namespace
}  // namespace magcircuit
