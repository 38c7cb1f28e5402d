// SPDX-License-Identifier: MIT
#include "core/clicks.h"

#include <algorithm>

namespace magcircuit {
namespace {

// True when `text` stands in `row` from column `first` on.
bool textAt(const Screen& screen, int row, int first, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (screen.at(row, first + static_cast<int>(i)).ch != static_cast<unsigned char>(text[i]))
      return false;
  }
  return true;
}

// True when the label's text stands in the clicked row and covers the
// clicked column; a label that is not on the screen cannot be clicked.
bool hits(const ClickLabel& label, const Screen& screen, const Key& click) {
  const int row = click.clickRow, col = click.clickCol;
  if (row < 1 || row > kRows || col < 1 || col > kCols) return false;
  if (label.row != 0 && label.row != row) return false;
  const int length = static_cast<int>(label.text.size());
  for (int first = std::max(1, col - length + 1); first <= std::min(col, kCols - length + 1);
       ++first) {
    if (textAt(screen, row, first, label.text)) return true;
  }
  return false;
}

}  // namespace

bool resolveClick(const ClickScope& scope, const Screen& screen, Key& key) {
  for (const ClickLabel& label : scope.labels) {
    if (!hits(label, screen, key)) continue;
    key = Key::extended(static_cast<unsigned char>(scan::kF1 + label.function - 1), label.function);
    return true;
  }
  return scope.readerTakesClicks;
}

}  // namespace magcircuit
