// SPDX-License-Identifier: MIT
#include "circuit/field_io.h"

#include <string>

#include "entry/entry_field.h"

namespace magcircuit {

// Positions the output before each write, so cell texts and blanks share one path; a typed value
// is picked up from EnteredValue after GETNUMBER returns.
void writeAt(Console& con, int row, int col, std::string_view text) {
  con.CONMOVE(row, col);
  con.CONWRITE(text);
}

void blankCells(Console& con, int row, int col, int count) {
  writeAt(con, row, col, std::string(static_cast<std::size_t>(count), ' '));
}

float enterValue(Program& p) {
  (void)GETNUMBER(p);
  return p.state.EnteredValue;
}

}  // namespace magcircuit
