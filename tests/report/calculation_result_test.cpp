// SPDX-License-Identifier: MIT
// The result a finished calculation states, from whole runs over the cell
// model: the last complete row's own fluxes with the voltages its step
// computed, whatever was typed into the row after it; the 5 % criterion as
// it stands; a calculation that did not converge is no result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/work_end.h"
#include "report/calculation_result.h"
#include "support/program_script.h"

namespace magcircuit {
namespace {

using test::ProgramRun;
using test::Script;

std::optional<CalculationResult> resultAfter(const Script& script) {
  ProgramRun run{script};
  run.untilWaiting();
  closeRunLog(run.p, CalculationState::Interrupted);
  return calculationResult(run.p.log.calculations.back());
}

// Row 4's fluxes, x 1000 (Script::circuitThroughRow).
constexpr std::array<float, 4> kRowFourFluxes = {0, 0.848f, 0.110f, -0.943f};

Script rowsOneToFour() {
  return Script{}.circuitThroughRow(4);
}

struct UnfinishedCase {
  const char* what;
  Script typedIntoRowFive;       // rows 1 to 4 and what follows them, before Space
  std::vector<TypedFlux> typed;  // branch, voltage (not compared), flux, refused
};

TEST(CalculationResult, SpaceGivesTheLastCompleteRowsOwnFluxes) {
  const UnfinishedCase cases[] = {
      {"nothing typed", rowsOneToFour(), {}},
      {"branch 1 taken", rowsOneToFour().values({".81"}), {{1, 0, 0.81f, false}}},
      {"branch 1 refused as 0", rowsOneToFour().values({"0"}), {{1, 0, 0, true}}},
      {"branch 1 refused for its sign", rowsOneToFour().values({"-.8"}), {{1, 0, -0.8f, true}}},
      // A refused flux typed again and taken is the taken one.
      {"refused, then taken", rowsOneToFour().values({"0", ".81"}), {{1, 0, 0.81f, false}}},
      {"branch 1 taken, branch 2 refused",
       rowsOneToFour().values({".81", "-.1"}),
       {{1, 0, 0.81f, false}, {2, 0, -0.1f, true}}},
  };
  for (const UnfinishedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script script = c.typedIntoRowFive;
    script.text(" ");
    const std::optional<CalculationResult> result = resultAfter(script);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isResult());
    EXPECT_EQ(result->row, 4);
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(result->fluxTyped[i], kRowFourFluxes[i]) << i;
    ASSERT_EQ(result->unfinished.size(), c.typed.size());
    for (std::size_t k = 0; k < c.typed.size(); ++k) {
      EXPECT_EQ(result->unfinished[k].branch, c.typed[k].branch);
      EXPECT_EQ(result->unfinished[k].flux, c.typed[k].flux);
      EXPECT_EQ(result->unfinished[k].refused, c.typed[k].refused);
    }
    // 0.848 + 0.110 - 0.943 mWb of 0.943, whatever was typed after row 4.
    EXPECT_NEAR(result->residual, 0.000015, 1e-10);
    ASSERT_TRUE(result->residualPercent);
    EXPECT_NEAR(*result->residualPercent, 100 * 0.015 / 0.943, 1e-4);
    // The voltages follow from the node voltage of row 4's step as the
    // branch equation says, Um = Rst (IW - Uab) / (Rst + Rm0), Rst of row 4
    // its shown voltage over its flux.
    EXPECT_NEAR(result->rowVoltage[1], 81.53038f, 1e-4);
    const double steel = 81.53038 / 0.000848;
    EXPECT_NEAR(result->voltage[1], steel * (800 - result->nodeVoltage) / (steel + 300000), 1e-3);
  }
}

TEST(CalculationResult, TheCriterionIsTheLargestErrorOfTheRow) {
  struct CriterionCase {
    const char* what;
    Script script;
    int row;
    long largest;  // percent, as the table shows it rounded
    bool met;
  };
  const CriterionCase cases[] = {
      // Row 2's errors are 26, 44 and 9 %; row 3's 8, 4 and 3 %; row 4's 2, 2, 1 %.
      {"Space in row 3", Script{}.circuitThroughRow(2).text(" "), 2, 44, false},
      {"Space in row 4", Script{}.circuitThroughRow(3).text(" "), 3, 8, false},
      {"Space in row 5", Script{}.circuitThroughRow(4).text(" "), 4, 2, true},
  };
  for (const CriterionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<CalculationResult> result = resultAfter(c.script);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->row, c.row);
    EXPECT_EQ(std::lround(result->largestError), c.largest);
    for (std::size_t i = 1; i <= 3; ++i)
      EXPECT_LE(std::fabs(result->error[i]), result->largestError);
    EXPECT_EQ(result->criterionMet(), c.met);
  }
}

TEST(CalculationResult, ADivergedOrExhaustedRunIsNoResult) {
  for (Script script : {Script{}.divergesInRowEight(), Script{}.runsOutOfRows()}) {
    const std::optional<CalculationResult> result = resultAfter(script);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isResult());
    EXPECT_EQ(result->row, 8);
    EXPECT_TRUE(result->unfinished.empty());
    // Branch 1 stays at 0: its error is 999 in every row.
    EXPECT_EQ(result->largestError, 999.0f);
    EXPECT_FALSE(result->criterionMet());
  }
}

// The residual of fluxes typed as decimals is a decimal sum: what the
// binary values of 0.1, 0.2 and -0.3 add up to is no residual.
TEST(CalculationResult, TheResidualIsTheSumOfTheTypedFluxes) {
  struct ResidualCase {
    std::array<float, 3> typed;
    double residual;  // Wb
    const char* statement;
  };
  const ResidualCase cases[] = {
      {{0.1f, 0.2f, -0.3f}, 0, "Невязка узлового уравнения, строка 2: Ф1 + Ф2 + Ф3 = 0 мВб"},
      {{1.015f, 0.164f, -1.01f},
       0.000169,
       "Невязка узлового уравнения, строка 2: Ф1 + Ф2 + Ф3 = 0.169 мВб"},
      {{0.0001f, 0, 0}, 1e-7, "Невязка узлового уравнения, строка 2: Ф1 + Ф2 + Ф3 = 0.000100 мВб"},
  };
  for (const ResidualCase& c : cases) {
    CalculationLog calculation;
    calculation.state = CalculationState::EndedBySpace;
    calculation.rows.resize(2);
    calculation.rows[0].number = 1;
    calculation.rows[1].number = 2;
    for (std::size_t i = 1; i <= 3; ++i) {
      calculation.rows[1].branches[i].flux = c.typed[i - 1];
      calculation.rows[1].branches[i].fluxWebers = c.typed[i - 1] / 1000;
    }
    const std::optional<CalculationResult> result = calculationResult(calculation);
    ASSERT_TRUE(result);
    EXPECT_DOUBLE_EQ(result->residual, c.residual) << c.statement;
    const std::vector<std::string> lines = resultStatements(*result);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.statement), lines.end()) << c.statement;
  }
}

TEST(CalculationResult, NoneForACalculationThatDidNotEnd) {
  EXPECT_FALSE(resultAfter(Script{}.circuitThroughRow(4)));
  EXPECT_FALSE(resultAfter(Script{}.circuitThroughRow(2).repeat()));
}

TEST(ThreeDigitsText, ThreeSignificantDigitsWithoutAnExponent) {
  const std::pair<double, const char*> cases[] = {
      {603.2, "603"},       {4.7, "4.70"},      {0.015, "0.0150"}, {1.5e-05, "0.0000150"},
      {-0.0342, "-0.0342"}, {0.09996, "0.100"}, {9.996, "10.0"},   {99.96, "100"},
      {123456.7, "123457"}, {0, "0"},           {1.590, "1.59"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(threeDigitsText(value), text) << value;
}

}  // namespace
}  // namespace magcircuit
