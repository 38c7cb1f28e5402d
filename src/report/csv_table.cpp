// SPDX-License-Identifier: MIT
#include "report/csv_table.h"

namespace magcircuit {

std::optional<CsvTable> readCsv(std::string_view text) {
  CsvTable table;
  CsvSplitter splitter([&table](CsvLine& line) {
    table.lines.push_back(std::move(line));
    return true;
  });
  if (!splitter.feed(text) || !splitter.finish()) return std::nullopt;
  if (splitter.separator() != 0) table.separator = splitter.separator();
  return table;
}

const std::string& fieldOf(const CsvLine& line, std::size_t column) {
  static const std::string none;
  return column < line.fields.size() ? line.fields[column] : none;
}

std::optional<float> csvNumber(std::string_view field) {
  const std::optional<NumberText> number = readNumber(field);
  if (!number) return std::nullopt;
  return number->value;
}

}  // namespace magcircuit
