// SPDX-License-Identifier: MIT
#include "app/work_end.h"

#include "circuit/work_log.h"

namespace magcircuit {

void abandonCalculation(Program& p) {
  CalculationLog* calculation = p.log.current();
  if (calculation == nullptr) return;
  // A calculation that has already ended keeps its state and tables, but still leaves the screen
  // below.
  if (calculation->state == CalculationState::Running) {
    logTablesAsShown(p);
    calculation->state = CalculationState::Abandoned;
  }
  p.log.onScreen = false;
  p.log.notify();
}

void closeRunLog(Program& p, CalculationState how) {
  if (p.log.closed) return;
  CalculationLog* calculation = p.log.current();
  // runProgram passes Interrupted even after a normal finish; this test keeps that from
  // overwriting the state of an ended calculation.
  if (calculation != nullptr && calculation->state == CalculationState::Running) {
    logTablesAsShown(p);
    calculation->state = how;
  }
  p.log.closed = true;
  p.log.notify();
}

}  // namespace magcircuit
