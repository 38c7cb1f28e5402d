// SPDX-License-Identifier: MIT
#pragma once
// A CSV text read whole into its lines of fields (csv_reading.h splits it),
// for the readers that look at a table as a whole: whose work it is, the
// calculations rebuilt from it, the copies among a class's files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/csv_reading.h"

namespace magcircuit {

struct CsvTable {
  char separator = ',';
  std::vector<CsvLine> lines;  // blank lines left out
};

// The lines of UTF-8 text; none when it cannot be split (an open quote, a
// field or a line longer than a table's).
std::optional<CsvTable> readCsv(std::string_view text);

// Field `column` of a line, empty where the line has fewer (a spreadsheet
// may leave empty fields off the end, a hostile file anything).
const std::string& fieldOf(const CsvLine& line, std::size_t column);

// The single-precision value of a number field in either decimal dialect;
// none when it holds no number.
std::optional<float> csvNumber(std::string_view field);

}  // namespace magcircuit
