// SPDX-License-Identifier: MIT
#pragma once
// The three phases of the calculation. Each leaves by RestartUnwind when a
// restart request is honoured.
#include "core/program.h"

namespace magcircuit {

void runInputPhase(Program& p);
void runApproximationPhase(Program& p);
// Rows 2 to 8 and the end of the calculation; returns with the status line
// showing how it ended, ready for the final prompt.
void runIterationPhase(Program& p);

}  // namespace magcircuit
