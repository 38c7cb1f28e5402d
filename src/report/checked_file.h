// SPDX-License-Identifier: MIT
#pragma once
// One file a teacher hands to --check: a table of values (CSV) or an HTML
// report, which carries its table of values inside. Its calculations are
// checked against the program's arithmetic and, for an HTML report, its
// visible tables and statements against that table; its calculations are
// rebuilt for the lines that tell what they found.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/run_log.h"
#include "report/calculation_result.h"
#include "report/csv_table.h"
#include "report/html_table_of_values.h"
#include "report/table_check.h"
#include "report/table_metadata.h"

namespace magcircuit {

struct CheckedFile {
  std::string path;  // as named
  bool html = false;
  // Why it cannot be checked at all, a sentence that names it: it cannot
  // be read, or is no table.
  std::optional<std::string> refusal;
  TableCheck check;
  TableMetadata metadata;  // empty for a table without the block
  // Calculation by calculation, as check.calculations: the calculation
  // rebuilt from the table (none where it is not consistent).
  std::vector<std::optional<CalculationLog>> rebuilt;
  // For an HTML report: the first visible cell or statement that is not
  // what its table of values gives.
  std::optional<VisibleMismatch> visibleMismatch;
  // The table's lines, calculation by calculation: an HTML report's alone
  // (a CSV is read calculation by calculation and keeps none).
  std::vector<std::vector<CsvLine>> lines;
  // Calculation by calculation: the inputs on its first line (none where
  // a text is no number), and the result of the calculation rebuilt.
  std::vector<std::array<std::optional<float>, 6>> inputs;
  std::vector<std::optional<CalculationResult>> results;
  // Every flux typed into a table row, in order (the result rows, which
  // repeat them, left out).
  std::vector<float> typedFluxes;

  // 2 refused, 1 not consistent, 0 consistent.
  int status() const;
};

// Whether a file is taken for an HTML report rather than a CSV (its name).
bool namesAnHtmlReport(const std::string& path);

// A file's name for the messages that put it in quotes themselves: its
// control characters and bytes that are no UTF-8 written as escapes.
std::string nameInQuotes(const std::string& path);

// The sentence for a file that is no table of values, and why.
std::string notATable(const std::string& path, const std::string& reason);

// Reads and checks the file at `path`.
CheckedFile checkFile(const std::string& path);

// The same for bytes already read.
CheckedFile checkFileBytes(const std::string& path, const std::string& bytes);

}  // namespace magcircuit
