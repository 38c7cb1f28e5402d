// SPDX-License-Identifier: MIT
// Data that divide by zero end the program with its report: the terminal is
// given back first, the tables that hold the data are printed, then the
// report goes to stderr, and the exit status says the calculation failed.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

TEST(ArithmeticFault, ZeroResistanceBranchEndsWithTheReport) {
  PtyProgram program(RunOptions().withStderrCaptured());
  ASSERT_TRUE(program.waitForScreenText(kInputTitle));
  // Branch 1 has no air gap and Um 0: its secant resistance is 0 as well, so
  // the node equation divides by zero as soon as that pair is accepted.
  program.send(valuesEntered({"100", "0", "50", "1", "50", "1"}));
  ASSERT_TRUE(program.waitForScreenText(kApproximationTitle));
  program.send(valuesEntered({"0", "2"}));

  const std::optional<ExitStatus> status = program.waitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, ExitStatus::exitedWith(3));
  EXPECT_EQ(program.terminalRestoreFault(), "");
  const std::string& report = program.stderrText();
  EXPECT_NE(report.find("деление на ноль или переполнение"), std::string::npos) << report;
  EXPECT_NE(report.find("Проверьте исходные данные"), std::string::npos) << report;
  // The credit line belongs to a normal end only.
  EXPECT_FALSE(program.screen().find("magcircuit 1.4")) << program.dump();
  // The data that caused it stand at the end of the printed tables: the
  // inputs, and row 1 with the pair just accepted.
  EXPECT_TRUE(program.screen().find("║ 100   │ 0    │ 50    │ 1    │ 50    │ 1    ║"))
      << program.dump();
  EXPECT_TRUE(program.screen().find(" ║  1  │ 0     │ 2      │       │")) << program.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
