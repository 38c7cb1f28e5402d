// SPDX-License-Identifier: MIT
#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "screen/blink.h"

namespace magcircuit {
namespace {

// The colours the clear leaves around a centred screen: light grey on black.
constexpr Pen kClearPen{7, 0};
// Below these lengths a run costs fewer bytes written out than as an erase
// (ESC [ n X) or a repeat (ESC [ n b).
constexpr int kShortestErase = 6;
constexpr int kShortestRepeat = 6;

Pen penOf(Cell shown) {
  return Pen{shown.attr & 0x0F, (shown.attr >> 4) & 0x07};
}

std::string cursorTo(int row, int col) {
  if (row == 1 && col == 1) return "\x1b[H";
  if (col == 1) return "\x1b[" + std::to_string(row) + 'H';
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

constexpr int kMostBackspaces = 3;
// Where line feeds go straight down, a row or two below costs one byte a
// row and the column's move.
constexpr int kMostLineFeeds = 2;

std::string columnTo(int col) {
  return col == 1 ? "\r" : "\x1b[" + std::to_string(col) + 'G';
}

// Greedy word wrap of a code page 866 text into lines of at most `width` cells.
std::vector<std::string> wrapText(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  const auto limit = static_cast<std::size_t>(std::max(width, 1));
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    while (word.size() > limit) {  // a word wider than the terminal is cut
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

Renderer::Renderer(ColorMode mode, OutputCharset charset, TermSize size, TooSmallText tooSmall)
    : mode_(mode), charset_(std::move(charset)), tooSmallText_(std::move(tooSmall)) {
  (void)resize(size);
}

std::string Renderer::render(const Screen& screen) {
  frame_ = screen;
  blinking_ = anythingBlinks(screen);
  // A blink that starts again starts visible.
  if (!blinking_) blinkVisible_ = true;
  if (tooSmall()) return messageShown_ ? std::string() : tooSmallMessage();
  if (messageShown_) {
    messageShown_ = false;
    fresh_ = true;
  }
  return paint(screen);
}

std::string Renderer::toggleBlink() {
  if (!frame_ || !blinking_) return {};
  blinkVisible_ = !blinkVisible_;
  return tooSmall() ? std::string() : paint(*frame_);
}

std::string Renderer::resize(TermSize size) {
  size_ = size;
  rowOffset_ = std::max(0, (size.rows - kRows) / 2);
  hiddenRows_ = std::clamp(kRows - size.rows, 0, kSpareRows);
  colOffset_ = std::max(0, (size.cols - kCols) / 2);
  fresh_ = true;
  messageShown_ = false;
  forgetCursor();
  return frame_ ? render(*frame_) : std::string();
}

std::string Renderer::repaint(TermSize size) {
  pen_ = Pen{};
  return resize(size);
}

int Renderer::termRow(int screenRow) const {
  if (screenRow < kFirstSpareRow) return screenRow + rowOffset_;
  if (screenRow < kFirstSpareRow + hiddenRows_) return 0;
  return screenRow - hiddenRows_ + rowOffset_;
}

std::optional<std::pair<int, int>> Renderer::screenCellAt(int termRow, int termCol) const {
  if (tooSmall()) return std::nullopt;
  int row = termRow - rowOffset_;
  if (row >= kFirstSpareRow) row += hiddenRows_;
  const int col = termCol - colOffset_;
  if (row < 1 || row > kRows || col < 1 || col > kCols) return std::nullopt;
  return std::pair{row, col};
}

// A blank looks the same in both phases, so a blink toggle never sends it.
Cell Renderer::shownAs(Cell cell) const {
  return blinkPhaseCell(cell, blinkVisible_);
}

// The blank the clear of a fresh screen leaves. Where the terminal erases
// in the current background, the screen's commonest blank (the work area's
// blue), so that no blank of it costs a byte; around a centred screen, and
// where the terminal erases in its own default colours, grey on black, and
// then every cell is written.
std::optional<Cell> Renderer::clearedTo(const Screen& screen) const {
  const bool centred =
      rowOffset_ > 0 || colOffset_ > 0 || size_.cols > kCols || size_.rows > kRows - hiddenRows_;
  if (!eraseRuns_ || centred) return std::nullopt;
  std::array<int, 256> blanks{};
  for (const Cell& cell : screen.cells) {
    const Cell shown = shownAs(cell);
    if (shown.ch == ' ') ++blanks[shown.attr];
  }
  const auto commonest = std::max_element(blanks.begin(), blanks.end());
  return Cell{' ', static_cast<std::uint8_t>(commonest - blanks.begin())};
}

std::string Renderer::paint(const Screen& screen) {
  std::string out;
  if (fresh_) {
    const std::optional<Cell> blank = clearedTo(screen);
    setPen(out, blank ? penOf(*blank) : kClearPen);
    out += "\x1b[2J";
    forgetCursor();
    if (blank) {
      shown_.cells.fill(*blank);
      fresh_ = false;
    }
  }
  for (int index = 0; index < kCellCount; ++index) {
    const Cell cell = shownAs(screen.cells[static_cast<std::size_t>(index)]);
    Cell& shown = shown_.cells[static_cast<std::size_t>(index)];
    if (!fresh_ && cell == shown) continue;
    const int row = termRow(index / kCols + 1);
    if (row == 0) continue;
    moveTo(out, row, index % kCols + 1 + colOffset_, index);
    setPen(out, penOf(cell));
    index += writeRun(out, screen, index, cell) - 1;
  }
  fresh_ = false;
  return out;
}

int Renderer::runFrom(const Screen& screen, int index) const {
  const Cell first = shownAs(screen.cells[static_cast<std::size_t>(index)]);
  const int rowEnd = (index / kCols + 1) * kCols;
  int end = index + 1;
  while (end < rowEnd && shownAs(screen.cells[static_cast<std::size_t>(end)]) == first) ++end;
  return end - index;
}

bool Renderer::repeatable(const std::string& bytes) const {
  switch (repeats_) {
    case RepeatScope::None:
      return false;
    case RepeatScope::Ascii:
      return bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80;
    case RepeatScope::Any:
      return true;
  }
  return false;
}

int Renderer::writeRun(std::string& out, const Screen& screen, int index, Cell cell) {
  const std::string& bytes = charset_.bytesFor(cell.ch);
  const bool repeats = repeatable(bytes);
  int count = 1;
  if ((eraseRuns_ && cell.ch == ' ') || repeats) count = runFrom(screen, index);
  const auto remember = [this, index](int cells, Cell c) {
    for (int i = index; i < index + cells; ++i) shown_.cells[static_cast<std::size_t>(i)] = c;
  };
  if (eraseRuns_ && cell.ch == ' ' && count >= kShortestErase) {
    // Erased in the pen's background; the cursor stays where it is.
    out += "\x1b[" + std::to_string(count) + 'X';
    remember(count, cell);
    return count;
  }
  out += bytes;
  if (repeats && count >= kShortestRepeat) {
    out += "\x1b[" + std::to_string(count - 1) + 'b';
  } else {
    count = 1;
  }
  remember(count, cell);
  curCol_ += count;
  // Past the last column the cursor waits to wrap; terminals differ in
  // what they do next, so its place is not relied on.
  if (curCol_ > size_.cols) forgetCursor();
  return count;
}

// Along the cursor's row to the column.
std::string Renderer::columnMove(int col) const {
  if (curCol_ == col) return {};
  if (curCol_ > col && curCol_ - col <= kMostBackspaces) {
    // Back over a cell or two, as after a typed digit: backspaces are shortest.
    return std::string(static_cast<std::size_t>(curCol_ - col), '\b');
  }
  return columnTo(col);
}

void Renderer::moveTo(std::string& out, int row, int col, int index) {
  if (curRow_ == row && curCol_ == col) return;
  std::string move = cursorTo(row, col);
  const auto shorter = [&move](std::string other) {
    if (other.size() < move.size()) move = std::move(other);
  };
  if (curRow_ == row) {
    shorter(columnMove(col));
  } else if (curRow_ > 0 && row == curRow_ + 1 && col == 1) {
    shorter("\r\n");
  } else if (lineFeedsGoDown_ && curRow_ > 0 && row > curRow_ && row - curRow_ <= kMostLineFeeds) {
    // Down a row or two (never past the last, so nothing scrolls).
    const std::string down(static_cast<std::size_t>(row - curRow_), '\n');
    shorter(col == 1 ? "\r" + down : down + columnMove(col));
  }
  // A few unchanged cells in the same colours are cheaper to write again
  // than to jump over.
  if (curRow_ == row && curCol_ > 0 && curCol_ < col) {
    const int skipped = col - curCol_;
    const std::string again = gapBytes(index - skipped, skipped);
    if (!again.empty() && again.size() < move.size()) move = again;
  }
  out += move;
  curRow_ = row;
  curCol_ = col;
}

std::string Renderer::gapBytes(int index, int count) const {
  std::string bytes;
  for (int i = index; i < index + count; ++i) {
    const Cell shown = shown_.cells[static_cast<std::size_t>(i)];
    if (penOf(shown) != pen_) return {};
    bytes += charset_.bytesFor(shown.ch);
  }
  return bytes;
}

void Renderer::setPen(std::string& out, const Pen& pen) {
  out += sgrChange(pen_, pen, mode_);
  pen_ = pen;
}

std::string Renderer::tooSmallMessage() {
  std::string out = "\x1b[0m\x1b[2J";
  pen_ = Pen{};  // the terminal's own colours, which are no palette colour
  int row = 1;
  const std::vector<std::string> paragraphs =
      tooSmallText_ ? tooSmallText_(size_.cols, size_.rows) : std::vector<std::string>();
  for (const std::string& paragraph : paragraphs) {
    for (const std::string& line : wrapText(paragraph, size_.cols)) {
      if (row > size_.rows) break;
      out += cursorTo(row++, 1) + charset_.convert(line);
    }
    ++row;  // a blank line between the languages
  }
  forgetCursor();
  messageShown_ = true;
  return out;
}

}  // namespace magcircuit
