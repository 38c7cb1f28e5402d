// SPDX-License-Identifier: MIT
#pragma once
// The 25 x 80 text screen as the program sees it: one code page 866 byte and
// one attribute byte per cell. Nothing here knows about terminals.
#include <array>
#include <cstdint>

namespace magcircuit {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kCellCount = kRows * kCols;
// Rows 2 and 3 are blank on every screen the program shows while it runs
// (the title bar is row 1, every table, window and text starts on row 4 or
// lower), so a terminal of 24 or 23 rows can show the screen without them.
inline constexpr int kFirstSpareRow = 2;
inline constexpr int kSpareRows = 2;

// Attribute byte: bits 0-3 foreground, bits 4-6 background, bit 7 blinking.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// A cell as one 16-bit value: character in the low byte, attribute in the high.
using SavedCell = std::uint16_t;

inline SavedCell packCell(Cell c) {
  return static_cast<SavedCell>(c.ch | (c.attr << 8));
}
inline Cell unpackCell(SavedCell s) {
  return Cell{static_cast<std::uint8_t>(s & 0xFF), static_cast<std::uint8_t>(s >> 8)};
}

struct Screen {
  std::array<Cell, kCellCount> cells{};

  // Linear index of (row, col), both counted from 1.
  static int indexOf(int row, int col) { return (row - 1) * kCols + (col - 1); }
  static bool inside(int index) { return index >= 0 && index < kCellCount; }

  Cell& at(int row, int col) { return cells[static_cast<std::size_t>(indexOf(row, col))]; }
  const Cell& at(int row, int col) const {
    return cells[static_cast<std::size_t>(indexOf(row, col))];
  }
  bool operator==(const Screen&) const = default;
};

}  // namespace magcircuit
