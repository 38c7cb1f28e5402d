// SPDX-License-Identifier: MIT
#pragma once
// The fixed texts of the input table and the iteration table, and where the
// cells of the iteration table lie. The texts are UTF-8; the phases write them
// through cp().
#include <array>
#include <string_view>

namespace magcircuit {

// The input table, screen rows 7 to 16 from column 1. Row 15 holds the six
// entry cells.
extern const std::array<std::string_view, 10> kInputTableRows;
inline constexpr int kInputTableTop = 7;
inline constexpr int kInputEntryRow = 15;

// The head of the iteration table, screen rows 4 to 8 from column 1.
extern const std::array<std::string_view, 5> kIterationTableHead;
inline constexpr int kIterationTableTop = 4;
// Screen row 24: the bottom border.
extern const std::string_view kIterationTableBottom;
inline constexpr int kIterationTableBottomRow = 24;

// A data row and the row between two data rows, all 80 columns.
extern const std::string_view EmptyRowLine;
extern const std::string_view SeparatorLine;

inline constexpr int kTableRows = 8;

// Screen row of table row n (1..8).
constexpr int tableScreenRow(int n) {
  return 2 * n + 7;
}
// Columns where the values of branch i (1..3) are written in a data row.
inline constexpr int kRowNumberCol = 5;
constexpr int voltageCol(int i) {
  return 17 * i - 7;
}
constexpr int fluxCol(int i) {
  return 17 * i + 1;
}
constexpr int errorCol(int i) {
  return 6 * i + 54;
}
// Row 1 has no error: a "-" in the last digit place of the error cell.
constexpr int noErrorCol(int i) {
  return 6 * i + 56;
}

}  // namespace magcircuit
