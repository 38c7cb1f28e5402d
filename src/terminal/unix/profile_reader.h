// SPDX-License-Identifier: MIT
#pragma once
// The one place that reads the environment for the terminal backend.
#include "terminal/unix/terminal_profile.h"

namespace magcircuit {

// The profile of this process: its environment and its current locale
// (set the locale first).
TerminalProfile readTerminalProfile();

}  // namespace magcircuit
