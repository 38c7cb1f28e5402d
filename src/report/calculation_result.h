// SPDX-License-Identifier: MIT
#pragma once
// What a finished calculation found, stated as a lab report states it: the
// row the result comes from, how the calculation ended, the node voltage,
// each branch's magnetic voltage and flux with their units, and how well the
// fluxes of the last complete row satisfy the node equation.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_log.h"

namespace magcircuit {

struct CalculationResult {
  // The table row the values are taken from: the highlighted result row
  // after Space, else the last complete row as the table shows it.
  int row = 0;
  bool highlighted = false;
  CalculationState end = CalculationState::Running;
  float nodeVoltage = 0;              // A: the node voltage the row's voltages follow from
  std::array<float, 4> voltage{};     // Um of branches 1..3, A
  std::array<float, 4> fluxWebers{};  // Wb
  std::array<float, 4> fluxTyped{};   // Wb x 1000 (mWb), as the student typed it
  int lastRow = 0;                    // the last complete row
  // Node equation over the fluxes of the last complete row: their sum, Wb,
  // and that sum as a percentage of the largest |flux| (none when all are 0).
  double residual = 0;
  std::optional<double> residualPercent;
};

// A calculation ended by Space, divergence or the row limit; none for one
// that did not end so.
std::optional<CalculationResult> calculationResult(const CalculationLog& calculation);

// How a calculation ended, as the table of values names it ("пробел",
// "процесс расходится", "слишком много итераций"); empty while it has not.
std::string_view endText(CalculationState state);

// The result as lines of plain UTF-8 text, one statement a line.
std::vector<std::string> resultStatements(const CalculationResult& result);

}  // namespace magcircuit
