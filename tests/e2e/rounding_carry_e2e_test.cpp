// SPDX-License-Identifier: MIT
// A result voltage that single precision holds as -9.99999428 for -10, on a
// real pseudo-terminal: its cell shows -10.00 and the row keeps its borders
// and its other cells.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

constexpr int kRowTwo = tableScreenRow(2);

TEST(RoundingCarry, ResultVoltageOfMinusTenStaysInItsCell) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  program.send(valuesEntered({"1120", "1", "-1100", "1", "-20", "1"}));
  program.send(valuesEntered({"100", "1", "100", "1", "100", "1"}));
  program.send(valuesEntered({"5.6", "-5.5", "-.1"}));
  // Row 3 waits for its first flux.
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) {
    return s.cellAt(kRowTwo + 2, 18).ch == kEntryMarker;
  })) << program.dump();
  program.send(keys::Space);
  ASSERT_TRUE(program.waitForScreenText(kCalculationEndedText)) << program.dump();
  ASSERT_TRUE(program.settle()) << program.dump();
  EXPECT_EQ(program.rowText(kRowTwo),
            " ║  2  │  560.0│  5.60  │ -550.0│ -5.50  │ -10.00│ -0.10  │  0  │  0  │  0  ║   ");
  std::string where;
  EXPECT_TRUE(program.screen().rowAttrIs(kRowTwo, 1, 80, kBlackOnGrey, &where)) << where;
}

}  // namespace
}  // namespace magcircuit::e2e
