// SPDX-License-Identifier: MIT
#pragma once
// Turns frames of the cell model into the bytes that make a terminal show
// them. Pure: it remembers what the terminal shows and answers each new
// frame with only the changes, but does no I/O itself.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/cells.h"
#include "terminal/charset.h"
#include "terminal/palette.h"
#include "terminal/repeat_scope.h"
#include "terminal/term_size.h"

namespace magcircuit {

// The paragraphs (code page 866) a terminal of the given size shows while
// it is smaller than the screen.
using TooSmallText = std::function<std::vector<std::string>(int cols, int rows)>;

class Renderer {
 public:
  Renderer(ColorMode mode, OutputCharset charset, TermSize size, TooSmallText tooSmall = {});

  // What the terminal can do beyond writing cells: erase a run of cells in
  // the current background colour (back-colour-erase, with ECH), and repeat
  // the last character (REP), ASCII characters only or any. Without them
  // every cell is written. May change between frames (a terminal's late
  // answer names it as one that repeats any character).
  void setShortcuts(bool eraseInBackground, RepeatScope repeats) {
    eraseRuns_ = eraseInBackground;
    repeats_ = repeats;
  }

  // A line feed goes straight down, no carriage return with it (output that
  // is not post-processed): a move a row or two down is then a line feed a
  // row and the move along it.
  void setLineFeedsGoDown(bool straightDown) { lineFeedsGoDown_ = straightDown; }

  // Colours are to be written another way from now on (a terminal's late
  // answer vouched for more): everything is drawn again in them.
  std::string changeColorMode(ColorMode mode) {
    mode_ = mode;
    return repaint(size_);
  }

  // The bytes that bring the terminal to this frame; empty when nothing changed.
  std::string render(const Screen& screen);
  // Flips the blink phase and repaints the blinking characters of the last
  // frame; the blanks between them are left as they are.
  std::string toggleBlink();
  // The terminal has a new size: everything is drawn again.
  std::string resize(TermSize size);
  // The terminal's contents and colours are lost (after a suspend): everything
  // is drawn again, at the size it has now.
  std::string repaint(TermSize size);

  // Smaller than 80 x 23: a message stands where the screen would be. With
  // 24 or 23 rows the screen is shown without its spare blank rows.
  bool tooSmall() const { return size_.cols < kCols || size_.rows < kRows - kSpareRows; }
  // The cell of the screen shown at a terminal cell (both from 1), for a
  // mouse click; nullopt where no cell of the screen is shown.
  std::optional<std::pair<int, int>> screenCellAt(int termRow, int termCol) const;
  // The last frame has visible cells with the blink bit (blanks do not
  // count), so the blink timer must run.
  bool blinking() const { return blinking_; }
  bool blinkVisible() const { return blinkVisible_; }
  TermSize size() const { return size_; }
  ColorMode colorMode() const { return mode_; }

 private:
  Cell shownAs(Cell cell) const;
  std::string paint(const Screen& screen);
  std::string tooSmallMessage();
  void moveTo(std::string& out, int row, int col, int index);
  std::string columnMove(int col) const;
  std::optional<Cell> clearedTo(const Screen& screen) const;
  // Cells from index on, along its row, that show as the same cell.
  int runFrom(const Screen& screen, int index) const;
  // Writes a cell and as many of the same cells after it as can go in one
  // shortcut; returns how many cells it wrote.
  int writeRun(std::string& out, const Screen& screen, int index, Cell cell);
  // The terminal repeats this character's bytes on REP.
  bool repeatable(const std::string& bytes) const;
  std::string gapBytes(int index, int count) const;
  void setPen(std::string& out, const Pen& pen);
  // The terminal row that shows a screen row; 0 for a spare row left out.
  int termRow(int screenRow) const;
  void forgetCursor() { curRow_ = curCol_ = 0; }

  ColorMode mode_;
  OutputCharset charset_;
  TooSmallText tooSmallText_;
  TermSize size_;
  int rowOffset_ = 0;
  int hiddenRows_ = 0;  // spare rows left out on a terminal of fewer than 25 rows
  int colOffset_ = 0;

  std::optional<Screen> frame_;  // the last frame asked for
  Screen shown_{};               // the cells as the terminal shows them
  bool fresh_ = true;            // the terminal must be cleared and drawn whole
  bool messageShown_ = false;
  bool blinking_ = false;
  bool blinkVisible_ = true;
  bool eraseRuns_ = false;
  bool lineFeedsGoDown_ = false;
  RepeatScope repeats_ = RepeatScope::None;
  Pen pen_{};
  int curRow_ = 0;  // the terminal's cursor, 1-based; 0 when not known
  int curCol_ = 0;
};

}  // namespace magcircuit
