// SPDX-License-Identifier: MIT
#pragma once
// The unique part of a temporary file's name, shared by each platform's
// way of creating one.
#include <string>

namespace magcircuit {

// How many names are tried before creating a temporary gives up.
inline constexpr int kTemporaryTries = 100;

// Six letters or digits, different in every call and every process.
std::string uniqueLetters();

}  // namespace magcircuit
