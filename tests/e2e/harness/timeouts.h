// SPDX-License-Identifier: MIT
#pragma once
// How long the harness waits. Every wait has a deadline and gives up instead
// of hanging; the defaults are generous because the program runs under
// sanitizers.
#include <algorithm>
#include <chrono>

namespace magcircuit::e2e {

using Ms = std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

inline constexpr Ms kDefaultTimeout{5000};
// Output quiet for this long means the program has drawn all it will draw.
inline constexpr Ms kDefaultQuiet{150};

inline Ms remainingUntil(Clock::time_point deadline) {
  return std::max(Ms(0), std::chrono::duration_cast<Ms>(deadline - Clock::now()));
}

}  // namespace magcircuit::e2e
