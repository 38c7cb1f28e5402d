// SPDX-License-Identifier: MIT
// Checks the program's own decimal conversions against the standard
// library's: the digits of a double at a given precision (to_chars), and the
// float nearest to a decimal text (from_chars).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "entry/decimal_conversion.h"

using namespace magcircuit;

namespace {

void checkDigits(double magnitude, int significant) {
  char buf[512];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 significant - 1);
  const std::string text(buf, res.ptr);  // d[.ddd]e+XX
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1);
  if (significant > 1) digits += text.substr(2, e - 2);
  const int exponent = std::atoi(text.c_str() + e + 1);
  const ScientificDigits own = scientificDigits(magnitude, significant);
  if (own.digits != digits || own.exponent != exponent) std::abort();
}

void checkNearestFloat(const std::string& decimal) {
  float expected = 0.0f;
  const auto res = std::from_chars(decimal.data(), decimal.data() + decimal.size(), expected);
  const float own = nearestFloat(decimal);
  if (res.ec == std::errc::result_out_of_range) {
    // The library reports the ends of the range instead of a value.
    if (!(std::isinf(own) || own == 0.0f || std::fpclassify(own) == FP_SUBNORMAL)) std::abort();
    return;
  }
  if (res.ptr != decimal.data() + decimal.size()) std::abort();
  if (std::memcmp(&own, &expected, sizeof own) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  value = std::fabs(value);
  const int significant = 1 + data[8] % 40;
  if (std::isfinite(value) && value != 0) {
    checkDigits(value, significant);
    checkDigits(value, 16);  // the precision the number formats use
  }
  // The rest as a decimal text: digits, one point at most, never empty.
  std::string decimal;
  bool point = false;
  for (std::size_t i = 9; i < size && decimal.size() < 60; ++i) {
    const int symbol = data[i] % 11;
    if (symbol == 10) {
      if (!point) decimal += '.';
      point = true;
    } else {
      decimal += static_cast<char>('0' + symbol);
    }
  }
  if (decimal.find_first_of("0123456789") != std::string::npos) checkNearestFloat(decimal);
  return 0;
}
