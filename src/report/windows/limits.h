// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string_view>

namespace magcircuit {

// 32767 UTF-16 units in the long form, each at most three bytes of UTF-8.
inline constexpr std::size_t kLongestPath = 32768 * 3;
inline constexpr std::string_view kPathSeparators = "\\/";

}  // namespace magcircuit
