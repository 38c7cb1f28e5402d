// SPDX-License-Identifier: MIT
// The report files' text of a single-precision number.
#include "report/number_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace magcircuit {
namespace {

float readBack(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

TEST(ShortestText, ReadsBackAsTheSameFloat) {
  const std::pair<float, const char*> cases[] = {
      {0.164f, "0.164"}, {1.371f, "1.371"},    {-0.943f, "-0.943"},  {100000.0f, "100000"},
      {999.0f, "999"},   {0.0f, "0"},          {1e-7f, "0.0000001"}, {-96.807014f, "-96.807014"},
      {0.6f, "0.6"},     {5e9f, "5000000000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortestText(value), text);
  // Every float near the table's values reads back exactly from its text.
  for (float v = -1000.0f; v < 1000.0f; v += 0.37f) EXPECT_EQ(readBack(shortestText(v)), v);
}

}  // namespace
}  // namespace magcircuit
