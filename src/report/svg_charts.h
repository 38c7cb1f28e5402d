// SPDX-License-Identifier: MIT
#pragma once
// The two pictures of a calculation the student would otherwise draw by
// hand, as inline SVG: each branch's magnetic voltage Um over the table's
// rows, and each branch's |error| in percent over the rows on a logarithmic
// axis. Branches differ in dash and marker shape, not in colour alone.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/run_log.h"

namespace magcircuit {

// One table row as the table shows it: the result row in place of the last
// complete row after Space.
struct ChartRow {
  int number = 0;
  std::array<float, 4> voltage{};               // branches 1..3, A
  std::array<std::optional<float>, 4> error{};  // percent; none in row 1
};
std::vector<ChartRow> chartRows(const CalculationLog& calculation);

// The charts, each one <svg> element; empty without a complete row.
std::string voltageChart(const std::vector<ChartRow>& rows);
std::string errorChart(const std::vector<ChartRow>& rows);

}  // namespace magcircuit
