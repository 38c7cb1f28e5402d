// SPDX-License-Identifier: MIT
#pragma once
#include "core/program.h"

namespace magcircuit {

// Runs the program from start-up to the exit screen. Returns when the exit
// screen has been drawn; an arithmetic fault leaves as ArithmeticFault.
void runProgram(Program& p);

// The restart point's set-up: traps armed, screen cleared, title bar drawn.
void restartPoint(Program& p);

}  // namespace magcircuit
