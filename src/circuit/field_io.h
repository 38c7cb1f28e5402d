// SPDX-License-Identifier: MIT
#pragma once
// What the phases do with the cells of their tables: write a text at a cell,
// blank a few places, read a typed value.
#include <string_view>

#include "core/program.h"

namespace magcircuit {

// Writes code page 866 text at (row, col) in the current colours.
void writeAt(Console& con, int row, int col, std::string_view text);
// Writes count blanks at (row, col): the places of a rejected entry.
void blankCells(Console& con, int row, int col, int count);

// An entry at (FieldRow, FieldCol) while IterationNo is 2, where Space is
// ignored and the field ends only with a value (or a restart, which leaves
// by RestartUnwind).
float enterValue(Program& p);

}  // namespace magcircuit
