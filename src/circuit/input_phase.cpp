// SPDX-License-Identifier: MIT
// The input phase: IW and Rm0/100000 of the three branches.
#include "circuit/arithmetic.h"
#include "circuit/field_io.h"
#include "circuit/iteration_step.h"
#include "circuit/phases.h"
#include "circuit/status_line.h"
#include "circuit/table_lines.h"
#include "circuit/work_log.h"
#include "screen/cp866.h"

namespace magcircuit {
namespace {

// Drawing the table again also blanks every value typed into it.
void drawInputTable(Program& p) {
  p.state.FieldRow = kInputTableTop;
  p.state.FieldCol = 1;
  ShowInputTitle(p);
  int row = kInputTableTop;
  for (std::string_view text : kInputTableRows) {
    p.con.CONMOVE(row++, 1);
    p.con.CONWRITE(cp(text));
  }
}

// IW of branch i in columns 16..22, Rm0/100000 in the six columns after it.
void enterBranch(Program& p, int i) {
  CalcState& c = p.calc;
  p.state.FieldRow = kInputEntryRow;
  p.state.FieldCol = 15 * i + 2;
  c.Mmf[i] = enterValue(p);
  p.state.FieldCol += 8;
  const float typedGap = enterValue(p);
  p.log.typedGap[i] = typedGap;
  c.GapResistance[i] = gapFromTyped(typedGap);
  c.InputSum = stored((static_cast<double>(c.Mmf[i]) + c.InputSum) + c.GapResistance[i]);
}

}  // namespace

void runInputPhase(Program& p) {
  // Six values adding up to exactly 0 mean that nothing was entered.
  do {
    drawInputTable(p);
    p.calc.InputSum = 0;
    for (int i = 1; i <= 3; ++i) enterBranch(p, i);
  } while (p.calc.InputSum == 0);
  logInputComplete(p);
}

}  // namespace magcircuit
