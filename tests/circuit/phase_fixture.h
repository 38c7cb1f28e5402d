// SPDX-License-Identifier: MIT
#pragma once
// The calculation's phases over the cell model, keys from a script typed one
// at a time, as a student types after looking at the screen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "app/main_sequence.h"
#include "circuit/phases.h"
#include "circuit/status_texts.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit::test {

// Screen rows of the iteration table's data rows.
constexpr int tableRow(int n) {
  return 2 * n + 7;
}

// Texts several phases show, as the student sees them.
inline constexpr std::string_view kEmptyRow =
    " ║     │       │        │       │        │       │        │     │     │     ║   ";
inline constexpr std::string_view kSeparator =
    " ╟─────┼───────┼────────┼───────┼────────┼───────┼────────┼─────┼─────┼─────╢   ";

inline constexpr int kWhiteOnBlue = 31;
inline constexpr int kBlackOnBrown = 96;
inline constexpr int kYellowOnRed = 78;
inline constexpr int kBlinkingGreyOnGreen = 168;
inline constexpr int kBlackOnGrey = 112;

// Columns first..last (1-based) of a UTF-8 row text.
inline std::string columns(std::string_view utf8, int first, int last) {
  std::string out;
  int col = 0;
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    const unsigned char byte = static_cast<unsigned char>(utf8[k]);
    if ((byte & 0xC0) != 0x80) ++col;  // the first byte of a character
    if (col >= first && col <= last) out += utf8[k];
  }
  return out;
}

class PhaseTest : public ::testing::Test {
 protected:
  void SetUp() override { restartPoint(p); }

  // Each value typed and confirmed with Enter.
  void enter(std::initializer_list<std::string_view> values) {
    for (std::string_view v : values) {
      term.typeText(v);
      term.typeText("\r");
    }
  }
  // Input phase with these six cells, IW1, Rm0 1, IW2, ...
  void runInput(std::initializer_list<std::string_view> cells) {
    enter(cells);
    runInputPhase(p);
  }
  // Approximation phase with row 1 typed as voltage, flux, voltage, flux, ...
  void runRowOne(std::initializer_list<std::string_view> cells) {
    enter(cells);
    runApproximationPhase(p);
  }

  const Screen& screen() const { return p.con.screen(); }
  std::string text(int row, int first, int last) const {
    return rowText(screen(), row, first, last);
  }
  int attrAt(int row, int col) const { return screen().at(row, col).attr; }
  bool attrIs(int row, int first, int last, int attr) const {
    return rowAttrIs(screen(), row, first, last, attr);
  }
  // The entry field waits at this cell: its marker is there and the output
  // position was moved back onto it.
  ::testing::AssertionResult waitsAt(int row, int col) const {
    if (text(row, col, col) != "▄") {
      return ::testing::AssertionFailure() << "no marker at " << row << "," << col << "\n"
                                           << dump(screen());
    }
    if (p.con.row() != row || p.con.col() != col) {
      return ::testing::AssertionFailure()
             << "output position " << p.con.row() << "," << p.con.col();
    }
    return ::testing::AssertionSuccess();
  }

  ScriptedTerminal term;
  Program p{term};
};

}  // namespace magcircuit::test
