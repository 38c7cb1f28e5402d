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

std::string inputText(const std::optional<float>& value) {
  return value ? shortestText(*value) : "?";
}

std::string inputsText(const CalculationFacts& facts) {
  std::string text = "IW, Rm0/100000: ";
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) text += "; ";
    text += inputText(facts.inputs[2 * i]) + ", " + inputText(facts.inputs[2 * i + 1]);
  }
  return text;
}

std::string valuesText(const CalculationResult& result) {
  // The node voltage and the branches' voltages the row's step computed.
  std::string text = "Uab = " + shortestText(result.nodeVoltage) + " " + tr("A") + "; Um =";
  for (std::size_t i = 1; i <= 3; ++i)
    text += (i > 1 ? ", " : " ") + shortestText(result.voltage[i]);
  text += " " + tr("A") + "; ";
  text += fill(tr("fluxes (table row %s):"), std::to_string(result.row));
  for (std::size_t i = 1; i <= 3; ++i) {
    text += (i > 1 ? ", " : " ") + shortestText(result.fluxTyped[i]);
  }
  text += " " + tr("mWb") + "; ";
  text += fill(tr("residual %s mWb"), threeDigitsText(1000 * result.residual));
  if (result.residualPercent) text += " (" + threeDigitsText(*result.residualPercent) + " %)";
  return text;
}

std::string shownStudent(const CalculationFacts& facts) {
  return facts.student.empty() ? tr("no student named") : shownName(facts.student);
}

}  // namespace

std::vector<CalculationFacts> factsOf(const CheckedFile& file, const ClassVariants* variants) {
  std::vector<CalculationFacts> all;
  if (file.refusal) return all;
  for (std::size_t k = 0; k < file.check.calculations.size(); ++k) {
    const CheckedCalculation& checked = file.check.calculations[k];
    CalculationFacts facts;
    facts.file = file.path;
    facts.student = file.metadata.student;
    facts.number = checked.number;
    if (k < file.inputs.size()) facts.inputs = file.inputs[k];
    facts.howItWent = howItWent(checked);
    facts.notes = typedInResultRow(checked);
    if (k < file.results.size()) facts.result = file.results[k];
    facts.consistent = !checked.disagreement;
    if (checked.disagreement) facts.disagreement = disagreementText(*checked.disagreement);
    if (facts.consistent && file.visibleMismatch && file.visibleMismatch->calculation == k) {
      facts.consistent = false;
      facts.disagreement = file.visibleMismatch->text;
    }
    if (variants != nullptr) {
      const bool rebuilt = facts.consistent && k < file.rebuilt.size();
      facts.variant =
          variantFactsOf(*variants, file.metadata, rebuilt ? file.rebuilt[k] : std::nullopt);
    }
    all.push_back(std::move(facts));
  }
  return all;
}

bool criterionMet(const CalculationFacts& facts) {
  return facts.result && facts.result->row > 1 && facts.result->criterionMet();
}

std::string calculationLine(const CalculationFacts& facts) {
  std::string line = shownName(facts.file) + ", " + shownStudent(facts) + ", " +
                     fill(tr("calculation %s"), facts.number) + ": " + inputsText(facts) + "; " +
                     facts.howItWent;
  if (facts.result) line += "; " + valuesText(*facts.result);
  line += facts.notes;
  line += "; " + (facts.consistent ? tr("consistent")
                                   : fill(tr("not consistent: %s"), facts.disagreement));
  if (facts.variant) line += "; " + variantText(*facts.variant);
  // The texts from the file (its cells, its student) with their control
  // characters escaped; the names are already.
  return shownText(line);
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
  std::vector<VariantFacts> against;
  for (const CalculationFacts& f : facts) {
    if (f.variant) against.push_back(*f.variant);
  }
  if (!against.empty()) line += ", " + variantSummaryText(against);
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
