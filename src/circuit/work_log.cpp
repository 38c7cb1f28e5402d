// SPDX-License-Identifier: MIT
#include "circuit/work_log.h"

#include <string>
#include <string_view>

#include "circuit/table_lines.h"
#include "screen/cp866.h"
#include "screen/window_stack.h"

namespace magcircuit {
namespace {

constexpr int kStatusRow = 25;
// The entry field's marker, code page 866 "▄": the cell being typed into,
// no part of the work.
constexpr char kEntryMarker = static_cast<char>(0xDC);

std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int col = 1; col <= kCols; ++col) text += static_cast<char>(screen.at(row, col).ch);
  return text;
}

// A screen row as a line: the marker blanked, trailing blanks cut.
std::string lineOf(const Screen& screen, int row) {
  std::string text = rowText(screen, row);
  for (char& ch : text) {
    if (ch == kEntryMarker) ch = ' ';
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The last table row with anything in it; 0 when the table is not drawn.
int lastShownRow(const Screen& screen) {
  const std::string head = cp(kIterationTableHead[0]);
  if (rowText(screen, kIterationTableTop).compare(0, head.size(), head) != 0) return 0;
  const std::string empty = cp(EmptyRowLine);
  int last = 0;
  for (int n = 1; n <= kTableRows; ++n) {
    if (rowText(screen, tableScreenRow(n)) != empty) last = n;
  }
  return last;
}

// The head, every row reached so far, the bottom border.
std::vector<std::string> iterationTableLines(const Screen& screen) {
  std::vector<std::string> lines;
  const int last = lastShownRow(screen);
  if (last == 0) return lines;
  for (int row = kIterationTableTop; row <= tableScreenRow(last); ++row) {
    lines.push_back(lineOf(screen, row));
  }
  lines.push_back(lineOf(screen, kIterationTableBottomRow));
  return lines;
}

// The last flux typed into branch i of the row being filled replaces the
// one typed before it.
void noteTyped(RunLog& log, const TypedFlux& typed) {
  std::erase_if(log.typedInRow, [&](const TypedFlux& t) { return t.branch == typed.branch; });
  log.typedInRow.push_back(typed);
}

Screen shownScreen(const Program& p) {
  return screenBeneathWindows(p.con.screen(), p.windows);
}

}  // namespace

void logInputComplete(Program& p) {
  RunLog& log = p.log;
  CalculationLog calculation;
  calculation.started = log.clock();
  for (int i = 1; i <= 3; ++i) {
    calculation.mmf[i] = p.calc.Mmf[i];
    calculation.gap[i] = log.typedGap[i];
  }
  const Screen screen = shownScreen(p);
  for (int row = kInputTableTop; row < kInputTableTop + static_cast<int>(kInputTableRows.size());
       ++row) {
    calculation.inputLines.push_back(lineOf(screen, row));
  }
  log.calculations.push_back(std::move(calculation));
  log.onScreen = true;
  log.pendingRow = TableRowValues{};
  log.typedInRow.clear();
  log.notify();
}

void logBranchTaken(Program& p, int i, float voltage, float typedFlux) {
  BranchRowValues& branch = p.log.pendingRow.branches[static_cast<std::size_t>(i)];
  branch.voltage = voltage;
  branch.flux = typedFlux;
  branch.fluxWebers = p.calc.Flux[i];
  noteTyped(p.log, TypedFlux{i, voltage, typedFlux, false});
}

void logFluxRefused(Program& p, int i, float voltage, float typedFlux) {
  noteTyped(p.log, TypedFlux{i, voltage, typedFlux, true});
}

void logRowComplete(Program& p, int n) {
  CalculationLog* calculation = p.log.current();
  if (calculation == nullptr) return;
  TableRowValues row = p.log.pendingRow;
  row.number = n;
  if (n > 1) {
    row.nodeVoltage = p.calc.NodeVoltage;
    for (int i = 1; i <= 3; ++i) {
      BranchRowValues& branch = row.branches[static_cast<std::size_t>(i)];
      branch.error = p.calc.BranchError[i];
      branch.nextVoltage = p.calc.NewBranchVoltage[i];
    }
  }
  calculation->rows.push_back(row);
  p.log.pendingRow = TableRowValues{};
  p.log.typedInRow.clear();
  logTablesAsShown(p);
  p.log.notify();
}

void logCalculationEnded(Program& p, CalculationState how) {
  CalculationLog* calculation = p.log.current();
  if (calculation == nullptr) return;
  calculation->state = how;
  if (how == CalculationState::EndedBySpace) {
    const CalcState& c = p.calc;
    TableRowValues result;
    result.number = p.state.IterationNo;
    result.nodeVoltage = c.NodeVoltage;
    for (int j = 1; j <= 3; ++j) {
      BranchRowValues& branch = result.branches[static_cast<std::size_t>(j)];
      branch.voltage = c.NewBranchVoltage[j];
      branch.flux = static_cast<float>(1000.0 * c.Flux[j]);
      branch.fluxWebers = c.Flux[j];
      branch.nextVoltage = c.NewBranchVoltage[j];
      branch.error = c.PrevBranchError[j];
    }
    calculation->resultRow = result;
    calculation->unfinishedRow = p.log.typedInRow;
  }
  calculation->endLine = lineOf(shownScreen(p), kStatusRow);
  logTablesAsShown(p);
  p.log.notify();
}

void logTablesAsShown(Program& p) {
  CalculationLog* calculation = p.log.current();
  if (calculation == nullptr) return;
  calculation->tableLines = iterationTableLines(shownScreen(p));
}

}  // namespace magcircuit
