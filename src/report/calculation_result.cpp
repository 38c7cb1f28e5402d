// SPDX-License-Identifier: MIT
#include "report/calculation_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "circuit/cell_texts.h"
#include "entry/field_fit.h"
#include "report/number_texts.h"

namespace magcircuit {
namespace {

bool finished(CalculationState state) {
  return state == CalculationState::EndedBySpace || state == CalculationState::Diverged ||
         state == CalculationState::RowLimit;
}

// printf's numbers: the program leaves LC_NUMERIC as "C", so the point is a dot.
std::string printed(const char* format, int decimals, double value) {
  char text[400];
  const int n = std::snprintf(text, sizeof text, format, decimals, value);
  return std::string(text, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof text} - 1)));
}

std::string trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A table cell's text without its blanks; a value too big for every
// format as a whole number, not in the overflow's exponent form.
std::string cellValue(const std::string& cell, double value) {
  if (cell.find('%') != std::string::npos) return printed("%.*f", 0, value);
  return trimmed(cell);
}

}  // namespace

std::string stepVoltageText(float voltage) {
  return cellValue(resultVoltageText(voltage), voltage) + " А";
}
std::string rowVoltageText(float voltage) {
  return cellValue(shownVoltageText(voltage), voltage) + " А";
}
std::string typedFluxText(float typed) {
  return shortestText(typed) + " мВб";
}

namespace {

std::string criterionText(const CalculationResult& result) {
  return std::string("критерий 5 %: ") + (result.criterionMet() ? "выполнен" : "не выполнен") +
         ", наибольшая погрешность " + threeDigitsText(result.largestError) + " %";
}

std::string howItWentWrong(CalculationState end) {
  if (end == CalculationState::Diverged) {
    return "Расчет не сошелся: процесс расходится (погрешности 9 раз не уменьшились)";
  }
  return "Строки кончились: заполнена последняя строка таблицы (слишком много итераций)";
}

void appendUnfinished(const CalculationResult& result, std::vector<std::string>& lines) {
  if (result.unfinished.empty()) return;
  lines.push_back("Введено в незаконченной строке " + std::to_string(result.row + 1) +
                  " (в результат не входит):");
  for (const TypedFlux& typed : result.unfinished) {
    const std::string n = std::to_string(typed.branch);
    std::string line = "  Ф" + n + " = " + typedFluxText(typed.flux);
    if (typed.refused) {
      line += typed.flux == 0 ? " (отвергнуто: поток 0)" : " (отвергнуто: знак не тот, что у Um)";
    } else {
      line += " (принято)";
    }
    lines.push_back(line);
  }
}

void appendResidual(const CalculationResult& result, std::vector<std::string>& lines) {
  lines.push_back("Невязка узлового уравнения, строка " + std::to_string(result.row) +
                  ": Ф1 + Ф2 + Ф3 = " + threeDigitsText(1000 * result.residual) + " мВб");
  if (result.residualPercent) {
    lines.push_back("Невязка в процентах от наибольшего |Ф|: " +
                    threeDigitsText(*result.residualPercent) + " %");
  }
}

}  // namespace

std::string threeDigitsText(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return printed("%.*f", 0, value);
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  std::string text = printed("%.*f", std::max(0, 2 - magnitude), value);
  // Rounding may carry into a new leading digit (0.09996 as "0.1000"): one
  // decimal fewer then.
  if (magnitude < 2 &&
      std::fabs(std::strtod(text.c_str(), nullptr)) >= std::pow(10.0, magnitude + 1)) {
    text = printed("%.*f", std::max(0, 1 - magnitude), value);
  }
  return text;
}

std::string_view endText(CalculationState state) {
  switch (state) {
    case CalculationState::EndedBySpace:
      return "пробел";
    case CalculationState::Diverged:
      return "процесс расходится";
    case CalculationState::RowLimit:
      return "слишком много итераций";
    default:
      return "";
  }
}

std::optional<CalculationResult> calculationResult(const CalculationLog& calculation) {
  if (!finished(calculation.state) || calculation.rows.empty()) return std::nullopt;
  const TableRowValues& last = calculation.rows.back();
  CalculationResult result;
  result.end = calculation.state;
  result.row = last.number;
  result.nodeVoltage = last.nodeVoltage;
  double typedSum = 0;     // mWb
  double largestFlux = 0;  // mWb
  for (std::size_t i = 1; i <= 3; ++i) {
    const BranchRowValues& branch = last.branches[i];
    result.rowVoltage[i] = branch.voltage;
    result.fluxTyped[i] = branch.flux;
    result.error[i] = branch.error;
    result.voltage[i] = branch.nextVoltage;
    result.largestError = std::max(result.largestError, std::fabs(branch.error));
    typedSum += branch.flux;
    largestFlux = std::max(largestFlux, std::fabs(static_cast<double>(branch.flux)));
  }
  // The typed fluxes are decimal numbers of at most five characters, so of
  // at most four decimals, and so is their sum: rounded there, it loses the
  // noise of their binary values (0.1 + 0.2 - 0.3 is 0, not 7e-9).
  const double places = std::pow(10.0, static_cast<double>(kEntryLength - 1));
  const double residual = std::round(typedSum * places) / places;
  result.residual = residual / 1000;
  if (largestFlux > 0) result.residualPercent = 100 * std::fabs(residual) / largestFlux;
  if (result.isResult()) result.unfinished = calculation.unfinishedRow;
  return result;
}

std::vector<std::string> resultStatements(const CalculationResult& result) {
  std::vector<std::string> lines;
  const std::string row = std::to_string(result.row);
  if (result.isResult()) {
    lines.push_back("Результат по строке " + row + " (выделенная строка результата, отмечена ◄)");
    lines.push_back("Окончание: пробел; " + criterionText(result));
    lines.push_back("Магнитное напряжение между узлами Uab = " +
                    stepVoltageText(result.nodeVoltage));
    for (std::size_t i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      lines.push_back("Ветвь " + n + ": Um" + n + " = " + stepVoltageText(result.voltage[i]) +
                      ", Ф" + n + " = " + typedFluxText(result.fluxTyped[i]));
    }
  } else {
    lines.push_back(howItWentWrong(result.end));
    lines.push_back("Результата нет. Последние значения, строка " + row + " (отмечена ◄):");
    lines.push_back("Строка " + row + ": " + criterionText(result));
    for (std::size_t i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      lines.push_back("Ветвь " + n + ": Um" + n + " = " + rowVoltageText(result.rowVoltage[i]) +
                      ", Ф" + n + " = " + typedFluxText(result.fluxTyped[i]));
    }
    lines.push_back("Напряжения, вычисленные по строке " + row +
                    " (от них отсчитаны ее погрешности):");
    std::string step = "  Uab = " + stepVoltageText(result.nodeVoltage);
    for (std::size_t i = 1; i <= 3; ++i) {
      step += ", Um" + std::to_string(i) + " = " + stepVoltageText(result.voltage[i]);
    }
    lines.push_back(step);
  }
  appendResidual(result, lines);
  appendUnfinished(result, lines);
  return lines;
}

}  // namespace magcircuit
