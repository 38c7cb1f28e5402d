// SPDX-License-Identifier: MIT
#pragma once
// How the terminal backend tells the program to stop.

namespace magcircuit {

// The terminal went away or a signal asked the program to stop.
struct TerminalEnd {
  int signal = 0;  // 0 when the terminal closed
};

}  // namespace magcircuit
