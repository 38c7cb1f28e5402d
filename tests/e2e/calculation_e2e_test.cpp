// SPDX-License-Identifier: MIT
// A whole calculation in a real pseudo-terminal, typed as a student works:
// the circuit's data, the initial approximations, then for every row the
// flux read off the steel curve at the voltage the table shows, until the
// errors are small and Space ends the calculation; Enter at the final
// prompt ends the program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

constexpr std::string_view kCalculationEnded =
    "                   Р А С Ч Е Т   О К О Н Ч Е Н   ! ! !                         ";

// The weber-ampere characteristic on the student's paper, the same for all
// three branches: flux x 1000 for a magnetic voltage in A.
double steelCurve(double um) {
  return 2.4 * um / (150 + std::fabs(um));
}

// The flux x 1000 a student types for a voltage: three decimals, "0." written
// as ".", at most the five characters the cell takes.
std::string fluxTyped(double um) {
  const double flux = steelCurve(um);
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", flux);
  std::string s = text;
  if (std::fabs(flux) < 1) s.erase(s.find('0'), 1);
  return s.substr(0, 5);
}

bool markerAt(const TermScreen& s, int row, int col) {
  return s.cellAt(row, col).ch == kEntryMarker;
}

TEST(Calculation, StudentReadsTheCurveUntilTheErrorsAreSmall) {
  PtyProgram program;
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) { return markerAt(s, 15, 17); }))
      << program.dump();

  // IW and Rm0/100000 of the three branches.
  program.send(valuesEntered({"1200", "6", "0", "5", "400", "3"}));
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) { return markerAt(s, 9, 10); }))
      << program.dump();

  // Assumed voltages and the fluxes the curve gives for them.
  for (const char* um : {"250", "-200", "-50"}) {
    program.send(valuesEntered({um, fluxTyped(std::stod(um))}));
  }

  // The voltages each row shows, worked out by tests/circuit/tools/reference_calc.py:
  //   row 2 shows ['   157', '  -108', '   -17'], errors [' 24', ' 27', ' 17']
  //   row 3 shows ['   127', '   -85', '   -14'], errors ['  9', '  9', '  2']
  //   row 4 shows ['   117', '   -78', '   -15'], errors ['  4', '  2', '  3']
  //   row 5 shows ['   113', '   -76', '   -14'], errors ['  1', '  0', '  3']
  const std::string_view shown[4][3] = {{"   157", "  -108", "   -17"},
                                        {"   127", "   -85", "   -14"},
                                        {"   117", "   -78", "   -15"},
                                        {"   113", "   -76", "   -14"}};
  for (int n = 2; n <= 5; ++n) {
    const int row = tableScreenRow(n);
    ASSERT_TRUE(program.waitUntil([row](const TermScreen& s) { return markerAt(s, row, 18); }))
        << "row " << n << program.dump();
    for (int branch = 1; branch <= 3; ++branch) {
      const std::string voltage = program.rowText(row, voltageCol(branch), voltageCol(branch) + 5);
      EXPECT_EQ(voltage, shown[n - 2][branch - 1]) << "row " << n << " branch " << branch;
      program.send(valuesEntered({fluxTyped(std::stod(voltage))}));
      if (branch < 3) {
        const int next = fluxCol(branch + 1);
        ASSERT_TRUE(program.waitUntil([row, next](const TermScreen& s) {
          return markerAt(s, row, next);
        })) << program.dump();
      }
    }
  }

  // All errors below 5 %: Space in the first flux cell of row 6.
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) {
    return markerAt(s, tableScreenRow(6), 18);
  })) << program.dump();
  EXPECT_EQ(program.rowText(tableScreenRow(5), 60, 76), "  1  │  0  │  3  ");
  program.send(keys::Space);
  ASSERT_TRUE(program.waitForText(25, kCalculationEndedText)) << program.dump();
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) { return markerAt(s, 25, 1); }))
      << program.dump();
  program.settle();

  //   result row 5: voltages [' 111.1', '-76.14', '-14.90'] fluxes [' 1.03', '-0.81', '-0.21']
  //                 errors ['  1', '  0', '  3']
  const int result = tableScreenRow(5);
  EXPECT_EQ(program.rowText(result),
            " ║  5  │  111.1│  1.03  │ -76.14│ -0.81  │ -14.90│ -0.21  │  1  │  0  │  3  ║   ")
      << program.dump();
  std::string where;
  for (int row = result - 1; row <= result + 1; ++row) {
    EXPECT_TRUE(program.screen().rowAttrIs(row, 1, 80, kBlackOnGrey, &where)) << where;
  }
  EXPECT_EQ(program.rowText(tableScreenRow(6)),
            " ║     │       │        │       │        │       │        │     │     │     ║   ");
  EXPECT_TRUE(program.screen().rowAttrIs(tableScreenRow(6), 1, 80, kWhiteOnBlue, &where)) << where;
  // The final prompt's marker over the first blank of the message.
  EXPECT_EQ(program.rowText(25, 2, 79), kCalculationEnded.substr(1));
  EXPECT_EQ(program.cellAt(25, 1).attr(), kBlackOnGrey);
  // The message blinks: dark grey on green, then its letters green on green;
  // the blanks between them are left dark grey on green, which looks the same.
  const auto letterIn = [](int fg) {
    return [fg](const TermScreen& s) { return s.cellAt(25, 20).fg == fg; };
  };
  ASSERT_TRUE(program.waitUntil(letterIn(kDarkGrey))) << program.screen().dumpAttrs(25, 25);
  EXPECT_TRUE(program.screen().rowAttrIs(25, 2, 79, kDarkGreyOnGreen, &where)) << where;
  ASSERT_TRUE(program.waitUntil(letterIn(kGreen))) << program.screen().dumpAttrs(25, 25);
  for (int col = 2; col <= 79; ++col) {
    const CellView cell = program.cellAt(25, col);
    EXPECT_EQ(cell.attr(), cell.ch == " " ? kDarkGreyOnGreen : kGreenOnGreen) << "column " << col;
  }

  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0)) << program.dump();
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_FALSE(program.altScreenActive());
  EXPECT_TRUE(program.cursorVisible());
}

}  // namespace
}  // namespace magcircuit::e2e
