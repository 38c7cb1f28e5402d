// SPDX-License-Identifier: MIT
#pragma once
// Exact conversions between binary floating point and decimal text: they
// give the correctly rounded answers that std::to_chars and std::from_chars
// give where the library has them (Emscripten's and mingw-w64's do not all).
#include <string>
#include <string_view>

namespace magcircuit {

// A positive finite value as d1.d2d3... x 10^exponent: exactly `significant`
// digits, the first one nonzero, from the exact binary value rounded once,
// ties to even.
struct ScientificDigits {
  std::string digits;
  int exponent = 0;
};
ScientificDigits scientificDigits(double magnitude, int significant);

// Adds 1 to the last of a string of decimal digits, carrying through nines;
// false when the carry ran out of the first digit (all are "0" then).
bool incrementDigits(std::string& digits);

// The single-precision value nearest to a decimal text of digits with at
// most one "." among them (no sign), ties to even; infinity beyond the
// largest finite value. The text holds at least one digit.
float nearestFloat(std::string_view decimal);

}  // namespace magcircuit
