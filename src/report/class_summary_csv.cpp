// SPDX-License-Identifier: MIT
// The summary of a class's check as a table for a spreadsheet in a Russian
// locale, which splits fields at ";" and reads "471,01334" as a number.
#include <cstdio>

#include "report/class_check_lines.h"
#include "report/csv_layout.h"
#include "report/csv_text_field.h"
#include "report/number_texts.h"
#include "report/shown_name.h"

namespace magcircuit {
namespace {

constexpr char kSeparator = ';';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string withDecimalComma(std::string text) {
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

std::string number(float value) {
  return withDecimalComma(shortestText(value));
}

std::string number(double value) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.6g", value);
  return withDecimalComma(std::string(text, static_cast<std::size_t>(n > 0 ? n : 0)));
}

void appendLine(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) out += kSeparator;
    out += fields[k];
  }
  out += "\r\n";
}

// Left empty where the check did not find it: no variant, a table that is
// not consistent, no answer.
void variantFields(const VariantFacts& facts, std::vector<std::string>& fields) {
  using csv::SummaryColumn;
  using csv::summaryColumn;
  const auto yesNo = [](bool yes) { return std::string(yes ? "да" : "нет"); };
  fields[summaryColumn(SummaryColumn::Variant)] = csvTextField(facts.id, kSeparator);
  if (!facts.assessed) return;
  fields[summaryColumn(SummaryColumn::VariantInputs)] = yesNo(facts.inputsMatch);
  fields[summaryColumn(SummaryColumn::OffCurve)] = std::to_string(facts.offCurve);
  if (facts.answerRight)
    fields[summaryColumn(SummaryColumn::AnswerRight)] = yesNo(*facts.answerRight);
}

std::vector<std::string> fieldsOf(const CalculationFacts& facts) {
  using csv::SummaryColumn;
  using csv::summaryColumn;
  std::vector<std::string> fields(csv::kSummaryColumns);
  // A file's name and texts with their control characters escaped: a
  // spreadsheet shows them, and so does a terminal the table is printed to.
  const auto text = [&fields](SummaryColumn column, std::string_view value) {
    fields[summaryColumn(column)] = csvTextField(shownText(value), kSeparator);
  };
  text(SummaryColumn::File, facts.file);
  text(SummaryColumn::Student, facts.student);
  text(SummaryColumn::Calculation, facts.number);
  for (std::size_t k = 0; k < facts.inputs.size(); ++k) {
    if (facts.inputs[k])
      fields[summaryColumn(SummaryColumn::FirstInput) + k] = number(*facts.inputs[k]);
  }
  text(SummaryColumn::End, facts.howItWent);
  if (facts.result) {
    const CalculationResult& result = *facts.result;
    if (result.row > 1) {
      text(SummaryColumn::Criterion, criterionMet(facts) ? "выполнен" : "не выполнен");
      fields[summaryColumn(SummaryColumn::LargestError)] = number(result.largestError);
    }
    fields[summaryColumn(SummaryColumn::ResultRow)] = std::to_string(result.row);
    fields[summaryColumn(SummaryColumn::NodeVoltage)] = number(result.nodeVoltage);
    for (std::size_t i = 1; i <= 3; ++i) {
      fields[summaryColumn(SummaryColumn::FirstFlux) + i - 1] = number(result.fluxTyped[i]);
    }
    fields[summaryColumn(SummaryColumn::Residual)] = number(1000 * result.residual);
    if (result.residualPercent) {
      fields[summaryColumn(SummaryColumn::ResidualPercent)] = number(*result.residualPercent);
    }
  }
  text(SummaryColumn::Consistent, facts.consistent ? "да" : "нет");
  text(SummaryColumn::Disagreement, facts.disagreement);
  if (facts.variant) variantFields(*facts.variant, fields);
  return fields;
}

}  // namespace

std::string summaryCsv(const std::vector<CalculationFacts>& facts) {
  std::string out(kByteOrderMark);
  std::vector<std::string> names;
  for (const std::string& name : csv::summaryColumnNames()) {
    names.push_back(csvTextField(name, kSeparator));
  }
  appendLine(out, names);
  for (const CalculationFacts& f : facts) appendLine(out, fieldsOf(f));
  return out;
}

}  // namespace magcircuit
