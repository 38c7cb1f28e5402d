// SPDX-License-Identifier: MIT
#include "circuit/flux_rejection.h"

#include "circuit/field_io.h"
#include "circuit/status_line.h"
#include "circuit/table_lines.h"

namespace magcircuit {
namespace {

// The first four places of the flux cell; a fifth typed character stays
// until the new text covers it.
constexpr int kFluxBlanks = 4;
constexpr int kVoltageBlanks = 5;

}  // namespace

void rejectZeroFlux(Program& p, int i) {
  ShowZeroFluxError(p);
  p.con.CONBEEP();
  blankCells(p.con, p.state.FieldRow, fluxCol(i), kFluxBlanks);
}

void rejectWrongSign(Program& p, int i, Reentry reentry) {
  ShowSignError(p);
  p.con.CONBEEP();
  if (reentry == Reentry::VoltageAndFlux) {
    blankCells(p.con, p.state.FieldRow, voltageCol(i), kVoltageBlanks);
  }
  blankCells(p.con, p.state.FieldRow, fluxCol(i), kFluxBlanks);
}

}  // namespace magcircuit
