// SPDX-License-Identifier: MIT
#include "report/calculation_rebuild.h"

#include "circuit/iteration_step.h"
#include "core/calcstate.h"
#include "core/unwind.h"
#include "report/calculation_result.h"
#include "report/csv_layout.h"
#include "report/report_format.h"

namespace magcircuit {
namespace {

std::optional<float> numberIn(const CsvLine& line, std::size_t column) {
  if (column >= line.fields.size()) return std::nullopt;
  return csvNumber(line.fields[column]);
}

CalculationState stateOf(const std::string& state, const std::string& end) {
  for (CalculationState ended :
       {CalculationState::EndedBySpace, CalculationState::Diverged, CalculationState::RowLimit}) {
    if (!end.empty() && end == endText(ended)) return ended;
  }
  for (CalculationState other : {CalculationState::Abandoned, CalculationState::Interrupted,
                                 CalculationState::ArithmeticFault}) {
    if (state == stateText(other)) return other;
  }
  return CalculationState::Running;
}

// One line's values as the table gives them; false when one is no number.
bool readValues(const CsvLine& line, TableRowValues& row) {
  for (int i = 1; i <= 3; ++i) {
    BranchRowValues& branch = row.branches[static_cast<std::size_t>(i)];
    const std::optional<float> voltage = numberIn(line, csv::voltageColumn(i));
    const std::optional<float> flux = numberIn(line, csv::fluxColumn(i));
    if (!voltage || !flux) return false;
    branch.voltage = *voltage;
    branch.flux = *flux;
    branch.fluxWebers = fluxFromTyped(*flux);
    branch.error = numberIn(line, csv::errorColumn(i)).value_or(0);
  }
  return true;
}

// The step after a complete row, as the program takes it: the row's voltages
// and fluxes give the node voltage and each branch's new voltage.
void stepAfter(CalcState& c, TableRowValues& row) {
  c.SumMmfConductance = 0;
  c.SumConductance = 0;
  for (int i = 1; i <= 3; ++i) {
    const BranchRowValues& branch = row.branches[static_cast<std::size_t>(i)];
    c.BranchVoltage[i] = branch.voltage;
    c.Flux[i] = branch.fluxWebers;
    if (c.Flux[i] != 0) checkFlux(c, i);
    accumulateBranch(c, i);
  }
  storeNodeVoltage(c);
  for (int i = 1; i <= 3; ++i) {
    stepBranch(c, i);
    row.branches[static_cast<std::size_t>(i)].nextVoltage = c.NewBranchVoltage[i];
  }
  if (row.number > 1) row.nodeVoltage = c.NodeVoltage;
}

// The fluxes typed into the row left unfinished, branch by branch, the
// refused ones marked in their error cells.
std::vector<TypedFlux> typedInto(const CsvLine& line) {
  std::vector<TypedFlux> typed;
  for (int i = 1; i <= 3; ++i) {
    const std::optional<float> voltage = numberIn(line, csv::voltageColumn(i));
    const std::optional<float> flux = numberIn(line, csv::fluxColumn(i));
    if (!voltage || !flux) continue;
    typed.push_back({i, *voltage, *flux, line.fields[csv::errorColumn(i)] == kRefusedMark});
  }
  return typed;
}

}  // namespace

std::vector<std::vector<CsvLine>> calculationsOf(const std::vector<CsvLine>& lines) {
  std::vector<std::vector<CsvLine>> calculations;
  for (const CsvLine& line : lines) {
    const std::string& number = fieldOf(line, csv::kCalculationColumn);
    if (calculations.empty() ||
        fieldOf(calculations.back().front(), csv::kCalculationColumn) != number) {
      calculations.emplace_back();
    }
    calculations.back().push_back(line);
  }
  return calculations;
}

std::optional<CalculationLog> rebuiltCalculation(const std::vector<CsvLine>& lines) {
  if (lines.empty()) return std::nullopt;
  for (const CsvLine& line : lines) {
    if (line.fields.size() <= csv::kEndColumn) return std::nullopt;
  }
  CalculationLog calculation;
  CalcState c{};
  for (int i = 1; i <= 3; ++i) {
    const std::optional<float> mmf = numberIn(lines[0], csv::mmfColumn(i));
    const std::optional<float> gap = numberIn(lines[0], csv::gapColumn(i));
    if (!mmf || !gap) return std::nullopt;
    calculation.mmf[static_cast<std::size_t>(i)] = c.Mmf[i] = *mmf;
    calculation.gap[static_cast<std::size_t>(i)] = *gap;
    c.GapResistance[i] = gapFromTyped(*gap);
  }
  calculation.state =
      stateOf(lines.back().fields[csv::kStateColumn], lines.back().fields[csv::kEndColumn]);
  try {
    for (const CsvLine& line : lines) {
      const std::string& name = line.fields[csv::kRowColumn];
      if (name == kLastValuesRowName) continue;
      if (name.ends_with(kUnfinishedRowSuffix)) {
        calculation.unfinishedRow = typedInto(line);
        continue;
      }
      TableRowValues row;
      if (!readValues(line, row)) return std::nullopt;
      if (name == kResultRowName) {
        if (calculation.rows.empty()) return std::nullopt;
        // The fluxes as they stood, the voltages of the last row's step.
        row.number = calculation.rows.back().number;
        row.nodeVoltage = c.NodeVoltage;
        for (int i = 1; i <= 3; ++i) {
          row.branches[static_cast<std::size_t>(i)].nextVoltage = c.NewBranchVoltage[i];
        }
        calculation.resultRow = row;
        continue;
      }
      row.number = static_cast<int>(calculation.rows.size()) + 1;
      stepAfter(c, row);
      calculation.rows.push_back(row);
    }
  } catch (const ArithmeticFault&) {
    return std::nullopt;
  }
  return calculation;
}

}  // namespace magcircuit
