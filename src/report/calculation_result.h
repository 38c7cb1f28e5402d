// SPDX-License-Identifier: MIT
#pragma once
// What a finished calculation found, stated as a lab report states it: the
// last complete table row with its own fluxes, the voltages and the node
// voltage its step computed, how the calculation ended and whether the 5 %
// criterion holds, how well the row's fluxes satisfy the node equation, and
// what was typed into a row the student left unfinished. Only an end by
// Space is a result; a calculation that diverged or ran out of rows has
// last values.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_log.h"

namespace magcircuit {

// The bound of the criterion the student is told to end by: every error
// of a row below it.
inline constexpr float kCriterionPercent = 5;

struct CalculationResult {
  CalculationState end = CalculationState::Running;
  // The last complete table row: the one the screen highlights after
  // Space, the last one shown after the other ends.
  int row = 0;
  std::array<float, 4> rowVoltage{};  // Um of branches 1..3 as the row showed it, A
  std::array<float, 4> fluxTyped{};   // the row's fluxes x 1000 as typed (mWb)
  std::array<float, 4> error{};       // the row's errors, percent
  // What the row's step computed: the node voltage and each branch's new
  // voltage, against which the row's errors are measured.
  float nodeVoltage = 0;
  std::array<float, 4> voltage{};
  float largestError = 0;  // percent, of |error|
  // Node equation over the row's fluxes as typed: their sum, Wb, and that
  // sum as a percentage of the largest |flux| (none when all are 0).
  double residual = 0;
  std::optional<double> residualPercent;
  // After Space: the fluxes typed into the next row before it was complete.
  std::vector<TypedFlux> unfinished;

  bool isResult() const { return end == CalculationState::EndedBySpace; }
  bool criterionMet() const { return largestError < kCriterionPercent; }
};

// A calculation ended by Space, divergence or the row limit; none for one
// that did not end so.
std::optional<CalculationResult> calculationResult(const CalculationLog& calculation);

// How a calculation ended, as the table of values names it ("пробел",
// "процесс расходится", "слишком много итераций"); empty while it has not.
std::string_view endText(CalculationState state);

// The result as lines of plain UTF-8 text, one statement a line, each
// within 80 columns. Voltages as the table's formats show them, fluxes as
// typed, percentages and the residual to three significant digits; never
// an exponent.
std::vector<std::string> resultStatements(const CalculationResult& result);

// A voltage with its unit as the result row (and the last step) shows it
// ("87.673 А"), a row's own voltage as that row showed it ("87.67 А"), and
// a flux as typed ("0.887 мВб").
std::string stepVoltageText(float voltage);
std::string rowVoltageText(float voltage);
std::string typedFluxText(float typed);

// A percentage or a small quantity to three significant digits in fixed
// notation ("603", "4.70", "0.0150"); a whole number from 100 on.
std::string threeDigitsText(double value);

}  // namespace magcircuit
