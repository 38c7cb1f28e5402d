// SPDX-License-Identifier: MIT
#include "entry/entry_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace magcircuit {
namespace {

struct ValueCase {
  std::string_view text;
  float expected;  // float literals: the compiler rounds them correctly
};

void expectValues(std::initializer_list<ValueCase> cases) {
  for (const ValueCase& c : cases) {
    EXPECT_EQ(entryTextValue(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST(EntryValue, ReadsTheLeadingNumberOfAnyText) {
  expectValues({
      {"", 0.0f},
      {"-", 0.0f},
      {".", 0.0f},
      {"--5", 0.0f},
      {"-.5", -0.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"5-3", 5.0f},
      {"1.2.3", 1.2f},
      {"00012", 12.0f},
      {"12.34", 12.34f},
      {"1-2.3", 1.0f},
      {"-12", -12.0f},
      {"-.", 0.0f},
      {"..5", 0.0f},
      {".-5", 0.0f},
      {"007", 7.0f},
  });
}

TEST(EntryValue, SignOnlyFromTheFirstCharacter) {
  EXPECT_FALSE(std::signbit(entryTextValue("5")));
  EXPECT_TRUE(std::signbit(entryTextValue("-5")));
  EXPECT_FALSE(std::signbit(entryTextValue("5-")));
}

// The decimal is rounded once, straight to single precision.
TEST(EntryValue, RoundsTheExactDecimalToSinglePrecision) {
  expectValues({
      {"0.1", 0.1f},
      {"-.001", -0.001f},
      {"99.99", 99.99f},
      {"1.005", 1.005f},
      {"3.333", 3.333f},
      // Halfway between two floats: ties go to the even one.
      {"16777217", 16777217.0f},
      {"16777219", 16777219.0f},
      // Just above the midpoint between 1 and the next float. Rounding first
      // to double lands exactly on the midpoint and then wrongly down to 1.
      {"1.00000005960464477539062500001", 1.00000005960464477539062500001f},
  });
}

}  // namespace
}  // namespace magcircuit
