// SPDX-License-Identifier: MIT
// The result a finished calculation states, from whole runs over the cell
// model: which row it comes from and the node equation of the last complete
// row, also when the result row holds a flux typed after that row.
#include <gtest/gtest.h>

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

TEST(CalculationResult, SpaceTakesTheResultRowAndTheLastCompleteRowsFluxes) {
  // Branch 1's flux of row 5 is in when Space ends the calculation: the
  // result row shows it, the node equation keeps to row 4's fluxes.
  const std::optional<CalculationResult> result =
      resultAfter(Script{}.circuitThroughRow(4).values({".81"}).text(" "));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->highlighted);
  EXPECT_EQ(result->row, 4);
  EXPECT_EQ(result->lastRow, 4);
  EXPECT_EQ(result->end, CalculationState::EndedBySpace);
  EXPECT_EQ(result->fluxTyped[1], 0.81f);
  EXPECT_EQ(result->fluxTyped[2], 0.110f);
  EXPECT_FLOAT_EQ(result->fluxWebers[1], 0.00081f);
  // 0.848 + 0.110 - 0.943 mWb, not 0.81 + 0.110 - 0.943.
  EXPECT_NEAR(result->residual, 0.000015, 1e-10);
  ASSERT_TRUE(result->residualPercent);
  EXPECT_NEAR(*result->residualPercent, 100 * 0.015 / 0.943, 1e-4);
  // The voltages of the result row follow from the node voltage as the
  // branch equation says: Um = Rst (IW - Uab) / (Rst + Rm0).
  // Rst of row 4: its shown voltage over its flux.
  const double steel = 81.53038 / 0.000848;
  EXPECT_NEAR(result->voltage[1], steel * (800 - result->nodeVoltage) / (steel + 300000), 1e-3);
}

TEST(CalculationResult, NoneForACalculationThatDidNotEnd) {
  EXPECT_FALSE(resultAfter(Script{}.circuitThroughRow(4)));
  EXPECT_FALSE(resultAfter(Script{}.circuitThroughRow(2).repeat()));
}

}  // namespace
}  // namespace magcircuit
