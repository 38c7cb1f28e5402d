// SPDX-License-Identifier: MIT
#pragma once
// A moment as the local calendar and clock name it (each platform's own
// thread-safe call).
#include <ctime>

namespace magcircuit {

std::tm localTimeOf(std::time_t moment);

}  // namespace magcircuit
