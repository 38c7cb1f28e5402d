// SPDX-License-Identifier: MIT
// The approximation phase: the iteration table and its row 1, a typed
// voltage and flux for each branch.
#include "circuit/field_io.h"
#include "circuit/flux_rejection.h"
#include "circuit/iteration_step.h"
#include "circuit/phases.h"
#include "circuit/status_line.h"
#include "circuit/table_lines.h"
#include "circuit/work_log.h"
#include "screen/cp866.h"
#include "texts/help.h"

namespace magcircuit {
namespace {

// Covers the input table completely; columns 78 to 80 of the head and the
// bottom stay as they were.
void drawIterationTable(Console& con) {
  con.CONCOLOR(15, 1);
  int row = kIterationTableTop;
  for (std::string_view text : kIterationTableHead) writeAt(con, row++, 1, cp(text));
  for (int n = 1; n <= kTableRows; ++n) {
    writeAt(con, tableScreenRow(n), 1, cp(EmptyRowLine));
    if (n < kTableRows) writeAt(con, tableScreenRow(n) + 1, 1, cp(SeparatorLine));
  }
  writeAt(con, kIterationTableBottomRow, 1, cp(kIterationTableBottom));
}

enum class FluxResult { Accepted, WrongSign };

// The flux cell of branch i; a zero flux is asked for again here, a sign
// error goes back to the voltage.
FluxResult enterRowOneFlux(Program& p, int i) {
  CalcState& c = p.calc;
  for (;;) {
    c.Flux[i] = enterValue(p);
    ShowApproxTitle(p);
    if (c.Flux[i] == 0) {
      rejectZeroFlux(p, i);
      continue;
    }
    c.Flux[i] = fluxFromTyped(c.Flux[i]);
    if (checkFlux(c, i) == FluxCheck::WrongSign) {
      rejectWrongSign(p, i, Reentry::VoltageAndFlux);
      return FluxResult::WrongSign;
    }
    return FluxResult::Accepted;
  }
}

void enterRowOneBranch(Program& p, int i) {
  p.state.FieldRow = tableScreenRow(1);
  do {
    p.state.FieldCol = voltageCol(i);
    p.calc.BranchVoltage[i] = enterValue(p);
    // Also takes away the alert of a rejected pair.
    ShowApproxTitle(p);
    p.state.FieldCol += 8;
  } while (enterRowOneFlux(p, i) == FluxResult::WrongSign);
  // The accepted flux is the value the last entry delivered.
  logBranchTaken(p, i, p.calc.BranchVoltage[i], p.state.EnteredValue);
  writeAt(p.con, tableScreenRow(1), noErrorCol(i), "-");
  accumulateBranch(p.calc, i);
}

}  // namespace

void runApproximationPhase(Program& p) {
  p.state.FieldRow = kIterationTableTop;
  p.state.FieldCol = 1;
  p.con.CONMOVE(p.state.FieldRow, p.state.FieldCol);
  drawIterationTable(p.con);
  ShowApproxTitle(p);
  TRAPSET(p.traps, TrapKey::F1, [&p] { HELPSCREEN2(p); });
  p.calc.SumMmfConductance = 0;
  p.calc.SumConductance = 0;
  writeAt(p.con, tableScreenRow(1), kRowNumberCol, "1");
  for (int i = 1; i <= 3; ++i) enterRowOneBranch(p, i);
  logRowComplete(p, 1);
}

}  // namespace magcircuit
