// SPDX-License-Identifier: MIT
#pragma once
// How the report files write a single-precision number.
#include <string>

namespace magcircuit {

// The shortest decimal text without an exponent that reads back as this
// float ("0.164", "100000").
std::string shortestText(float value);

}  // namespace magcircuit
