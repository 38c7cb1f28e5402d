// SPDX-License-Identifier: MIT
#include "report/work_record.h"

#include "screen/cp866.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

void appendLines(std::string& out, const std::vector<std::string>& cp866Lines) {
  for (const std::string& line : cp866Lines) out += utf8(line) + "\n";
}

}  // namespace

std::string calculationRecord(const CalculationLog& calculation) {
  std::string out;
  appendLines(out, calculation.inputLines);
  if (!calculation.tableLines.empty()) {
    out += "\n";
    appendLines(out, calculation.tableLines);
  }
  if (!calculation.endLine.empty()) out += utf8(calculation.endLine) + "\n";
  return out;
}

std::string workOnScreen(const RunLog& log) {
  const CalculationLog* calculation = log.current();
  return calculation != nullptr ? calculationRecord(*calculation) : std::string();
}

std::string endRecord(const RunLog& log) {
  std::string out = workOnScreen(log);
  if (!out.empty()) out += "\n";
  return out + std::string(kCreditLine) + "\n";
}

}  // namespace magcircuit
