// SPDX-License-Identifier: MIT
// A voltage that single precision holds just inside a format's limit, in a
// whole calculation: its cell shows the rounded value in the next format and
// leaves its neighbours alone.
//
// Exact linear data; tests/circuit/tools/reference_calc.py ("a voltage that
// rounds to -10"):
//   row 1 typed 100, 1 three times; row 2 shows ['   560', '  -550', '   -10'],
//   typed ['5.6', '-5.5', '-.1'], new voltages [560.0, -550.0, -9.999994277954102]
//   result row 2: voltages [' 560.0', '-550.0', '-10.00'] fluxes [' 5.60', '-5.50', '-0.10']
//   errors ['  0', '  0', '  0']
#include "circuit/phase_fixture.h"

namespace magcircuit::test {
namespace {

TEST_F(PhaseTest, ResultVoltageThatRoundsToMinusTenStaysInItsCell) {
  runInput({"1120", "1", "-1100", "1", "-20", "1"});
  runRowOne({"100", "1", "100", "1", "100", "1"});
  enter({"5.6", "-5.5", "-.1"});
  term.typeText(" ");
  runIterationPhase(p);
  EXPECT_EQ(text(tableRow(2), 1, 80),
            " ║  2  │  560.0│  5.60  │ -550.0│ -5.50  │ -10.00│ -0.10  │  0  │  0  │  0  ║   ");
  EXPECT_TRUE(attrIs(tableRow(2), 1, 80, kBlackOnGrey));
  EXPECT_EQ(text(tableRow(3), 1, 80), kEmptyRow);
}

}  // namespace
}  // namespace magcircuit::test
