// SPDX-License-Identifier: MIT
#include "report/class_check_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "messages/messages.h"
#include "report/csv_layout.h"
#include "report/csv_text_field.h"
#include "report/number_texts.h"
#include "report/shown_name.h"
#include "report/table_check_answer.h"

namespace magcircuit {
namespace {

std::string printed(const char* format, double value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, value);
  return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

// Three significant digits without an exponent ("0.034", "1430", "-0.000153").
std::string threeDigits(double value) {
  if (value == 0 || !std::isfinite(value)) return printed("%g", value);
  const double rounded = std::strtod(printed("%.2e", value).c_str(), nullptr);
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
  char text[400];
  const int n = std::snprintf(text, sizeof text, "%.*f", std::max(0, 2 - magnitude), rounded);
  return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

std::string inputText(const std::optional<float>& value) {
  return value ? shortestText(*value) : "?";
}

// The row the result is taken from: the result row after Space, else the
// last complete row.
const TableRowValues* resultRowOf(const CalculationLog& calculation) {
  if (calculation.resultRow) return &*calculation.resultRow;
  return calculation.rows.empty() ? nullptr : &calculation.rows.back();
}

std::optional<float> largestErrorOf(const CalculationLog& calculation) {
  const TableRowValues* row = resultRowOf(calculation);
  if (row == nullptr || calculation.rows.back().number < 2) return std::nullopt;
  float largest = 0;
  for (std::size_t i = 1; i <= 3; ++i)
    largest = std::max(largest, std::fabs(row->branches[i].error));
  return largest;
}

std::string inputsText(const CalculationFacts& facts) {
  std::string text = "IW, Rm0/100000: ";
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) text += "; ";
    text += inputText(facts.inputs[2 * i]) + ", " + inputText(facts.inputs[2 * i + 1]);
  }
  return text;
}

std::string criterionText(const CalculationFacts& facts) {
  if (!facts.largestError) return tr("criterion 5 %: no errors yet");
  const std::string largest = printed("%.0f", *facts.largestError);
  return fill(criterionMet(facts) ? tr("criterion 5 %: met, largest error %s %")
                                  : tr("criterion 5 %: not met, largest error %s %"),
              largest);
}

std::string valuesText(const CalculationResult& result) {
  std::string text = "Uab = " + shortestText(result.nodeVoltage) + " " + tr("A") + "; ";
  text += fill(tr("fluxes (table row %s):"), std::to_string(result.row));
  for (std::size_t i = 1; i <= 3; ++i) {
    text += (i > 1 ? ", " : " ") + shortestText(result.fluxTyped[i]);
  }
  text += " " + tr("mWb") + "; ";
  text += fill(tr("residual %s mWb"), threeDigits(1000 * result.residual));
  if (result.residualPercent) text += " (" + printed("%.2f", *result.residualPercent) + " %)";
  return text;
}

std::string shownStudent(const CalculationFacts& facts) {
  return facts.student.empty() ? tr("no student named") : shownName(facts.student);
}

}  // namespace

std::vector<CalculationFacts> factsOf(const CheckedFile& file) {
  std::vector<CalculationFacts> all;
  if (file.refusal) return all;
  for (std::size_t k = 0; k < file.check.calculations.size(); ++k) {
    const CheckedCalculation& checked = file.check.calculations[k];
    CalculationFacts facts;
    facts.file = file.path;
    facts.student = file.metadata.student;
    facts.number = checked.number;
    if (k < file.lines.size()) {
      const std::vector<std::string>& first = file.lines[k].front().fields;
      for (std::size_t b = 0; b < facts.inputs.size(); ++b) {
        const std::optional<DecimalNumber> number =
            readDecimal(first[csv::kFirstInputColumn + b], file.separator);
        if (number) facts.inputs[b] = nearestFloatOf(*number);
      }
    }
    facts.howItWent = howItWent(checked);
    if (k < file.rebuilt.size() && file.rebuilt[k]) {
      facts.result = calculationResult(*file.rebuilt[k]);
      if (facts.result) facts.largestError = largestErrorOf(*file.rebuilt[k]);
    }
    facts.consistent = !checked.disagreement;
    if (checked.disagreement) facts.disagreement = disagreementText(*checked.disagreement);
    if (facts.consistent && file.visibleMismatch && file.visibleMismatch->calculation == k) {
      facts.consistent = false;
      facts.disagreement = file.visibleMismatch->text;
    }
    all.push_back(std::move(facts));
  }
  return all;
}

bool criterionMet(const CalculationFacts& facts) {
  return facts.result && facts.largestError && *facts.largestError < kCriterionPercent;
}

std::string calculationLine(const CalculationFacts& facts) {
  std::string line = shownName(facts.file) + ", " + shownStudent(facts) + ", " +
                     fill(tr("calculation %s"), facts.number) + ": " + inputsText(facts) + "; " +
                     facts.howItWent;
  if (facts.result) line += "; " + criterionText(facts) + "; " + valuesText(*facts.result);
  line += "; " + (facts.consistent ? tr("consistent")
                                   : fill(tr("not consistent: %s"), facts.disagreement));
  return line;
}

std::string summaryLine(const std::vector<CheckedFile>& files,
                        const std::vector<CalculationFacts>& facts) {
  const auto count = [](auto begin, auto end, auto test) {
    return std::to_string(std::count_if(begin, end, test));
  };
  std::string line =
      tr("files: %s, calculations: %s, consistent: %s, criterion met: %s, "
         "refused files: %s");
  line = fill(std::move(line), std::to_string(files.size()));
  line = fill(std::move(line), std::to_string(facts.size()));
  line = fill(std::move(line), count(facts.begin(), facts.end(),
                                     [](const CalculationFacts& f) { return f.consistent; }));
  line = fill(std::move(line), count(facts.begin(), facts.end(), [](const CalculationFacts& f) {
                return f.consistent && criterionMet(f);
              }));
  line = fill(std::move(line), count(files.begin(), files.end(),
                                     [](const CheckedFile& f) { return f.refusal.has_value(); }));
  return line;
}

std::vector<std::string> sameReadingsLines(const std::vector<CheckedFile>& files) {
  std::map<std::vector<float>, std::vector<std::size_t>> bySequence;
  std::vector<const std::vector<std::size_t>*> order;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (files[k].refusal || files[k].typedFluxes.empty()) continue;
    std::vector<std::size_t>& group = bySequence[files[k].typedFluxes];
    group.push_back(k);
    if (group.size() == 2) order.push_back(&group);
  }
  std::vector<std::string> lines;
  for (const std::vector<std::size_t>* group : order) {
    std::string names;
    for (std::size_t k : *group) names += (names.empty() ? "" : ", ") + shownName(files[k].path);
    lines.push_back(fill(tr("same readings: %s"), names));
  }
  return lines;
}

}  // namespace magcircuit
