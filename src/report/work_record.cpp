// SPDX-License-Identifier: MIT
#include "report/work_record.h"

#include "circuit/table_lines.h"
#include "report/calculation_result.h"
#include "report/handed_variant.h"
#include "screen/cp866.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

// Beside the table row the result comes from, which the screen highlights
// in colour the text cannot carry; the line stays within 80 columns.
constexpr std::string_view kResultMark = " ◄";

void appendLines(std::string& out, const std::vector<std::string>& cp866Lines, int markedLine) {
  for (int k = 0; k < static_cast<int>(cp866Lines.size()); ++k) {
    out += utf8(cp866Lines[static_cast<std::size_t>(k)]);
    if (k == markedLine) out += kResultMark;
    out += "\n";
  }
}

}  // namespace

std::string calculationRecord(const CalculationLog& calculation) {
  std::string out;
  appendLines(out, calculation.inputLines, -1);
  const std::optional<CalculationResult> result = calculationResult(calculation);
  if (!calculation.tableLines.empty()) {
    out += "\n";
    appendLines(out, calculation.tableLines,
                result ? tableScreenRow(result->row) - kIterationTableTop : -1);
  }
  if (!calculation.endLine.empty()) out += utf8(calculation.endLine) + "\n";
  if (result) {
    out += "\n";
    for (const std::string& line : resultStatements(*result)) out += line + "\n";
  }
  const std::vector<std::string> assessment = handedVariantStatements(calculation);
  if (!assessment.empty()) out += "\n";
  for (const std::string& line : assessment) out += line + "\n";
  return out;
}

std::string workOnScreen(const RunLog& log) {
  const CalculationLog* calculation = log.current();
  return calculation != nullptr ? calculationRecord(*calculation) : std::string();
}

std::string endRecord(const RunLog& log) {
  std::string out = workOnScreen(log);
  if (!out.empty() && !log.student.empty()) out = "Студент: " + log.student + "\n\n" + out;
  if (!out.empty()) out += "\n";
  return out + std::string(kCreditLine) + "\n";
}

}  // namespace magcircuit
