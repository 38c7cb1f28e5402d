// SPDX-License-Identifier: MIT
#pragma once
// The calculation's arithmetic: every value is stored in single precision,
// while a formula works in double and is rounded once, when it is stored.
// A division by zero or a result too large for single precision is an
// arithmetic fault, which ends the program.

namespace magcircuit {

// A formula's result rounded to single precision; throws ArithmeticFault when
// it does not fit (the rounding would give an infinity) or is not a number.
float stored(double value);

// numerator / denominator; throws ArithmeticFault when the divisor is zero,
// 0/0 included, rather than letting an infinity or NaN into the tables.
double quotient(double numerator, double denominator);

}  // namespace magcircuit
