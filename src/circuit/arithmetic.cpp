// SPDX-License-Identifier: MIT
#include "circuit/arithmetic.h"

#include <cmath>

#include "core/unwind.h"

namespace magcircuit {
namespace {

// Halfway between the largest float and 2^128: a double at or above it rounds
// to infinity. Tested before the conversion, which would be undefined for a
// value out of the float range.
constexpr double kFloatOverflow = 0x1.ffffffp127;

}  // namespace

float stored(double value) {
  if (!(std::fabs(value) < kFloatOverflow)) throw ArithmeticFault{};
  return static_cast<float>(value);
}

double quotient(double numerator, double denominator) {
  if (denominator == 0) throw ArithmeticFault{};
  return numerator / denominator;
}

}  // namespace magcircuit
