// SPDX-License-Identifier: MIT
#include "report/calculation_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/number_texts.h"

namespace magcircuit {
namespace {

bool finished(CalculationState state) {
  return state == CalculationState::EndedBySpace || state == CalculationState::Diverged ||
         state == CalculationState::RowLimit;
}

// printf's numbers: the program leaves LC_NUMERIC as "C", so the point is a dot.
std::string printed(const char* format, double value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, value);
  return std::string(text, static_cast<std::size_t>(n));
}

// A flux in webers is the typed flux over 1000 in single precision, and a
// sum of them carries their rounding in its last digits: six significant
// digits say all they know.
std::string residualText(double webers) {
  return printed("%.6g", webers) + " Вб = " + printed("%.6g", 1000 * webers) + " мВб";
}

std::string howEnded(CalculationState end) {
  switch (end) {
    case CalculationState::EndedBySpace:
      return "пробел (студент счел все погрешности меньше 5 %)";
    case CalculationState::Diverged:
      return "процесс расходится (погрешности 9 раз не уменьшились)";
    case CalculationState::RowLimit:
      return "слишком много итераций (заполнена последняя строка таблицы)";
    default:
      return "";
  }
}

}  // namespace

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
  // The voltages of the last complete row came from the step of the row
  // before it; the result row's from the last complete row's own step.
  const TableRowValues* shown = &last;
  if (calculation.resultRow) {
    shown = &*calculation.resultRow;
    result.highlighted = true;
    result.nodeVoltage = calculation.resultRow->nodeVoltage;
  } else if (calculation.rows.size() >= 2) {
    result.nodeVoltage = calculation.rows[calculation.rows.size() - 2].nodeVoltage;
  }
  result.row = shown->number;
  result.lastRow = last.number;
  double largest = 0;
  for (std::size_t i = 1; i <= 3; ++i) {
    result.voltage[i] = shown->branches[i].voltage;
    result.fluxWebers[i] = shown->branches[i].fluxWebers;
    result.fluxTyped[i] = shown->branches[i].flux;
    const double flux = last.branches[i].fluxWebers;
    result.residual += flux;
    largest = std::max(largest, std::fabs(flux));
  }
  if (largest > 0) result.residualPercent = 100 * std::fabs(result.residual) / largest;
  return result;
}

// Every line fits the 80 columns of the terminal the record is left on.
std::vector<std::string> resultStatements(const CalculationResult& result) {
  std::vector<std::string> lines;
  lines.push_back("Результат по строке " + std::to_string(result.row) + " (" +
                  (result.highlighted ? "выделенная строка результата" : "последняя строка") +
                  ", отмечена ◄)");
  lines.push_back("Окончание: " + howEnded(result.end));
  lines.push_back("Магнитное напряжение между узлами Uab = " + shortestText(result.nodeVoltage) +
                  " А");
  for (std::size_t i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    lines.push_back("Ветвь " + n + ": Um" + n + " = " + shortestText(result.voltage[i]) + " А, Ф" +
                    n + " = " + printed("%.6g", result.fluxWebers[i]) + " Вб (" +
                    shortestText(result.fluxTyped[i]) + " мВб, как введено)");
  }
  lines.push_back("Невязка узлового уравнения, строка " + std::to_string(result.lastRow) +
                  ": Ф1 + Ф2 + Ф3 = " + residualText(result.residual));
  if (result.residualPercent) {
    lines.push_back("Невязка в процентах от наибольшего |Ф|: " +
                    printed("%.2f", *result.residualPercent) + " %");
  }
  return lines;
}

}  // namespace magcircuit
