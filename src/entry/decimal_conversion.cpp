// SPDX-License-Identifier: MIT
#include "entry/decimal_conversion.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <fast_float/fast_float.h>

#include "entry/big_natural.h"

namespace magcircuit {
namespace {

// All the decimal digits of a positive finite double, and how many of them
// stand before the point (negative or zero: zeros between point and digits).
struct ExactDecimal {
  std::string digits;
  int pointPos = 0;
};

ExactDecimal exactDecimalOf(double magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);  // [0.5, 1)
  constexpr int kMantissaBits = std::numeric_limits<double>::digits;
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
  int shift = binaryExponent - kMantissaBits;
  // The mantissa's trailing zero bits cost a multiplication by 5 each below.
  while (shift < 0 && (mantissa & 1) == 0) {
    mantissa >>= 1;
    ++shift;
  }
  BigNatural whole(mantissa);
  ExactDecimal exact;
  if (shift >= 0) {
    whole.shiftLeft(shift);
    exact.digits = whole.decimalDigits();
    exact.pointPos = static_cast<int>(exact.digits.size());
  } else {
    // m / 2^k has the digits of m * 5^k with the point k places from the
    // right; 5^13 is the largest power of 5 below 2^32.
    constexpr std::uint32_t kFiveToThe13 = 1220703125;
    int fives = -shift;
    for (; fives >= 13; fives -= 13) whole.multiplyBy(kFiveToThe13);
    for (; fives > 0; --fives) whole.multiplyBy(5);
    exact.digits = whole.decimalDigits();
    exact.pointPos = static_cast<int>(exact.digits.size()) + shift;
  }
  return exact;
}

// The shortest text of a value asks for its digits at several lengths in
// a row: the last value's are kept.
const ExactDecimal& exactDecimal(double magnitude) {
  thread_local double last = -1;
  thread_local ExactDecimal exact;
  if (magnitude != last) {
    exact = exactDecimalOf(magnitude);
    last = magnitude;
  }
  return exact;
}

bool anyNonZero(std::string_view digits) {
  return digits.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

bool incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return true;
    }
    *it = '0';
  }
  return false;
}

ScientificDigits scientificDigits(double magnitude, int significant) {
  const ExactDecimal& exact = exactDecimal(magnitude);
  const auto kept = static_cast<std::size_t>(significant);
  ScientificDigits result{exact.digits.substr(0, kept), exact.pointPos - 1};
  if (exact.digits.size() <= kept) {
    result.digits.append(kept - exact.digits.size(), '0');
    return result;
  }
  const char dropped = exact.digits[kept];
  const bool beyondHalf = anyNonZero(std::string_view(exact.digits).substr(kept + 1));
  const bool lastOdd = (result.digits.back() - '0') % 2 != 0;
  const bool up = dropped > '5' || (dropped == '5' && (beyondHalf || lastOdd));
  if (up && !incrementDigits(result.digits)) {
    result.digits.insert(0, 1, '1');
    result.digits.pop_back();
    ++result.exponent;
  }
  return result;
}

float nearestFloat(std::string_view decimal) {
  // fast_float rounds correctly, ties to even, and gives infinity beyond
  // the largest finite value.
  float value = 0;
  fast_float::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
  return value;
}

}  // namespace magcircuit
