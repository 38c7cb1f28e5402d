// SPDX-License-Identifier: MIT
#pragma once
#include <limits.h>

#include <cstddef>
#include <string_view>

namespace magcircuit {

inline constexpr std::size_t kLongestPath = PATH_MAX;
inline constexpr std::string_view kPathSeparators = "/";

}  // namespace magcircuit
