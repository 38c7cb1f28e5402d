// SPDX-License-Identifier: MIT
// The input phase: the table, its six cells and the all-zero rule.
#include <array>

#include "circuit/phase_fixture.h"
#include "core/unwind.h"
#include "support/case_names.h"

namespace magcircuit::test {
namespace {

using test::PrintTo;

// Screen rows 7 to 16, columns 1 to 79, indexed by row - 7. Entry 8, screen row 15, is the entry
// row without a marker; the drawing test compares that row with kEntryRowWaiting instead, because
// the phase is already waiting in the first cell by then.
const std::array<std::string_view, 10> kTable = {
    "              ╔══════════════╤══════════════╤══════════════╗                   ",
    "              ║   ВЕТВЬ 1    │   ВЕТВЬ 2    │   ВЕТВЬ 3    ║                   ",
    "              ╟───────┬──────┼───────┬──────┼───────┬──────╢                   ",
    "              ║  IW   │ Rm0/ │  IW   │ Rm0/ │  IW   │ Rm0/ ║                   ",
    "              ║       │100000│       │100000│       │100000║                   ",
    "              ╠═══════╪══════╪═══════╪══════╪═══════╪══════╣                   ",
    "              ║   A   │ 1/Гн │   А   │ 1/Гн │   А   │ 1/Гн ║                   ",
    "              ╟───────┼──────┼───────┼──────┼───────┼──────╢                   ",
    "              ║       │      │       │      │       │      ║                   ",
    "              ╚═══════╧══════╧═══════╧══════╧═══════╧══════╝                   ",
};

// Row 15 as drawn, with the marker in the IW cell of branch 1.
constexpr std::string_view kEntryRowWaiting =
    "              ║ ▄     │      │       │      │       │      ║                   ";

using InputPhaseTest = PhaseTest;

// With no keys scripted, the phase draws everything, asks for the first cell and leaves by
// ScriptExhausted, so the checks see the screen as it stands before anything is typed.
TEST_F(InputPhaseTest, DrawsTitleAndTableCellForCell) {
  EXPECT_THROW(runInputPhase(p), ScriptExhausted);
  for (int k = 0; k < 10; ++k) {
    const int row = 7 + k;
    const std::string_view expected = row == 15 ? kEntryRowWaiting : kTable[k];
    EXPECT_EQ(text(row, 1, 79), expected) << "row " << row;
    EXPECT_TRUE(attrIs(row, 1, 80, kWhiteOnBlue)) << "row " << row;
    EXPECT_EQ(text(row, 80, 80), " ");
  }
  // The unit under branch 1 is the Latin A, under branches 2 and 3 the Cyrillic one.
  EXPECT_EQ(screen().at(13, 19).ch, 'A');
  // 128 is the capital Cyrillic A in code page 866. The two letters look alike in kTable, so their
  // cell codes are compared here.
  EXPECT_EQ(screen().at(13, 34).ch, 128);
  EXPECT_EQ(text(25, 1, 79), kInputTitle);
  EXPECT_TRUE(attrIs(25, 1, 79, kBlackOnBrown));
  // The title fills 79 columns; column 80 stays a blank in the table's colours.
  EXPECT_EQ(screen().at(25, 80), (Cell{' ', kWhiteOnBlue}));
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(text(row, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(waitsAt(15, 17));
  EXPECT_EQ(p.con.attribute(), kWhiteOnBlue);
}

// IW is stored as typed, while Rm0 is typed in units of 100000: "-.25" becomes -25000 and "2.500"
// becomes 250000.
TEST_F(InputPhaseTest, CellsAreAskedForInOrderAndStored) {
  // The last Rm0 has five characters: its echo's blank covers the border.
  runInput({"800", "3", "500", "-.25", "-20", "2.500"});
  // "2.500" fills columns 55 to 59, so the blank after it lands on the border in column 60. The
  // four characters of "-.25" end in column 43, and their blank leaves the border in column 45
  // standing.
  EXPECT_EQ(text(15, 15, 60), "║ 800   │ 3    │ 500   │ -.25 │ -20   │ 2.500 ");
  EXPECT_EQ(p.calc.Mmf[1], 800.0f);
  EXPECT_EQ(p.calc.Mmf[2], 500.0f);
  EXPECT_EQ(p.calc.Mmf[3], -20.0f);
  EXPECT_EQ(p.calc.GapResistance[1], 300000.0f);
  EXPECT_EQ(p.calc.GapResistance[2], -25000.0f);
  EXPECT_EQ(p.calc.GapResistance[3], 250000.0f);
  EXPECT_EQ(term.beeps, 0);
  EXPECT_EQ(text(25, 1, 79), kInputTitle);
}

// FieldRow and FieldCol must follow the open cell, since the status line's titles put the output
// position back there.
TEST_F(InputPhaseTest, EachCellOpensWhereTheLastOneClosed) {
  const struct {
    int typed;
    int col;
  } cells[] = {{0, 17}, {1, 25}, {2, 32}, {3, 40}, {4, 47}, {5, 55}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.typed);
    // Each run ends by an exception in the middle of the phase, so every case gets its own
    // terminal and program, with restartPoint called as the fixture does for p.
    test::ScriptedTerminal t;
    Program q(t);
    restartPoint(q);
    for (int k = 0; k < c.typed; ++k) t.typeText("1\r");
    EXPECT_THROW(runInputPhase(q), ScriptExhausted);
    EXPECT_EQ(rowText(q.con.screen(), 15, c.col, c.col), "▄");
    EXPECT_EQ(q.state.FieldRow, 15);
    EXPECT_EQ(q.state.FieldCol, c.col);
  }
}

struct ZeroSumCase {
  const char* name;
  std::array<std::string_view, 6> cells;
};

class InputZeroSumTest : public PhaseTest, public ::testing::WithParamInterface<ZeroSumCase> {};

// Six confirmed cells would normally end the phase. That it runs out of keys instead, with the
// marker back in an empty first cell, shows that it began again, and without a beep.
TEST_P(InputZeroSumTest, TableIsDrawnAgainAndInputStartsOver) {
  for (std::string_view cell : GetParam().cells) enter({cell});
  EXPECT_THROW(runInputPhase(p), ScriptExhausted);
  EXPECT_EQ(text(15, 1, 79), kEntryRowWaiting) << dump(screen());
  EXPECT_TRUE(waitsAt(15, 17));
  EXPECT_EQ(text(25, 1, 79), kInputTitle);
  EXPECT_EQ(term.beeps, 0);
}

// The rule looks at the sum, not at each cell: 50000 + (-.5 * 100000) = 0 starts over although two
// cells are not zero. Empty cells, a lone "." and a lone "-" count as 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, InputZeroSumTest,
    ::testing::Values(ZeroSumCase{"AllEmpty", {"", "", "", "", "", ""}},
                      ZeroSumCase{"MmfCancelledByNegativeGap", {"50000", "-.5", "", "", "", ""}},
                      ZeroSumCase{"ZerosTyped", {"0", "-0", "0.0", ".", "-", "00"}}),
    test::CaseName());

// The first six empty cells use up one round; the next six are the second round, where a single
// nonzero cell is enough for the phase to return.
TEST_F(InputPhaseTest, AcceptedAfterARedraw) {
  runInput({"", "", "", "", "", "", "1", "", "", "", "", ""});
  EXPECT_EQ(p.calc.Mmf[1], 1.0f);
  EXPECT_EQ(p.calc.InputSum, 1.0f);
  EXPECT_EQ(text(15, 15, 23), "║ 1     │");
}

// The request comes in the middle of the third cell, after "5" and before "00", to show that the
// phase does not wait for the cell to be confirmed.
TEST_F(InputPhaseTest, RestartRequestLeavesThePhase) {
  // A handler that raises the request, as the finish menu's second choice does.
  TRAPSET(p.traps, TrapKey::F5, [this] { p.state.RestartRequested = 1; });
  enter({"800", "3"});
  term.typeText("5");
  term.type({fkey(5)});
  term.typeText("00\r");
  EXPECT_THROW(runInputPhase(p), RestartUnwind);
  // The "00" after F5 never reaches the field: the phase unwinds before it takes another key.
  EXPECT_EQ(text(15, 32, 33), "5▄");
  // A cell is stored when it is confirmed, not at the end of the phase, so the first value is
  // there even after the unwind.
  EXPECT_EQ(p.calc.Mmf[1], 800.0f);
}

}  // namespace
}  // namespace magcircuit::test
