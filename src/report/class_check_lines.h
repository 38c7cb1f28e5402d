// SPDX-License-Identifier: MIT
#pragma once
// What --check says of a class's files: one line per calculation (its file,
// its student, its inputs, its end, the 5 % criterion, the node voltage, the
// final fluxes, the residual, consistent or the first cell that is not),
// the summary, and the files whose typed fluxes are the same.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "report/calculation_result.h"
#include "report/checked_file.h"
#include "report/class_variants.h"

namespace magcircuit {

struct CalculationFacts {
  std::string file;     // as named
  std::string student;  // empty when the file names none
  std::string number;   // as the table names it
  // IW and Rm0/100000 of branches 1..3, in the table's order; none where
  // the table's text is no number.
  std::array<std::optional<float>, 6> inputs{};
  std::string howItWent;  // with the 5 % criterion where the table has errors
  std::string notes;      // what the line adds of an earlier version's result row
  // From the calculation rebuilt from its table (consistent ones only).
  std::optional<CalculationResult> result;
  bool consistent = false;
  std::string disagreement;  // what is not consistent, when it is not
  // Against the variant, when the check was given variants.
  std::optional<VariantFacts> variant;
};

// The facts of every calculation of a file that could be checked.
// The facts of every calculation of a file that could be checked, each held
// against its variant when `variants` is given.
std::vector<CalculationFacts> factsOf(const CheckedFile& file,
                                      const ClassVariants* variants = nullptr);

bool criterionMet(const CalculationFacts& facts);

// The line of one calculation, without its line break.
std::string calculationLine(const CalculationFacts& facts);

// "files: 10, calculations: 12, consistent: ...", without its line break.
std::string summaryLine(const std::vector<CheckedFile>& files,
                        const std::vector<CalculationFacts>& facts);

// The groups of two or more files (refused ones left out) whose typed fluxes
// are the same sequence, each as one line.
std::vector<std::string> sameReadingsLines(const std::vector<CheckedFile>& files);

// The lines as a table for a spreadsheet in a Russian locale: UTF-8 with a
// byte order mark, fields split by ";", decimal commas, CR LF.
std::string summaryCsv(const std::vector<CalculationFacts>& facts);

}  // namespace magcircuit
