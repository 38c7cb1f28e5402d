// SPDX-License-Identifier: MIT
#include "report/variant_assessment.h"

#include <algorithm>
#include <cmath>

#include "circuit/cell_texts.h"
#include "report/calculation_result.h"
#include "report/number_texts.h"

namespace magcircuit {
namespace {

constexpr double kTypedGapScale = 100000;

double largestTabulatedFlux(const BranchCircuit& branch) {
  return branch.steel.points().back().flux;
}

void checkInputs(const Variant& variant, const CalculationLog& calculation,
                 VariantAssessment& out) {
  for (int i = 1; i <= 3; ++i) {
    const BranchCircuit& branch = variant.branches[static_cast<std::size_t>(i - 1)];
    const auto mmf = static_cast<float>(branch.mmf);
    const auto gap = static_cast<float>(branch.gap / kTypedGapScale);
    const auto k = static_cast<std::size_t>(i);
    if (calculation.mmf[k] != mmf)
      out.inputs.push_back({i, Quantity::Mmf, calculation.mmf[k], mmf});
    if (calculation.gap[k] != gap)
      out.inputs.push_back({i, Quantity::Gap, calculation.gap[k], gap});
  }
}

// A reading is off the curve past the larger of the variant's tolerance of
// the curve's flux there and the floor of the branch's largest flux.
void checkReading(const Variant& variant, int row, int branchNumber, float voltage, float flux,
                  VariantAssessment& out) {
  const BranchCircuit& branch = variant.branches[static_cast<std::size_t>(branchNumber - 1)];
  const double curveFlux = branch.steel.flux(voltage);
  const double allowed = std::max(variant.tolerancePercent / 100 * std::fabs(curveFlux),
                                  kReadingFloorPercent / 100 * largestTabulatedFlux(branch));
  if (std::fabs(flux - curveFlux) <= allowed) return;
  // Signed as the reading's size against the curve's: "-" for a reading too small.
  const double percent = curveFlux == 0 ? 100 : 100 * (flux - curveFlux) / curveFlux;
  out.offCurve.push_back({row, branchNumber, voltage, flux, curveFlux, percent});
}

// Where the student read: row 1's voltages as typed, a later row's as its
// cell shows them (a whole number from 10 A on), not the value behind it.
float readAt(int row, float voltage) {
  return row == 1 ? voltage : static_cast<float>(shownVoltageValue(voltage));
}

void checkReadings(const Variant& variant, const CalculationLog& calculation,
                   VariantAssessment& out) {
  for (const TableRowValues& row : calculation.rows) {
    for (int i = 1; i <= 3; ++i) {
      const BranchRowValues& values = row.branches[static_cast<std::size_t>(i)];
      checkReading(variant, row.number, i, readAt(row.number, values.voltage), values.flux, out);
    }
  }
  const int unfinishedRow = static_cast<int>(calculation.rows.size()) + 1;
  for (const TypedFlux& typed : calculation.unfinishedRow) {
    checkReading(variant, unfinishedRow, typed.branch, readAt(unfinishedRow, typed.voltage),
                 typed.flux, out);
  }
}

std::optional<AnswerCheck> checkAnswer(const CalculationLog& calculation,
                                       const OperatingPoint& truth) {
  const std::optional<CalculationResult> result = calculationResult(calculation);
  if (!result || !result->isResult()) return std::nullopt;
  double largest = 0;
  for (double flux : truth.flux) largest = std::max(largest, std::fabs(flux));
  AnswerCheck answer;
  answer.nodeDifferencePercent =
      truth.nodeVoltage == 0
          ? (result->nodeVoltage == 0 ? 0 : 100)
          : 100 * std::fabs(result->nodeVoltage - truth.nodeVoltage) / std::fabs(truth.nodeVoltage);
  answer.right = answer.nodeDifferencePercent <= kRightAnswerPercent;
  for (int i = 1; i <= 3; ++i) {
    const double difference = std::fabs(result->fluxTyped[static_cast<std::size_t>(i)] -
                                        truth.flux[static_cast<std::size_t>(i - 1)]);
    const double percent = largest == 0 ? (difference == 0 ? 0 : 100) : 100 * difference / largest;
    answer.fluxDifferencePercent[static_cast<std::size_t>(i)] = percent;
    answer.right = answer.right && percent <= kRightAnswerPercent;
  }
  return answer;
}

std::string inputLine(const InputMismatch& mismatch) {
  const std::string n = std::to_string(mismatch.branch);
  if (mismatch.quantity == Quantity::Mmf) {
    return "ветвь " + n + ": IW = " + shortestText(mismatch.typed) + " А, по варианту " +
           shortestText(mismatch.expected) + " А";
  }
  return "ветвь " + n + ": Rm0/100000 = " + shortestText(mismatch.typed) + " 1/Гн, по варианту " +
         shortestText(mismatch.expected) + " 1/Гн";
}

// Three digits of the difference at most, so the line keeps to 80 columns:
// beyond them the reading is simply far off.
std::string signedPercent(double percent) {
  if (std::fabs(percent) >= 999.5) return ">999 %";
  const std::string digits = threeDigitsText(std::fabs(percent));
  return (percent < 0 ? "-" : "+") + digits + " %";
}

std::string readingLine(const OffCurveReading& reading) {
  return "строка " + std::to_string(reading.row) + ", ветвь " + std::to_string(reading.branch) +
         ": Ф = " + shortestText(reading.flux) + ", по кривой " +
         threeDigitsText(reading.curveFlux) + " мВб при Um = " + rowVoltageText(reading.voltage) +
         " (" + signedPercent(reading.differencePercent) + ")";
}

void appendTruth(const OperatingPoint& truth, std::vector<std::string>& lines) {
  lines.push_back("Точное решение: Uab = " +
                  stepVoltageText(static_cast<float>(truth.nodeVoltage)));
  std::string fluxes = " ";
  for (std::size_t k = 0; k < 3; ++k) {
    fluxes += (k == 0 ? " Ф" : ", Ф") + std::to_string(k + 1) + " = " +
              threeDigitsText(truth.flux[k]) + " мВб";
  }
  lines.push_back(fluxes);
}

void appendAnswer(const AnswerCheck& answer, std::vector<std::string>& lines) {
  double worst = 0;
  for (int i = 1; i <= 3; ++i) {
    worst = std::max(worst, answer.fluxDifferencePercent[static_cast<std::size_t>(i)]);
  }
  lines.push_back(std::string(answer.right ? "Ответ верен" : "Ответ не верен") +
                  " (допуск 5 % от точного решения):");
  lines.push_back("  Uab отличается на " + threeDigitsText(answer.nodeDifferencePercent) +
                  " %, потоки - до " + threeDigitsText(worst) + " % от наибольшего |Ф|");
}

}  // namespace

VariantAssessment assessCalculation(const Variant& variant, const CalculationLog& calculation) {
  VariantAssessment out;
  checkInputs(variant, calculation, out);
  checkReadings(variant, calculation, out);
  out.truth = operatingPoint(variant.branches);
  out.answer = checkAnswer(calculation, out.truth);
  return out;
}

std::vector<std::string> assessmentStatements(const Variant& variant,
                                              const VariantAssessment& assessment) {
  std::vector<std::string> lines = {"По варианту " + variant.id + ": " + variant.title};
  if (assessment.inputs.empty()) lines.push_back("Исходные данные - как в варианте");
  for (const InputMismatch& mismatch : assessment.inputs) lines.push_back(inputLine(mismatch));
  if (assessment.offCurve.empty()) {
    lines.push_back("Все потоки прочитаны по характеристикам верно");
  }
  for (const OffCurveReading& reading : assessment.offCurve) lines.push_back(readingLine(reading));
  appendTruth(assessment.truth, lines);
  if (assessment.answer) {
    appendAnswer(*assessment.answer, lines);
  } else {
    lines.push_back("Ответа нет: расчет не окончен пробелом");
  }
  return lines;
}

}  // namespace magcircuit
