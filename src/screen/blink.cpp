// SPDX-License-Identifier: MIT
#include "screen/blink.h"

#include <algorithm>

namespace magcircuit {
namespace {

bool isBlank(std::uint8_t ch) {
  return ch == ' ' || ch == 0x00 || ch == 0xFF;
}

bool blinks(Cell cell) {
  return (cell.attr & kBlinkBit) != 0 && !isBlank(cell.ch);
}

}  // namespace

Cell blinkPhaseCell(Cell cell, bool visible) {
  const int bg = (cell.attr >> 4) & 0x07;
  const int fg = blinks(cell) && !visible ? bg : cell.attr & 0x0F;
  return Cell{cell.ch, static_cast<std::uint8_t>((bg << 4) | fg)};
}

bool anythingBlinks(const Screen& screen) {
  return std::any_of(screen.cells.begin(), screen.cells.end(), blinks);
}

}  // namespace magcircuit
