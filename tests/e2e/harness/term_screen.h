// SPDX-License-Identifier: MIT
#pragma once
// The emulated terminal: the program's output fed into a terminal emulator
// (libvterm) and read back cell by cell, colours included. Usable on its own
// (feed it bytes) or through PtyProgram. Rows and columns count from 1, as
// the program counts them.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "e2e/harness/colours.h"
#include "e2e/harness/emulator_quirks.h"

namespace magcircuit::e2e {

// One emulated cell as the terminal shows it.
struct CellView {
  std::string ch = " ";  // UTF-8; an erased cell is a space
  // Colours as shown: reverse video is applied, and bold on one of the eight
  // low indexed colours shows it bright, as 16-colour terminals do.
  int fg = kDefaultColour;
  int bg = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;

  // The DOS attribute byte (fg + 16 * bg, +128 when blinking), or -1 when
  // fg or bg is not a DOS colour or bg is a bright colour.
  int attr() const;
};
std::ostream& operator<<(std::ostream& os, const CellView& cell);

class TermScreen {
 public:
  TermScreen(int cols, int rows);
  ~TermScreen();
  TermScreen(const TermScreen&) = delete;
  TermScreen& operator=(const TermScreen&) = delete;

  // Bytes the program wrote, in order; sequences may be cut anywhere.
  void feed(std::string_view bytes);
  // From now on the terminal differs from the library's so (see
  // emulator_quirks.h).
  void setQuirks(const EmulatorQuirks& quirks);
  void resize(int cols, int rows);
  // Answers the terminal owes the program (cursor position reports and the
  // like); taken out, so each answer is returned once.
  std::string takeReplies();

  int cols() const;
  int rows() const;

  // Columns first..last of a row as UTF-8 (last defaults to the last column).
  std::string rowText(int row, int first = 1, int last = 0) const;
  // A cell outside the screen reads as an empty string in default colours.
  CellView cellAt(int row, int col) const;
  // Where the text first stands on the screen, searched row by row, as
  // {row, col} of its first character; nullopt when it is nowhere.
  std::optional<std::pair<int, int>> find(std::string_view text) const;
  // True when every cell of columns first..last of the row has this DOS
  // attribute byte; on false, *where names the first cell that differs.
  bool rowAttrIs(int row, int first, int last, int attr, std::string* where = nullptr) const;
  // The whole screen as text, one line per row, for failure messages.
  std::string dump() const;
  // The attributes of rows firstRow..lastRow, one hex byte per cell ("--"
  // where not a DOS attribute), for failure messages.
  std::string dumpAttrs(int firstRow = 1, int lastRow = 0) const;

  bool cursorVisible() const;
  bool altScreenActive() const;  // DEC modes 47, 1047 and 1049
  // Mouse buttons reported (mode 1000) in the SGR form (mode 1006): a click
  // would reach the program as a report.
  bool mouseReported() const;
  // Either mode on: the terminal would send reports, in some form.
  bool anyMouseMode() const;
  // Cursor position, 1-based: {row, col}.
  std::pair<int, int> cursorPos() const;
  // True when the pen is back to the terminal's defaults: default colours,
  // no bold, blink, reverse or underline.
  bool penIsDefault() const;
  int bells() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace magcircuit::e2e
