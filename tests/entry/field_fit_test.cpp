// SPDX-License-Identifier: MIT
#include "entry/field_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace magcircuit {
namespace {

TEST(FieldFit, TheShortestTextThatReadsBackExactly) {
  const struct {
    float value;
    std::optional<std::string> text;
  } cases[] = {
      {3000.0f, "3000"}, {1.989f, "1.989"},   {0.125f, ".125"},    {-0.125f, "-.125"},
      {0.0f, "0"},       {99999.0f, "99999"}, {-9999.0f, "-9999"}, {0.0001f, ".0001"},
      {123456.0f, {}},   {-10000.0f, {}},     {0.12345f, {}},      {1.0e-5f, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(exactFieldText(c.value), c.text) << c.value;
}

TEST(FieldFit, TheNearestValueTheFiveCharactersGive) {
  const struct {
    double value;
    std::optional<float> nearest;
  } cases[] = {
      {0.12345, 0.1235f},  {-0.12345, -0.123f}, {123.456, 123.5f}, {-123.456, -123.0f},
      {99999.4, 99999.0f}, {0.000004, 0.0f},    {99999.6, {}},     {-9999.6, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(nearestFieldValue(c.value), c.nearest) << c.value;
}

}  // namespace
}  // namespace magcircuit
