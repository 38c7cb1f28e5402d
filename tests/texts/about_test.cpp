// SPDX-License-Identifier: MIT
#include "texts/about.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/main_sequence.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::dump;

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restartPoint(p);
    // The screen is filled before the copy is taken, so a cell that the window fails to put back
    // shows up as a difference.
    test::fillWithText(p.con.screen(), 2);
    before = p.con.screen();
  }
  TrapState f5() const { return p.traps.traps[1].state; }

  // Must stay above p, which is constructed with it.
  test::ScriptedTerminal term;
  Program p{term};
  Screen before;
};

TEST_F(AboutTest, WindowCellForCell) {
  // No key is typed, so the call ends by exception with the window still open, and its cells,
  // count and trap can be examined.
  EXPECT_THROW(ABOUTSCREEN(p), test::ScriptExhausted);
  const Screen& s = p.con.screen();
  const Screen expected = test::withWindow(before, test::aboutWindow());
  // These rows have a check of their own, which returns an empty string when the row is right.
  for (int row : test::kCreditRows) {
    EXPECT_EQ(test::creditRowFault(s, row), "") << "credit row " << row;
  }
  // Everything but the credit rows is fixed.
  for (int row = 1; row <= kRows; ++row) {
    if (std::find(std::begin(test::kCreditRows), std::end(test::kCreditRows), row) !=
        std::end(test::kCreditRows)) {
      continue;
    }
    for (int col = 1; col <= kCols; ++col) {
      // ASSERT stops at the first wrong cell, so the screen is dumped once and not for each
      // difference.
      ASSERT_EQ(s.at(row, col), expected.at(row, col)) << row << "," << col << "\n" << dump(s);
    }
  }
  // The credit rows' shadow and the cells outside the window are as the rest.
  for (int row : test::kCreditRows) {
    EXPECT_EQ(s.at(row, 70), (Cell{' ', 0}));
    EXPECT_EQ(s.at(row, 71), (Cell{' ', 0}));
    EXPECT_EQ(s.at(row, 10), before.at(row, 10));
    EXPECT_EQ(s.at(row, 72), before.at(row, 72));
  }
  EXPECT_EQ(p.windows.WindowCount, 1);
  EXPECT_EQ(f5(), TrapState::Off);
  EXPECT_EQ(term.pauses, 8);  // the growing opening's passes
}

TEST_F(AboutTest, CreditLinesNameTheProgram) {
  EXPECT_THROW(ABOUTSCREEN(p), test::ScriptExhausted);
  std::string credits;
  // The rows are joined first, so the name may stand on any of them.
  for (int row : test::kCreditRows) credits += test::rowText(p.con.screen(), row, 12, 68);
  EXPECT_NE(credits.find("magcircuit"), std::string::npos);
}

// All the keys go through one program in turn, so each closing must leave the state fit for the
// next opening. F5 closes the window like the others because its trap is off meanwhile.
TEST_F(AboutTest, AnyKeyClosesItF5Included) {
  for (const Key& key : {test::esc(), test::enter(), Key::ordinary(' '), Key::ordinary('3'),
                         test::fkey(5), test::shiftF(5)}) {
    term.type({key});
    ABOUTSCREEN(p);
    EXPECT_EQ(p.con.screen(), before) << "closed by " << int(key.text.back());
    EXPECT_EQ(p.windows.WindowCount, 0);
    EXPECT_EQ(f5(), TrapState::On);
    // The closing key is used up and does not reach the program afterwards.
    EXPECT_FALSE(p.con.CONKEYWAITING());
  }
}

}  // namespace
}  // namespace magcircuit
