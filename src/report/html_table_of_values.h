// SPDX-License-Identifier: MIT
#pragma once
// The HTML report carries its table of values: the CSV text, in parts, in
// hidden <pre> elements (no script, so the page stays script-free), which
// read in order give the CSV file byte for byte. --check reads the table
// from them and checks the page's visible tables and statements against it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_log.h"
#include "report/csv_table.h"

namespace magcircuit {

// A part of the CSV text as the page holds it.
std::string tableOfValuesPart(std::string_view csvText);

// The title block: whose work it is, the program's version, the date.
std::string htmlMetadataBlock(const RunLog& log);

// The CSV text the page carries; none when it carries none.
std::optional<std::string> tableOfValuesIn(std::string_view html);

// The first visible cell or statement of the page's calculations that is
// not what their table of values gives, as a sentence; none when all are.
// `calculations` are the table's lines, calculation by calculation, and
// `rebuilt` the calculations rebuilt from them (none where one is not
// consistent, whose statements are then not compared).
struct VisibleMismatch {
  std::size_t calculation = 0;  // its place among the page's calculations, from 0
  std::string text;
};
std::optional<VisibleMismatch> visibleMismatchIn(
    std::string_view html, const std::vector<std::vector<CsvLine>>& calculations,
    const std::vector<std::optional<CalculationLog>>& rebuilt);

}  // namespace magcircuit
