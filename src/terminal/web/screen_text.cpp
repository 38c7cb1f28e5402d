// SPDX-License-Identifier: MIT
#include "terminal/web/screen_text.h"

#include <algorithm>

#include "screen/cp866.h"

namespace magcircuit {
namespace {

constexpr std::uint8_t kMarker = 0xDC;  // ▄
constexpr int kEntryLength = 5;

// The single and double frame lines of code page 866 (│ to ┌).
bool isFrameLine(std::uint8_t ch) {
  return ch >= 0xB3 && ch <= 0xDA;
}

bool continuesNumber(std::uint8_t ch) {
  return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
}

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

std::string rowText(const Screen& screen, int row, int firstCol, int lastCol, bool dropFrames) {
  std::string line;
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::uint8_t ch = screen.at(row, col).ch;
    line += static_cast<char>(dropFrames && isFrameLine(ch) ? ' ' : ch);
  }
  return line;
}

}  // namespace

std::string screenText(const Screen& screen) {
  std::string text;
  std::string pendingRows;  // empty rows, kept only if text follows them
  for (int row = 1; row <= kRows; ++row) {
    std::string line = rowText(screen, row, 1, kCols, false);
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

std::string statusLineText(const Screen& screen) {
  return utf8(trimmed(rowText(screen, kRows, 1, kCols, false)));
}

std::optional<EntryField> entryField(const Screen& screen) {
  const auto marker = std::find_if(screen.cells.begin(), screen.cells.end(),
                                   [](Cell c) { return c.ch == kMarker; });
  if (marker == screen.cells.end()) return std::nullopt;
  const int index = static_cast<int>(marker - screen.cells.begin());
  EntryField field{index / kCols + 1, 0, index % kCols + 1, {}};
  field.firstCol = field.markerCol;
  while (field.firstCol > 1 && field.markerCol - field.firstCol < kEntryLength &&
         continuesNumber(screen.at(field.row, field.firstCol - 1).ch)) {
    --field.firstCol;
  }
  field.text = rowText(screen, field.row, field.firstCol, field.markerCol - 1, false);
  return field;
}

std::string boxText(const Screen& screen, const CellBox& box) {
  const int lastRow = std::min(kRows, box.row + box.height - 1);
  const int firstCol = std::max(1, box.col);
  const int lastCol = std::min(kCols, box.col + box.width - 1);
  std::string text;
  for (int row = std::max(1, box.row); row <= lastRow; ++row) {
    const std::string line = trimmed(rowText(screen, row, firstCol, lastCol, true));
    if (!line.empty()) text += utf8(line) + '\n';
  }
  return text;
}

}  // namespace magcircuit
