// SPDX-License-Identifier: MIT
#pragma once
// A calculation of a table of values read back as the run log held it: its
// typed values from the table's lines, and what the program's arithmetic
// computes from them (node voltages, new voltages), so that the statements
// the report files make of a calculation can be made again from a table.
// Meant for the lines of a calculation the check found consistent.
#include <optional>
#include <string>
#include <vector>

#include "core/run_log.h"
#include "report/csv_table.h"

namespace magcircuit {

// The lines of one calculation (header and metadata taken off), numbers in
// either decimal dialect; none when a number cannot be read or the
// arithmetic faults.
std::optional<CalculationLog> rebuiltCalculation(const std::vector<CsvLine>& lines);

// The table's lines split into calculations, in order: each the run of
// lines with the same number.
std::vector<std::vector<CsvLine>> calculationsOf(const std::vector<CsvLine>& lines);

}  // namespace magcircuit
