// SPDX-License-Identifier: MIT
#include "terminal/web/screen_text.h"

#include "screen/cp866.h"

namespace magcircuit {

std::string screenText(const Screen& screen) {
  std::string text;
  std::string pendingRows;  // empty rows, kept only if text follows them
  for (int row = 1; row <= kRows; ++row) {
    std::string line;
    for (int col = 1; col <= kCols; ++col) line += static_cast<char>(screen.at(row, col).ch);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) {
      pendingRows += '\n';
      continue;
    }
    if (!text.empty()) text += pendingRows;  // no empty rows at the top either
    text += utf8(line) + '\n';
    pendingRows.clear();
  }
  return text;
}

}  // namespace magcircuit
