// SPDX-License-Identifier: MIT
#pragma once
// How the program's own ends reach the run log: a restart leaves the
// calculation on the screen, the end of the program closes the log.
#include "core/program.h"

namespace magcircuit {

// A restart request was honoured: a calculation that had not ended is
// abandoned as the screen last showed it, and none is on the screen now.
void abandonCalculation(Program& p);

// The program ends: a calculation still running ends as `how` (Interrupted,
// ArithmeticFault) with its tables as the screen shows them, and the log is
// closed. Only the first call counts, so call it before the screen is
// cleared or changed.
void closeRunLog(Program& p, CalculationState how);

}  // namespace magcircuit
