// SPDX-License-Identifier: MIT
#pragma once
// The screen written as console cells (WriteConsoleOutputW), for consoles
// that do not take virtual-terminal sequences. Characters go out as UTF-16
// from the code page 866 table, so the console's own code page plays no part.
#include <windows.h>

#include <array>
#include <optional>

#include "screen/cells.h"
#include "terminal/windows/console_api.h"

namespace magcircuit::wincon {

// The console's sixteen colours set to the VGA palette. The console numbers
// its colours as the attribute byte does: blue, green, red, then bright.
std::array<COLORREF, 16> vgaColorTable();

// One cell as the console shows it. The attribute's blink bit would mean a
// bright background there: it is blinking done by the program instead, a
// blinking cell in its hidden phase showing only its background.
CHAR_INFO consoleCell(Cell cell, bool blinkVisible);

class CellWriter {
 public:
  // Where cell (1, 1) lies in the console buffer.
  void setOrigin(COORD cellOne) { origin_ = cellOne; }
  // Writes the rows that differ from what the console shows, in one block.
  void present(ConsoleApi& console, HANDLE buffer, const Screen& screen, bool blinkVisible);
  // The console's cells are not known (resized, lost): the next frame is written whole.
  void forget() { shown_.reset(); }

 private:
  COORD origin_{0, 0};
  std::optional<std::array<CHAR_INFO, kCellCount>> shown_;
};

}  // namespace magcircuit::wincon
