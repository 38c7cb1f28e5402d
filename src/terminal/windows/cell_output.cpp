// SPDX-License-Identifier: MIT
#include "terminal/windows/cell_output.h"

#include <algorithm>

#include "screen/blink.h"
#include "screen/cp866.h"
#include "terminal/palette.h"

namespace magcircuit::wincon {
namespace {

bool sameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

// A console that turns its cells into a terminal's sequences (Wine's) sends
// only the colours that change from the last cell it sent, and takes the
// terminal's own colours for the ones it starts with: cell (1, 1) in black
// would keep the terminal's background. Written once first in colours
// unlike its own, the cell's real ones are then sent.
void writeFirstCellInOtherColours(ConsoleApi& console, HANDLE buffer, COORD origin,
                                  const CHAR_INFO& first) {
  CHAR_INFO other = first;
  other.Attributes = static_cast<WORD>(first.Attributes ^ 0x77);  // foreground and background
  console.writeCells(buffer, &other, COORD{1, 1},
                     SMALL_RECT{origin.X, origin.Y, origin.X, origin.Y});
}

}  // namespace

std::array<COLORREF, 16> vgaColorTable() {
  std::array<COLORREF, 16> table{};
  for (int color = 0; color < 16; ++color) {
    const Rgb rgb = vgaColor(color);
    table[static_cast<std::size_t>(color)] = RGB(rgb.red, rgb.green, rgb.blue);
  }
  return table;
}

CHAR_INFO consoleCell(Cell cell, bool blinkVisible) {
  const Cell shown = blinkPhaseCell(cell, blinkVisible);
  CHAR_INFO out{};
  // Every code page 866 character is one UTF-16 unit.
  out.Char.UnicodeChar = static_cast<WCHAR>(cp866ToUnicode(cell.ch));
  out.Attributes = shown.attr;
  return out;
}

void CellWriter::present(ConsoleApi& console, HANDLE buffer, const Screen& screen,
                         bool blinkVisible) {
  std::array<CHAR_INFO, kCellCount> cells;
  int firstRow = kRows;
  int lastRow = -1;
  for (int index = 0; index < kCellCount; ++index) {
    const auto i = static_cast<std::size_t>(index);
    cells[i] = consoleCell(screen.cells[i], blinkVisible);
    if (shown_ && sameCell(cells[i], (*shown_)[i])) continue;
    firstRow = std::min(firstRow, index / kCols);
    lastRow = index / kCols;
  }
  if (lastRow < 0) return;
  if (!shown_) writeFirstCellInOtherColours(console, buffer, origin_, cells[0]);
  const SMALL_RECT region{origin_.X, static_cast<SHORT>(origin_.Y + firstRow),
                          static_cast<SHORT>(origin_.X + kCols - 1),
                          static_cast<SHORT>(origin_.Y + lastRow)};
  const COORD size{kCols, static_cast<SHORT>(lastRow - firstRow + 1)};
  // Kept as shown only when the console took them; otherwise tried again next time.
  if (console.writeCells(buffer, cells.data() + firstRow * kCols, size, region)) shown_ = cells;
}

}  // namespace magcircuit::wincon
