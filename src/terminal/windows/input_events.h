// SPDX-License-Identifier: MIT
#pragma once
// Turns the console's input events into the program's keys. Each key event
// carries the PC scan code and the modifier state, so no escape sequence is
// parsed and nothing waits to tell Esc from a longer key.
#include <windows.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "screen/key.h"

namespace magcircuit::wincon {

// The keys one key event types: none for a key let go, a lone modifier or
// a dead key; the key repeated when the event counts repeats.
void keysOf(const KEY_EVENT_RECORD& event, std::vector<Key>& out);

class InputTranslator {
 public:
  // The screen cell (row, column from 1) shown at a cell of the window
  // (from 1), if one is.
  using CellMap = std::function<std::optional<std::pair<int, int>>(int row, int col)>;

  // The screen's 80 x 25 cells lie as they are from `cellOne`, the buffer
  // cell of screen cell (1, 1).
  void setOrigin(COORD cellOne) { setCellMap(cellOne, {}); }
  // The window's top left cell in the buffer, and where the screen's cells
  // lie in the window (centred, rows left out on a short window).
  void setCellMap(COORD windowTopLeft, CellMap map) {
    origin_ = windowTopLeft;
    map_ = std::move(map);
  }
  // Keys and clicks from one event; other events give none.
  void translate(const INPUT_RECORD& record, std::vector<Key>& out);

 private:
  void mouse(const MOUSE_EVENT_RECORD& event, std::vector<Key>& out);

  COORD origin_{0, 0};
  CellMap map_;
  bool leftDown_ = false;  // a press is the moment the left button goes down
};

}  // namespace magcircuit::wincon
