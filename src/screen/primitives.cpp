// SPDX-License-Identifier: MIT
#include "screen/primitives.h"

#include <cstdint>

namespace magcircuit {
namespace {

// Keeps the low byte only, so 263 is stored as 7 and -1 as 255.
std::uint8_t low8(int v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}

// Visits the cells of a rectangle top to bottom, left to right, with the
// running element number; rows are 80 cells apart in the linear screen.
template <typename Visit>
void forEachCell(int row, int col, int height, int width, Visit visit) {
  // The number counts cells across the whole rectangle, so in one 10 wide the second row starts at
  // element 10. A zero or negative height or width visits nothing.
  int element = 0;
  const int first = Screen::indexOf(row, col);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c, ++element) visit(first + r * kCols + c, element);
  }
}

}  // namespace

void QPRINT(Screen& screen, int row, int col, std::string_view text, int attr) {
  int index = Screen::indexOf(row, col);
  for (char ch : text) {
    if (Screen::inside(index)) {
      screen.cells[static_cast<std::size_t>(index)] =
          Cell{static_cast<std::uint8_t>(ch), low8(attr)};
    }
    // The index moves on for a skipped cell too, so the rest of the text keeps its place. Text
    // that runs past column 80 goes on at the start of the next row.
    ++index;
  }
}

void QPRINTC(Screen& screen, int row, int left, int right, std::string_view text, int attr) {
  const int length = static_cast<int>(text.size());
  // Both halves round down: left 1, right 80 and five characters give 40 - 2 = 38, so the text
  // fills columns 38 to 42.
  QPRINT(screen, row, (left + right) / 2 - length / 2, text, attr);
}

void QFILL(Screen& screen, int row, int col, int height, int width, int ch, int attr) {
  forEachCell(row, col, height, width, [&](int index, int) {
    if (Screen::inside(index))
      screen.cells[static_cast<std::size_t>(index)] = Cell{low8(ch), low8(attr)};
  });
}

void QATTR(Screen& screen, int row, int col, int height, int width, int attr) {
  forEachCell(row, col, height, width, [&](int index, int) {
    if (Screen::inside(index)) screen.cells[static_cast<std::size_t>(index)].attr = low8(attr);
  });
}

void QSAVE(const Screen& screen, int row, int col, int height, int width,
           std::span<SavedCell> buffer) {
  forEachCell(row, col, height, width, [&](int index, int element) {
    // Leaves only this visit; the walk goes on, but all later elements are past the end as well.
    if (static_cast<std::size_t>(element) >= buffer.size()) return;
    // A cell off the screen still uses up its element, stored as 0. That keeps the numbering the
    // same as in QREST, which must be given the same rectangle to put each cell back in its place.
    buffer[static_cast<std::size_t>(element)] =
        Screen::inside(index) ? packCell(screen.cells[static_cast<std::size_t>(index)]) : 0;
  });
}

void QREST(Screen& screen, int row, int col, int height, int width,
           std::span<const SavedCell> buffer) {
  forEachCell(row, col, height, width, [&](int index, int element) {
    if (static_cast<std::size_t>(element) >= buffer.size() || !Screen::inside(index)) return;
    screen.cells[static_cast<std::size_t>(index)] =
        unpackCell(buffer[static_cast<std::size_t>(element)]);
  });
}

}  // namespace magcircuit
