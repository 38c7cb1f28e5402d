// SPDX-License-Identifier: MIT
// The status line's routines: text, colours, beep and where they leave the
// output position.
#include "circuit/status_line.h"

#include <gtest/gtest.h>

#include <functional>

#include "circuit/status_texts.h"
#include "support/case_names.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit::test {
namespace {

using test::PrintTo;

// One routine and the state it must leave behind. Attributes are text-mode bytes, foreground + 16
// * background, with 128 added for blinking: 78 is 14 + 16 * 4, yellow on red.
struct StatusCase {
  const char* name;
  std::function<void(Program&)> routine;
  int fieldRow;
  std::string_view text;
  int attr;       // of columns 1..79
  int attrAfter;  // current attribute afterwards
  int beeps;
  int rowAfter, colAfter;  // output position afterwards
};

class StatusLineTest : public ::testing::TestWithParam<StatusCase> {};

// FieldCol is 35 in every case, so an output position of 13,35 afterwards means that the routine
// went back to the entry field; 25,80 means that it stayed behind its 79 characters.
TEST_P(StatusLineTest, WritesItsTextInItsColours) {
  const StatusCase& c = GetParam();
  ScriptedTerminal term;
  Program p(term);
  // The colour has to be set before the clear, which fills the screen with it: 15 + 16 * 1 = 31 is
  // what the checks of column 80 and of rows 1 to 24 expect to find untouched.
  p.con.CONCOLOR(15, 1);
  p.con.CONCLEAR();
  p.state.FieldRow = c.fieldRow;
  p.state.FieldCol = 35;
  c.routine(p);
  const Screen& s = p.con.screen();
  EXPECT_EQ(rowText(s, 25, 1, 79), c.text);
  EXPECT_TRUE(rowAttrIs(s, 25, 1, 79, c.attr));
  EXPECT_EQ(s.at(25, 80), (Cell{' ', 31}));  // column 80 is never written
  EXPECT_EQ(p.con.attribute(), c.attrAfter);
  EXPECT_EQ(term.beeps, c.beeps);
  EXPECT_EQ(p.con.row(), c.rowAfter);
  EXPECT_EQ(p.con.col(), c.colAfter);
  for (int row = 1; row < 25; ++row) EXPECT_TRUE(rowAttrIs(s, row, 1, 80, 31)) << row;
}

// Row 25, columns 1 to 79, when a routine writes no text.
constexpr std::string_view kBlank(
    "                                                                               ");

// ShowSignError picks its text by FieldRow: row 9 is the table's first data row, row 11 its
// second, and at row 7 it only moves to 25,1. The three routines that end a calculation leave
// their own colours current, while the others go back to 31; only the divergence alert beeps.
INSTANTIATE_TEST_SUITE_P(
    Routines, StatusLineTest,
    ::testing::Values(
        StatusCase{"InputTitle", ShowInputTitle, 13, kInputTitle, 96, 31, 0, 13, 35},
        StatusCase{"ApproxTitle", ShowApproxTitle, 13, kApproxTitle, 96, 31, 0, 25, 80},
        StatusCase{"IterationTitle", ShowIterationTitle, 13, kIterationTitle, 96, 31, 0, 13, 35},
        StatusCase{"ZeroFlux", ShowZeroFluxError, 13, kZeroFluxAlert, 78, 31, 0, 25, 80},
        StatusCase{"SignsInRowOne", ShowSignError, 9, kSignsAlert, 78, 31, 0, 25, 80},
        StatusCase{"SignInLaterRows", ShowSignError, 11, kFluxSignAlert, 78, 31, 0, 25, 80},
        StatusCase{"SignAboveTheTable", ShowSignError, 7, kBlank, 31, 31, 0, 25, 1},
        StatusCase{"Divergence", ShowDivergence, 17, kDivergenceAlert, 78, 78, 1, 25, 80},
        StatusCase{"TooManyIterations", ShowTooManyIterations, 23, kTooManyIterationsAlert, 78, 78,
                   0, 25, 80},
        StatusCase{"CalculationEnded", showCalculationEnded, 13, kCalculationEndedAlert, 168, 168,
                   0, 25, 80}),
    test::CaseName());

// Reads the cell codes themselves, so these letters are held to their ASCII codes whatever the
// conversion to UTF-8 does. FieldRow 9 selects the alert that contains Um; the title then
// overwrites it in the same row.
TEST(StatusLineLatinLetters, UmInTheSignsAlertAndRInTheInputTitle) {
  ScriptedTerminal term;
  Program p(term);
  p.state.FieldRow = 9;
  ShowSignError(p);
  EXPECT_EQ(p.con.screen().at(25, 62).ch, 'U');
  EXPECT_EQ(p.con.screen().at(25, 63).ch, 'm');
  ShowInputTitle(p);
  EXPECT_EQ(p.con.screen().at(25, 40).ch, 'R');
}

}  // namespace
}  // namespace magcircuit::test
