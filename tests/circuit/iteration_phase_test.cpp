// SPDX-License-Identifier: MIT
// The iteration phase: rows 2 to 8, their checks and the three ends.
//
// Expected voltages, errors and result cells come from
// tests/circuit/tools/reference_calc.py, an independent model of the
// calculation in single precision; its output is quoted at each case.
#include <array>
#include <vector>

#include "circuit/phase_fixture.h"
#include "core/unwind.h"
#include "support/case_names.h"

namespace magcircuit::test {
namespace {

using test::PrintTo;

// A converging circuit; fluxes read off the curve 2.4 Um / (150 + |Um|) at
// the voltages shown:
//   row 1 typed [('200', '1.371'), ('50', '.600'), ('-150', '-1.20')]
//   row 2 shows ['   110', '    11', '  -110'], typed ['1.015', '.164', '-1.01'],
//         errors [' 26', ' 44', '  9'], count 0
//   row 3 shows ['    88', ' 7.440', '  -101'], typed ['.887', '.113', '-.966'],
//         errors ['  8', '  4', '  3'], count 0
//   row 4 shows ['    82', ' 7.179', '   -97'], ...
class ConvergingCircuitTest : public PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    runInput({"800", "3", "500", "2", "0", "4"});
    runRowOne({"200", "1.371", "50", ".600", "-150", "-1.20"});
  }
  void typeRowTwo() { enter({"1.015", ".164", "-1.01"}); }
};

TEST_F(ConvergingCircuitTest, RowsShowTheComputedVoltagesAndErrors) {
  term.typeText(" ");  // Space means nothing in row 2
  typeRowTwo();
  enter({".887", ".113", "-.966"});
  EXPECT_THROW(runIterationPhase(p), ScriptExhausted);
  EXPECT_EQ(text(tableRow(2), 1, 80),
            " ║  2  │    110│ 1.015  │     11│ .164   │   -110│ -1.01  │ 26  │ 44  │  9  ║   ");
  EXPECT_EQ(text(tableRow(3), 1, 80),
            " ║  3  │     88│ .887   │  7.440│ .113   │   -101│ -.966  │  8  │  4  │  3  ║   ");
  EXPECT_EQ(text(tableRow(4), 1, 80),
            " ║  4  │     82│ ▄      │       │        │       │        │     │     │     ║   ");
  for (int row = 9; row <= 24; ++row) EXPECT_TRUE(attrIs(row, 1, 80, kWhiteOnBlue)) << row;
  // Row 1 keeps the typed pairs and its dashes.
  EXPECT_EQ(text(tableRow(1), 1, 80),
            " ║  1  │ 200   │ 1.371  │ 50    │ .600   │ -150  │ -1.20  │  -  │  -  │  -  ║   ");
  EXPECT_EQ(text(25, 1, 79), kIterationTitle);
  EXPECT_TRUE(attrIs(25, 1, 79, kBlackOnBrown));
  EXPECT_TRUE(waitsAt(tableRow(4), 18));
  EXPECT_EQ(p.state.IterationNo, 4);
  EXPECT_EQ(p.calc.DivergenceCount, 0);
  EXPECT_EQ(term.beeps, 0);
}

TEST_F(ConvergingCircuitTest, F1ShowsTheHelpOfTheIterations) {
  term.type({fkey(1)});
  EXPECT_THROW(runIterationPhase(p), ScriptExhausted);
  EXPECT_NE(text(5, 1, 80).find("Метод итераций"), std::string::npos) << dump(screen());
}

struct RejectedFlux {
  const char* name;
  std::vector<std::string_view> accepted;  // fluxes before the rejected one
  std::string_view typed;
  int branch;
  std::string_view alert;
};

class RowTwoRejectionTest : public ConvergingCircuitTest,
                            public ::testing::WithParamInterface<RejectedFlux> {};

TEST_P(RowTwoRejectionTest, AlertBeepAndTheFluxAgain) {
  const RejectedFlux& c = GetParam();
  for (std::string_view v : c.accepted) enter({v});
  enter({c.typed});
  EXPECT_THROW(runIterationPhase(p), ScriptExhausted);
  EXPECT_EQ(text(25, 1, 79), c.alert);
  EXPECT_TRUE(attrIs(25, 1, 79, kYellowOnRed));
  EXPECT_EQ(term.beeps, 1);
  const int col = 17 * c.branch + 1;
  EXPECT_EQ(text(tableRow(2), col, col + 5), "▄     ") << dump(screen());
  EXPECT_TRUE(waitsAt(tableRow(2), col));
  EXPECT_EQ(p.con.attribute(), kWhiteOnBlue);
  // The computed voltage stays; only the flux is asked for again.
  EXPECT_EQ(text(tableRow(2), 17 * c.branch - 7, 17 * c.branch - 2),
            (std::array<std::string_view, 3>{"   110", "    11", "  -110"}[c.branch - 1]));
}

INSTANTIATE_TEST_SUITE_P(
    Fluxes, RowTwoRejectionTest,
    ::testing::Values(
        RejectedFlux{"NegativeForPositiveVoltage", {}, "-1", 1, kFluxSignAlert},
        RejectedFlux{"PositiveForNegativeVoltage", {"1.015", ".164"}, "1.01", 3, kFluxSignAlert},
        RejectedFlux{"Zero", {"1.015"}, "0", 2, kZeroFluxAlert},
        RejectedFlux{"Empty", {}, "", 1, kZeroFluxAlert}),
    test::CaseName());

TEST_F(ConvergingCircuitTest, AcceptedFluxAfterARejectionRestoresTheTitle) {
  enter({"-1", "1.015"});
  EXPECT_THROW(runIterationPhase(p), ScriptExhausted);
  EXPECT_EQ(text(25, 1, 79), kIterationTitle);
  EXPECT_EQ(text(tableRow(2), 18, 24), "1.015  ");
  EXPECT_TRUE(waitsAt(tableRow(2), 35));
}

// The result row when Space comes in the first flux cell of row 3:
//   result row 2: voltages [' 87.67', ' 7.440', '-100.8'] fluxes [' 1.01', ' 0.16', '-1.01']
//                 errors [' 26', ' 44', '  9']
TEST_F(ConvergingCircuitTest, SpaceInRowThreeHighlightsRowTwo) {
  typeRowTwo();
  term.typeText("7 ");  // typed characters are cleared with the row
  runIterationPhase(p);
  EXPECT_EQ(text(25, 1, 79), kCalculationEndedAlert);
  EXPECT_TRUE(attrIs(25, 1, 79, kBlinkingGreyOnGreen));
  EXPECT_EQ(text(tableRow(3), 1, 80), kEmptyRow);
  EXPECT_TRUE(attrIs(tableRow(3), 1, 80, kWhiteOnBlue));
  EXPECT_EQ(text(tableRow(2), 1, 80),
            " ║  2  │  87.67│  1.01  │  7.440│  0.16  │ -100.8│ -1.01  │ 26  │ 44  │  9  ║   ");
  for (int row = tableRow(2) - 1; row <= tableRow(2) + 1; ++row) {
    EXPECT_TRUE(attrIs(row, 1, 80, kBlackOnGrey)) << row;
  }
  EXPECT_EQ(text(tableRow(2) - 1, 1, 80), kSeparator);
  EXPECT_EQ(text(tableRow(2) + 1, 1, 80), kSeparator);
  EXPECT_TRUE(attrIs(tableRow(2) - 2, 1, 80, kWhiteOnBlue));
  EXPECT_EQ(p.state.IterationNo, 2);
  EXPECT_EQ(p.state.FieldRow, tableRow(2));
  EXPECT_EQ(p.con.attribute(), kBlackOnGrey);
  EXPECT_EQ(term.beeps, 0);
}

// Branch 1 taken with .887, branch 2 rejected with -.113 (wrong sign), then Space:
//   result row 2: voltages [' 87.67', ' 7.440', '-100.8'] fluxes [' 0.89', '-0.11', '-1.01']
TEST_F(ConvergingCircuitTest, ResultRowShowsTheFluxesAsTheyStand) {
  typeRowTwo();
  enter({".887", "-.113"});
  term.typeText(" ");
  runIterationPhase(p);
  EXPECT_EQ(term.beeps, 1);
  EXPECT_EQ(text(25, 1, 79), kCalculationEndedAlert);
  EXPECT_EQ(text(tableRow(2), 1, 80),
            " ║  2  │  87.67│  0.89  │  7.440│ -0.11  │ -100.8│ -1.01  │ 26  │ 44  │  9  ║   ");
  EXPECT_EQ(text(tableRow(3), 1, 80), kEmptyRow);
}

// Branch 1 has Um = 0 in row 1, so its secant resistance is 0 and every new
// voltage of it is exactly 0: any flux is taken, and its error stays 999
// (" >99 "), which counts as not decreasing in every row.
struct LastRowCase {
  const char* name;
  std::array<std::string_view, 6> rowOne;
  std::array<std::array<std::string_view, 3>, 7> rows;
  int count;
  std::string_view alert;
  int beeps;
};

class LastRowTest : public PhaseTest, public ::testing::WithParamInterface<LastRowCase> {};

TEST_P(LastRowTest, DivergenceIsTestedBeforeTheRowLimit) {
  const LastRowCase& c = GetParam();
  runInput({"100", "2", "800", "3", "500", "2"});
  for (std::string_view v : c.rowOne) enter({v});
  runApproximationPhase(p);
  for (const auto& row : c.rows) {
    for (std::string_view v : row) enter({v});
  }
  runIterationPhase(p);
  EXPECT_EQ(p.calc.DivergenceCount, c.count);
  EXPECT_EQ(text(25, 1, 79), c.alert);
  EXPECT_TRUE(attrIs(25, 1, 79, kYellowOnRed));
  EXPECT_EQ(p.con.attribute(), kYellowOnRed);
  EXPECT_EQ(term.beeps, c.beeps);
  EXPECT_EQ(p.state.IterationNo, 8);
  // row 8 shows [' 0.000', '   110', '    31'], errors [' >99 ', '  0', '  1']
  EXPECT_EQ(text(tableRow(8), 1, 80),
            " ║  8  │  0.000│ 0      │    110│ 1.015  │     31│ .411   │ >99 │  0  │  1  ║   ");
}

INSTANTIATE_TEST_SUITE_P(Counts, LastRowTest,
                         ::testing::Values(
                             // counts after rows 2..8: 1 2 3 4 6 7 8
                             LastRowCase{"EightIsTooManyIterations",
                                         {"0", "1", "200", "1.371", "-150", "-1.20"},
                                         {{{"0", "1.159", ".591"},
                                           {"0", "1.067", ".454"},
                                           {"0", "1.031", ".422"},
                                           {"0", "1.021", ".411"},
                                           {"0", "1.015", ".422"},
                                           {"0", "1.015", ".411"},
                                           {"0", "1.015", ".411"}}},
                                         8,
                                         kTooManyIterationsAlert,
                                         0},
                             // counts after rows 2..8: 1 2 3 4 7 8 9
                             LastRowCase{"NineIsDivergence",
                                         {"0", "1", "100", ".960", "-100", "-.960"},
                                         {{{"0", ".999", ".505"},
                                           {"0", "1.010", ".433"},
                                           {"0", "1.015", ".411"},
                                           {"0", "1.015", ".411"},
                                           {"0", "1.015", ".422"},
                                           {"0", "1.015", ".411"},
                                           {"0", "1.015", ".411"}}},
                                         9,
                                         kDivergenceAlert,
                                         1}),
                         test::CaseName());

// Branch 1's Mmf equals the seed's node voltage, every value exact in binary:
// its next voltage is exactly 0 while its secant resistance 10134 / 0.125 =
// 81072 is not. Row 2 takes its flux unchecked and keeps that resistance:
//   row 2 shows [' 0.000', '   100', '  -100'], typed ['7', '125', '-250'],
//         errors [' >99 ', ' 25', ' 50'], count 0
//   row 3 shows ['    21', '   133', '   -67'],
//         secant resistances [81072.0, 800.0, 400.0]
TEST_F(PhaseTest, ComputedVoltageOfZeroKeepsTheSecantResistanceOfTheRowBefore) {
  runInput({"100", ".5", "200", "0", "0", "0"});
  runRowOne({"10134", "125", "8192", "125", "8192", "125"});
  enter({"7", "125", "-250"});
  enter({"1", "1"});  // row 3 shows each branch's voltage at its turn
  EXPECT_THROW(runIterationPhase(p), ScriptExhausted);
  EXPECT_EQ(term.beeps, 0);
  EXPECT_EQ(text(tableRow(2), 1, 80),
            " ║  2  │  0.000│ 7      │    100│ 125    │   -100│ -250   │ >99 │ 25  │ 50  ║   ");
  // With a secant resistance of 0 instead, branch 1 would stay at 0.000
  // with an error of 999, and the count would be 1.
  EXPECT_EQ(p.calc.DivergenceCount, 0);
  EXPECT_EQ(text(tableRow(3), 1, 50), " ║  3  │     21│ 1      │    133│ 1      │    -67│");
  EXPECT_TRUE(waitsAt(tableRow(3), 52));
  EXPECT_EQ(text(25, 1, 79), kIterationTitle);
}

TEST_F(PhaseTest, AllBranchesFailingDivergeAtTheEndOfRowFour) {
  runInput({"100", "1", "200", "2", "300", "3"});
  runRowOne({"0", "1", "0", "1", "0", "1"});
  for (int row = 2; row <= 4; ++row) enter({"0", "0", "0"});
  runIterationPhase(p);
  EXPECT_EQ(p.calc.DivergenceCount, 9);
  EXPECT_EQ(p.state.IterationNo, 4);
  EXPECT_EQ(text(25, 1, 79), kDivergenceAlert);
  EXPECT_EQ(term.beeps, 1);
  for (int n = 2; n <= 4; ++n) {
    EXPECT_EQ(text(tableRow(n), 1, 80),
              " ║  " + std::to_string(n) +
                  "  │  0.000│ 0      │  0.000│ 0      │  0.000│ 0      │ >99 │ >99 │ >99 ║   ");
  }
  EXPECT_EQ(text(tableRow(5), 1, 80), kEmptyRow);
}

}  // namespace
}  // namespace magcircuit::test
