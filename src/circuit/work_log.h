// SPDX-License-Identifier: MIT
#pragma once
// What the phases tell the run log as the student's work grows: the input
// table when it is complete, each branch taken in a row, each completed row,
// the end of the calculation. Each keeps the tables as the screen shows
// them at that moment.
#include "core/program.h"

namespace magcircuit {

// The six values are in and do not all add up to 0: a calculation begins.
void logInputComplete(Program& p);
// Branch i of the row being filled has its flux: the voltage the row shows
// and the flux as typed (x 1000).
void logBranchTaken(Program& p, int i, float voltage, float typedFlux);
// A check refused the flux typed for branch i of the row being filled.
void logFluxRefused(Program& p, int i, float voltage, float typedFlux);
// All three branches of table row n are in; from row 2 on the errors of its
// step are in BranchError.
void logRowComplete(Program& p, int n);
// The calculation has ended; its message is on the status line. After the
// student's end the result row holds the values the screen highlights.
void logCalculationEnded(Program& p, CalculationState how);
// The current calculation's tables as the screen shows them now, under any
// window that lies over them.
void logTablesAsShown(Program& p);

}  // namespace magcircuit
