// SPDX-License-Identifier: MIT
#pragma once
// What a terminal smaller than the screen shows in its place.
#include <string>
#include <vector>

namespace magcircuit {

// The message for a terminal of `cols` x `rows` cells, in code page 866:
// one paragraph per language, each wrapped to the terminal's width where shown.
std::vector<std::string> tooSmallMessage(int cols, int rows);

}  // namespace magcircuit
