// SPDX-License-Identifier: MIT
// The approximation phase: the iteration table and row 1 with its checks.
#include <array>

#include "circuit/phase_fixture.h"
#include "core/unwind.h"

namespace magcircuit::test {
namespace {

const std::array<std::string_view, 5> kHead = {
    " ╔═════╤════════════════╤════════════════╤════════════════╤═════════════════╗",
    " ║     │    ВЕТВЬ 1     │    ВЕТВЬ 2     │    ВЕТВЬ 3     │  О Ш И Б К И    ║",
    " ║  N  ├───────┬────────┼───────┬────────┼───────┬────────┼─────┬─────┬─────╢",
    " ║ П/П │  Um   │ Ф/1000 │  Um   │ Ф/1000 │  Um   │ Ф/1000 │  %  │  %  │  %  ║",
    " ╠═════╪═══════╪════════╪═══════╪════════╪═══════╪════════╪═════╪═════╪═════╣",
};
constexpr std::string_view kBottom =
    " ╚═════╧═══════╧════════╧═══════╧════════╧═══════╧════════╧═════╧═════╧═════╝";

class ApproximationPhaseTest : public PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    runInput({"800", "3", "500", "2", "0", "4"});
  }
};

TEST_F(ApproximationPhaseTest, DrawsTheIterationTableCellForCell) {
  EXPECT_THROW(runApproximationPhase(p), ScriptExhausted);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(text(4 + k, 1, 77), kHead[k]) << "row " << 4 + k;
    // The head is shorter than the row: the input table's blanks stay.
    EXPECT_EQ(text(4 + k, 78, 80), "   ");
  }
  for (int row = 10; row <= 22; row += 2) EXPECT_EQ(text(row, 1, 80), kSeparator) << row;
  for (int row = 11; row <= 23; row += 2) EXPECT_EQ(text(row, 1, 80), kEmptyRow) << row;
  EXPECT_EQ(text(9, 1, 10), " ║  1  │ ▄");
  EXPECT_EQ(text(9, 11, 80), columns(kEmptyRow, 11, 80));
  EXPECT_EQ(text(24, 1, 80), std::string(kBottom) + "   ");
  for (int row = 4; row <= 24; ++row) EXPECT_TRUE(attrIs(row, 1, 80, kWhiteOnBlue)) << row;
  EXPECT_EQ(text(25, 1, 79), kApproxTitle);
  EXPECT_TRUE(attrIs(25, 1, 79, kBlackOnBrown));
  EXPECT_TRUE(waitsAt(9, 10));
  EXPECT_EQ(p.con.attribute(), kWhiteOnBlue);
}

TEST_F(ApproximationPhaseTest, AcceptedPairsGetADashAndTheBranchesFollowInOrder) {
  enter({"200", "1.371"});
  term.typeText("50");
  EXPECT_THROW(runApproximationPhase(p), ScriptExhausted);
  EXPECT_EQ(text(9, 10, 23), "200   │ 1.371 ");
  EXPECT_EQ(text(9, 60, 64), "  -  ");
  EXPECT_EQ(text(9, 27, 29), "50▄");
  EXPECT_EQ(p.calc.BranchVoltage[1], 200.0f);
  // 1.371 / 1000 rounded once: one step above the float nearest to 0.001371.
  EXPECT_EQ(p.calc.Flux[1], 0x1.676642p-10f);
  EXPECT_EQ(text(25, 1, 79), kApproxTitle);
}

TEST_F(ApproximationPhaseTest, ZeroFluxIsAskedForAgainWithTheAlertStanding) {
  // Five characters that are zero: the fifth stays until covered.
  enter({"50", "0.000"});
  term.typeText("2");
  EXPECT_THROW(runApproximationPhase(p), ScriptExhausted);
  EXPECT_EQ(text(25, 1, 79), kZeroFluxAlert);
  EXPECT_TRUE(attrIs(25, 1, 79, kYellowOnRed));
  EXPECT_EQ(term.beeps, 1);
  EXPECT_EQ(text(9, 10, 24), "50    │ 2▄  0  ");
  EXPECT_EQ(p.con.attribute(), kWhiteOnBlue);
  EXPECT_TRUE(attrIs(9, 10, 24, kWhiteOnBlue));
}

TEST_F(ApproximationPhaseTest, ZeroFluxOfAnEmptyCellThenAcceptedFlux) {
  enter({"50", "", "2"});
  EXPECT_THROW(runApproximationPhase(p), ScriptExhausted);
  EXPECT_EQ(term.beeps, 1);
  EXPECT_EQ(text(25, 1, 79), kApproxTitle);
  EXPECT_EQ(text(9, 10, 24), "50    │ 2      ");
  EXPECT_EQ(text(9, 60, 64), "  -  ");
  EXPECT_TRUE(waitsAt(9, 27));
}

TEST_F(ApproximationPhaseTest, OppositeSignsBlankBothCellsAndAskForTheVoltageAgain) {
  enter({"12345", "-2"});
  EXPECT_THROW(runApproximationPhase(p), ScriptExhausted);
  EXPECT_EQ(text(25, 1, 79), kSignsAlert);
  EXPECT_TRUE(attrIs(25, 1, 79, kYellowOnRed));
  EXPECT_EQ(term.beeps, 1);
  // Five places of the voltage, four of the flux; the field's closing blank after
  // a five-character voltage stays a blank.
  EXPECT_EQ(text(9, 9, 25), " ▄     │        │");
  EXPECT_EQ(text(9, 60, 64), "     ");
  EXPECT_TRUE(waitsAt(9, 10));
}

TEST_F(ApproximationPhaseTest, BothNegativeAndZeroVoltageAreAccepted) {
  runRowOne({"-5", "-2", "0", "3", "100", ".5"});
  EXPECT_EQ(term.beeps, 0);
  EXPECT_EQ(text(9, 60, 76), "  -  │  -  │  -  ");
  EXPECT_EQ(p.calc.SteelResistance[1], 2500.0f);
  EXPECT_EQ(p.calc.SteelResistance[2], 0.0f);
  // 100 / (0.5 / 1000 in single precision), worked out in double and rounded once.
  EXPECT_EQ(p.calc.SteelResistance[3], 199999.984375f);
  // Sums of Mmf / (Rsteel + Rgap) and 1 / (Rsteel + Rgap), worked out by hand:
  // 800/302500 + 500/200000 + 0/600000 and 1/302500 + 1/200000 + 1/600000.
  EXPECT_FLOAT_EQ(p.calc.SumMmfConductance, 800.0 / 302500 + 500.0 / 200000);
  EXPECT_FLOAT_EQ(p.calc.SumConductance, 1.0 / 302500 + 1.0 / 200000 + 1.0 / 600000);
}

TEST_F(ApproximationPhaseTest, F1ShowsTheHelpOfRowOne) {
  term.type({fkey(1)});
  EXPECT_THROW(runApproximationPhase(p), ScriptExhausted);
  EXPECT_NE(text(5, 1, 80).find("Задание начальных приближений"), std::string::npos)
      << dump(screen());
}

}  // namespace

TEST(ApproximationFault, ZeroVoltageInABranchWithoutGapIsAnArithmeticFault) {
  ScriptedTerminal term;
  Program p(term);
  restartPoint(p);
  term.typeText("100\r0\r200\r2\r300\r3\r");
  runInputPhase(p);
  // Rsteel = 0 / 0.001 = 0 and Rgap = 0: the branch conductance divides by zero.
  term.typeText("0\r1\r");
  EXPECT_THROW(runApproximationPhase(p), ArithmeticFault);
}

}  // namespace magcircuit::test
