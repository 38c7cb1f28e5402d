// SPDX-License-Identifier: MIT
#include "circuit/end_calculation.h"

#include "circuit/cell_texts.h"
#include "circuit/field_io.h"
#include "circuit/status_line.h"
#include "circuit/table_lines.h"
#include "circuit/work_log.h"
#include "screen/cp866.h"

namespace magcircuit {

// Ends the calculation on divergence, on the last table row, or on Space. Each path shows its
// message before logging, because the log copies it off the screen. Divergence is tested first and
// so wins in row 8.
bool rowEndsCalculation(Program& p) {
  if (p.calc.DivergenceCount >= kDivergenceLimit) {
    ShowDivergence(p);
    logCalculationEnded(p, CalculationState::Diverged);
    return true;
  }
  if (p.state.IterationNo >= kLastTableRow) {
    ShowTooManyIterations(p);
    logCalculationEnded(p, CalculationState::RowLimit);
    return true;
  }
  ++p.state.IterationNo;
  return false;
}

void EndCalculation(Program& p) {
  ProgramState& s = p.state;
  const CalcState& c = p.calc;
  Console& con = p.con;
  showCalculationEnded(p);
  con.CONCOLOR(15, 1);
  writeAt(con, s.FieldRow, 1, cp(EmptyRowLine));
  // Back to the last completed row.
  --s.FieldRow;
  --s.IterationNo;
  // Table rows lie two screen rows apart: ending in row 4 moves FieldRow from 15 to 13 and
  // IterationNo to 3.
  --s.FieldRow;
  con.CONCOLOR(0, 7);
  writeAt(con, s.FieldRow, 1, cp(EmptyRowLine));
  writeAt(con, s.FieldRow - 1, 1, cp(SeparatorLine));
  writeAt(con, s.FieldRow + 1, 1, cp(SeparatorLine));
  for (int j = 1; j <= 3; ++j) {
    writeAt(con, s.FieldRow, kRowNumberCol, rowNumberText(s.IterationNo));
    // The voltages the last step computed, the ones the unfinished row showed.
    writeAt(con, s.FieldRow, voltageCol(j), resultVoltageText(c.NewBranchVoltage[j]));
    writeAt(con, s.FieldRow, fluxCol(j), resultFluxText(c.Flux[j]));
    // PrevBranchError is filled even when Space comes in row 2, where only the seed step has run
    // and BranchError is not yet stored.
    writeAt(con, s.FieldRow, errorCol(j), errorText(c.PrevBranchError[j]));
  }
  logCalculationEnded(p, CalculationState::EndedBySpace);
}

}  // namespace magcircuit
