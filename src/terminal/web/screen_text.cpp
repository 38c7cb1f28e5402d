// SPDX-License-Identifier: MIT
#include "terminal/web/screen_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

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

// The pieces of a text between single spaces.
std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == ' ') {
      out.push_back(text.substr(start, at - start));
      start = at + 1;
    }
  }
  return out;
}

// A run of text without a wider gap: letter-spaced ("В В О Д", "R 0")
// when it is two or more single characters apart, which become one word.
std::string spokenRun(std::string_view run) {
  const std::vector<std::string_view> parts = pieces(run);
  const bool letterSpaced =
      parts.size() >= 2 &&
      std::all_of(parts.begin(), parts.end(), [](std::string_view p) { return p.size() == 1; });
  if (!letterSpaced) return std::string(run);
  std::string word;
  for (std::string_view p : parts) word += p;
  return word;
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

std::string spokenLine(std::string_view cp866line) {
  std::string line(cp866line);
  std::replace(line.begin(), line.end(), static_cast<char>(kMarker), ' ');
  // Runs of text split at gaps of two spaces or more.
  std::string spoken;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    std::size_t end = line.find("  ", start);
    if (end == std::string::npos) end = line.size();
    const std::string run = trimmed(line.substr(start, end - start));
    if (!spoken.empty()) spoken += ' ';
    spoken += spokenRun(run);
    at = end;
  }
  return utf8(spoken);
}

std::string statusLineText(const Screen& screen) {
  return spokenLine(rowText(screen, kRows, 1, kCols, false));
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
    const std::string line = spokenLine(rowText(screen, row, firstCol, lastCol, true));
    if (!line.empty()) text += line + '\n';
  }
  return text;
}

}  // namespace magcircuit
