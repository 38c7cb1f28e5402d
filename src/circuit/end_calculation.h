// SPDX-License-Identifier: MIT
#pragma once
// The ends of the iteration phase.
#include "core/program.h"

namespace magcircuit {

inline constexpr int kDivergenceLimit = 9;
inline constexpr int kLastTableRow = 8;

// After the errors of a row are written: true when divergence or the last row
// ends the calculation (its alert is on the status line), false when
// IterationNo has moved on to the next row.
bool rowEndsCalculation(Program& p);

// Space in a flux cell: the unfinished row at FieldRow is cleared and the last
// completed row shown again, highlighted, with the values as they stand. The
// colours are left black on light grey for the final prompt.
void EndCalculation(Program& p);

}  // namespace magcircuit
