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

ExactDecimal exactDecimal(double magnitude) {
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);  // [0.5, 1)
  constexpr int kMantissaBits = std::numeric_limits<double>::digits;
  BigNatural whole(static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits)));
  const int shift = binaryExponent - kMantissaBits;
  ExactDecimal exact;
  if (shift >= 0) {
    whole.shiftLeft(shift);
    exact.digits = whole.decimalDigits();
    exact.pointPos = static_cast<int>(exact.digits.size());
  } else {
    // m / 2^k has the digits of m * 5^k with the point k places from the right.
    for (int i = 0; i < -shift; ++i) whole.multiplyBy(5);
    exact.digits = whole.decimalDigits();
    exact.pointPos = static_cast<int>(exact.digits.size()) + shift;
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
  const ExactDecimal exact = exactDecimal(magnitude);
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
