// SPDX-License-Identifier: MIT
// The iteration phase: the seed step after row 1, then rows 2 to 8, each a
// computed voltage and a typed flux per branch and the errors of the step.
#include "circuit/cell_texts.h"
#include "circuit/end_calculation.h"
#include "circuit/field_io.h"
#include "circuit/flux_rejection.h"
#include "circuit/iteration_step.h"
#include "circuit/phases.h"
#include "circuit/status_line.h"
#include "circuit/table_lines.h"
#include "circuit/work_log.h"
#include "entry/entry_field.h"
#include "texts/help.h"

namespace magcircuit {
namespace {

// The step on row 1's values; nothing is shown, row 1 keeps its "-".
void seedStep(Program& p) {
  CalcState& c = p.calc;
  storeNodeVoltage(c);
  for (int i = 1; i <= 3; ++i) c.PrevBranchError[i] = stepBranch(c, i);
  TRAPSET(p.traps, TrapKey::F1, [&p] { HELPSCREEN3(p); });
  c.DivergenceCount = 0;
}

// The flux cell of branch i, asked for until it is taken; false when Space
// ended the calculation instead.
bool enterFlux(Program& p, int i) {
  CalcState& c = p.calc;
  for (;;) {
    if (GETNUMBER(p) == EntryOutcome::Finish) return false;
    c.Flux[i] = fluxFromTyped(p.state.EnteredValue);
    ShowIterationTitle(p);
    // A voltage of 0 has no secant resistance to check: the branch keeps the
    // one of the row before, whatever flux is typed.
    if (c.BranchVoltage[i] == 0) return true;
    switch (checkFlux(c, i)) {
      case FluxCheck::Taken:
        return true;
      case FluxCheck::Zero:
        rejectZeroFlux(p, i);
        break;
      case FluxCheck::WrongSign:
        rejectWrongSign(p, i, Reentry::Flux);
        break;
    }
    logFluxRefused(p, i, c.BranchVoltage[i], p.state.EnteredValue);
  }
}

// The errors of the row's step, written into its error cells.
void finishRow(Program& p) {
  CalcState& c = p.calc;
  storeNodeVoltage(c);
  for (int i = 1; i <= 3; ++i) {
    c.BranchError[i] = stepBranch(c, i);
    countDivergence(c, i);
    writeAt(p.con, p.state.FieldRow, errorCol(i), errorText(c.BranchError[i]));
  }
}

// Table row IterationNo; false when Space ended the calculation in it.
bool fillRow(Program& p) {
  CalcState& c = p.calc;
  ProgramState& s = p.state;
  c.SumMmfConductance = 0;
  c.SumConductance = 0;
  ShowIterationTitle(p);
  s.FieldRow = tableScreenRow(s.IterationNo);
  writeAt(p.con, s.FieldRow, kRowNumberCol, rowNumberText(s.IterationNo));
  for (int i = 1; i <= 3; ++i) {
    s.FieldCol = voltageCol(i);
    writeAt(p.con, s.FieldRow, s.FieldCol, shownVoltageText(c.BranchVoltage[i]));
    s.FieldCol += 8;
    if (!enterFlux(p, i)) return false;
    logBranchTaken(p, i, c.BranchVoltage[i], p.state.EnteredValue);
    accumulateBranch(c, i);
  }
  finishRow(p);
  logRowComplete(p, s.IterationNo);
  return true;
}

}  // namespace

void runIterationPhase(Program& p) {
  seedStep(p);
  for (;;) {
    if (!fillRow(p)) {
      EndCalculation(p);
      return;
    }
    if (rowEndsCalculation(p)) return;
  }
}

}  // namespace magcircuit
