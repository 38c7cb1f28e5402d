// SPDX-License-Identifier: MIT
#include "report/number_texts.h"

#include <cmath>

#include "entry/decimal_conversion.h"

namespace magcircuit {
namespace {

// Digits d1 d2 ... x 10^exponent in fixed notation, without an exponent and
// without trailing zeros after the point.
std::string fixedText(const ScientificDigits& d) {
  const int count = static_cast<int>(d.digits.size());
  std::string text;
  if (d.exponent < 0) {
    text = "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  } else if (d.exponent >= count - 1) {
    text = d.digits + std::string(static_cast<std::size_t>(d.exponent - (count - 1)), '0');
  } else {
    const auto point = static_cast<std::size_t>(d.exponent + 1);
    text = d.digits.substr(0, point) + "." + d.digits.substr(point);
  }
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

std::string shortestText(float value) {
  if (value == 0) return "0";
  // Nine significant digits always read back as the same float, and a
  // count that reads back stays good with one digit more: the fewest is
  // found by halving the range.
  const double magnitude = std::fabs(static_cast<double>(value));
  const auto readsBack = [&](int significant) {
    return nearestFloat(fixedText(scientificDigits(magnitude, significant))) == std::fabs(value);
  };
  int low = 1;
  int high = 9;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (readsBack(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const std::string text = fixedText(scientificDigits(magnitude, low));
  return value < 0 ? "-" + text : text;
}

}  // namespace magcircuit
