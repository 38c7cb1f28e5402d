// SPDX-License-Identifier: MIT
#pragma once
// A calculation held against the variant it was meant to do: the inputs
// typed otherwise than the variant gives them, every reading off the
// characteristic, the true operating point, and whether the answer is right.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "circuit/operating_point.h"
#include "core/run_log.h"
#include "report/variant_file.h"

namespace magcircuit {

// The bound of a right answer: each final flux within this share of the
// largest true |flux|, the node voltage within it of the true one.
inline constexpr double kRightAnswerPercent = 5;
// The smallest tolerance of a reading, in percent of the branch's largest
// tabulated flux: a reading near zero flux is not held to a share of a
// flux that is itself near zero.
inline constexpr double kReadingFloorPercent = 0.5;

enum class Quantity { Mmf, Gap };

struct InputMismatch {
  int branch = 0;  // 1..3
  Quantity quantity = Quantity::Mmf;
  float typed = 0;     // IW, or Rm0 / 100000, as typed
  float expected = 0;  // the same as the variant gives it
};

struct OffCurveReading {
  int row = 0;                   // the table row, 1..8
  int branch = 0;                // 1..3
  float voltage = 0;             // Um as the row's cell showed it (typed in row 1), A
  float flux = 0;                // as typed, mWb
  double curveFlux = 0;          // the characteristic's at that Um, mWb
  double differencePercent = 0;  // (flux - curveFlux) / curveFlux: below 0 when read too small
};

struct AnswerCheck {
  bool right = false;
  double nodeDifferencePercent = 0;  // of the true |Uab|
  // Each final flux's difference, in percent of the largest true |flux|.
  std::array<double, 4> fluxDifferencePercent{};
};

struct VariantAssessment {
  std::vector<InputMismatch> inputs;
  std::vector<OffCurveReading> offCurve;
  OperatingPoint truth;
  // Only a calculation the student ended by Space gives an answer.
  std::optional<AnswerCheck> answer;
};

VariantAssessment assessCalculation(const Variant& variant, const CalculationLog& calculation);

// The assessment as lines of plain UTF-8 text, each within 80 columns.
std::vector<std::string> assessmentStatements(const Variant& variant,
                                              const VariantAssessment& assessment);

}  // namespace magcircuit
