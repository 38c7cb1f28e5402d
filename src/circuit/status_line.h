// SPDX-License-Identifier: MIT
#pragma once
// The status line on row 25: the phase titles and the alerts of the
// calculation. Each routine writes its 79-character text from column 1 and
// leaves the colours and the output position as its phase expects.
#include "core/program.h"

namespace magcircuit {

// Titles in black on brown; afterwards bright white on blue.
void ShowInputTitle(Program& p);      // then at (FieldRow, FieldCol)
void ShowApproxTitle(Program& p);     // output position stays behind the text
void ShowIterationTitle(Program& p);  // then at (FieldRow, FieldCol)

// Alerts in yellow on red whose caller beeps; afterwards bright white on blue.
void ShowZeroFluxError(Program& p);
// The row-1 text about the signs of Ф or Um(i) when FieldRow is 9, the text
// about the sign of Ф below it.
void ShowSignError(Program& p);

// The ends of the calculation; their colours stay for the final prompt.
void ShowDivergence(Program& p);         // beeps first; yellow on red
void ShowTooManyIterations(Program& p);  // yellow on red
void showCalculationEnded(Program& p);   // blinking dark grey on green

}  // namespace magcircuit
