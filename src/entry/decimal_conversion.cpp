// SPDX-License-Identifier: MIT
#include "entry/decimal_conversion.h"

#include <cmath>
#include <cstdint>
#include <limits>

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

namespace {

constexpr int kFloatBits = std::numeric_limits<float>::digits;  // 24
// The smallest subnormal is 2^-149; the largest finite value is below 2^128.
constexpr int kLowestExponent = std::numeric_limits<float>::min_exponent - kFloatBits;
constexpr int kHighestExponent = std::numeric_limits<float>::max_exponent - kFloatBits;

struct Quotient {
  std::uint32_t q = 0;
  BigNatural rest;
};

// floor(a / b) for a quotient below 2^26, by shifting and subtracting.
Quotient divideSmall(BigNatural a, const BigNatural& b) {
  Quotient out;
  for (int bit = kFloatBits + 1; bit >= 0; --bit) {
    BigNatural shifted = b;
    shifted.shiftLeft(bit);
    if (compare(a, shifted) >= 0) {
      a.subtract(shifted);
      out.q |= std::uint32_t{1} << bit;
    }
  }
  out.rest = a;
  return out;
}

// numerator / denominator * 2^-exponent, as a quotient and its remainder.
Quotient scaledQuotient(const BigNatural& numerator, const BigNatural& denominator, int exponent) {
  BigNatural a = numerator;
  BigNatural b = denominator;
  if (exponent < 0) a.shiftLeft(-exponent);
  if (exponent > 0) b.shiftLeft(exponent);
  Quotient out = divideSmall(a, b);
  // Round to nearest, ties to even: compare twice the remainder with b.
  out.rest.shiftLeft(1);
  const int half = compare(out.rest, b);
  if (half > 0 || (half == 0 && (out.q & 1) != 0)) ++out.q;
  return out;
}

}  // namespace

float nearestFloat(std::string_view decimal) {
  BigNatural numerator;
  int fractionDigits = 0;
  bool afterPoint = false;
  for (char c : decimal) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    numerator.multiplyBy(10);
    numerator.add(static_cast<std::uint32_t>(c - '0'));
    if (afterPoint) ++fractionDigits;
  }
  if (numerator.isZero()) return 0.0f;
  const BigNatural denominator = power(10, fractionDigits);

  // An exponent that leaves a quotient of 24 or 25 bits, then one more if 25.
  int exponent = numerator.bitLength() - denominator.bitLength() - kFloatBits;
  const auto fits = [](const Quotient& r) { return r.q < (std::uint32_t{1} << kFloatBits); };
  Quotient rounded;
  for (;;) {
    exponent = std::max(exponent, kLowestExponent);  // subnormals keep fewer bits
    rounded = scaledQuotient(numerator, denominator, exponent);
    if (fits(rounded)) break;
    ++exponent;
  }
  if (exponent > kHighestExponent) return std::numeric_limits<float>::infinity();
  return std::ldexp(static_cast<float>(rounded.q), exponent);
}

}  // namespace magcircuit
