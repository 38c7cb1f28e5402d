// SPDX-License-Identifier: MIT
// The faults of the calculation's arithmetic: a zero divisor and a result too
// large for single precision end the program instead of reaching the table.
#include "circuit/arithmetic.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "circuit/iteration_step.h"
#include "core/unwind.h"

namespace magcircuit {
namespace {

TEST(Stored, RoundsOnceAndFaultsWhereSinglePrecisionEnds) {
  EXPECT_EQ(stored(0.1), 0.1f);
  EXPECT_EQ(stored(-FLT_MAX), -FLT_MAX);
  // Halfway between the largest float and 2^128 rounds to infinity; just
  // below it, down to the largest float.
  constexpr double kHalfway = 0x1.ffffffp127;
  EXPECT_EQ(stored(std::nextafter(kHalfway, 0.0)), FLT_MAX);
  EXPECT_THROW((void)stored(kHalfway), ArithmeticFault);
  EXPECT_THROW((void)stored(-1e39), ArithmeticFault);
  EXPECT_THROW((void)stored(std::numeric_limits<double>::infinity()), ArithmeticFault);
  EXPECT_THROW((void)stored(std::numeric_limits<double>::quiet_NaN()), ArithmeticFault);
  // Too small for single precision is no fault: it becomes 0.
  EXPECT_EQ(stored(1e-50), 0.0f);
}

TEST(Quotient, ZeroDivisorIsAFaultWhateverTheNumerator) {
  EXPECT_EQ(quotient(1, 4), 0.25);
  EXPECT_THROW((void)quotient(1, 0), ArithmeticFault);
  EXPECT_THROW((void)quotient(0, 0), ArithmeticFault);
  EXPECT_THROW((void)quotient(-3, -0.0), ArithmeticFault);
}

class StepArithmeticTest : public ::testing::Test {
 protected:
  CalcState c;
};

TEST_F(StepArithmeticTest, ErrorOfAZeroNewVoltageIs999) {
  c.BranchVoltage[2] = 5;
  c.NewBranchVoltage[2] = 0.0f;
  EXPECT_EQ(branchError(c, 2), 999.0f);
  c.NewBranchVoltage[2] = -0.0f;
  EXPECT_EQ(branchError(c, 2), 999.0f);
}

TEST_F(StepArithmeticTest, ErrorTooLargeForSinglePrecisionIsAFault) {
  // 100 * |(1 - 1e-40) / 1e-40| is about 1e42.
  c.BranchVoltage[1] = 1;
  c.NewBranchVoltage[1] = 1e-40f;
  EXPECT_THROW((void)branchError(c, 1), ArithmeticFault);
}

TEST_F(StepArithmeticTest, ErrorIsThePercentOfTheNewVoltage) {
  // 100 * |(75 - 60) / 60| = 25 and 100 * |(-30 - -40) / -40| = 25.
  c.BranchVoltage[1] = 75;
  c.NewBranchVoltage[1] = 60;
  c.BranchVoltage[3] = -30;
  c.NewBranchVoltage[3] = -40;
  EXPECT_EQ(branchError(c, 1), 25.0f);
  EXPECT_EQ(branchError(c, 3), 25.0f);
}

TEST_F(StepArithmeticTest, ConductancesThatCancelAreAFaultOfTheNodeVoltage) {
  // Branch resistances of +2^17 and -2^17, whose reciprocals are exact in
  // single precision: the conductances sum to exactly 0.
  c.Mmf[1] = 100;
  c.GapResistance[1] = 65536;
  c.SteelResistance[1] = 65536;
  c.Mmf[2] = 50;
  c.GapResistance[2] = -196608;
  c.SteelResistance[2] = 65536;
  accumulateBranch(c, 1);
  accumulateBranch(c, 2);
  EXPECT_EQ(c.SumConductance, 0.0f);
  EXPECT_THROW(storeNodeVoltage(c), ArithmeticFault);
}

TEST_F(StepArithmeticTest, NewVoltageOfAnUnguardedBranch) {
  // Hand-worked: (200000 * (1000 - 400)) / (100000 + 200000) = 400.
  c.Mmf[1] = 1000;
  c.NodeVoltage = 400;
  c.GapResistance[1] = 100000;
  c.SteelResistance[1] = 200000;
  storeNewBranchVoltage(c, 1);
  EXPECT_EQ(c.NewBranchVoltage[1], 400.0f);
  // A branch whose resistances add up to 0 divides by zero.
  c.GapResistance[2] = -5;
  c.SteelResistance[2] = 5;
  EXPECT_THROW(storeNewBranchVoltage(c, 2), ArithmeticFault);
}

}  // namespace
}  // namespace magcircuit
