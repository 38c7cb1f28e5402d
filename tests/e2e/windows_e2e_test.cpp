// SPDX-License-Identifier: MIT
// The help, about and finish windows in a real pseudo-terminal over the input
// phase: each window cell for cell, characters and colours, and the screen
// as it was once the window has closed.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_screens.h"
#include "screen/cells.h"
#include "support/case_names.h"
#include "support/expected_screens.h"

namespace magcircuit::e2e {
namespace {

using test::PrintTo;

// Matches a credit row over its full width, since the column is ignored. The about test passes
// this to differences() and checks those rows with creditRowFault() instead.
bool isCreditRow(int row, int) {
  for (int r : test::kCreditRows) {
    if (r == row) return true;
  }
  return false;
}

TEST(WindowsOnATerminal, HelpOverTheInputPhaseAndBack) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  // Taken before F1 is sent, because it serves twice: as the base the expected help window is laid
  // over, and as the screen that must be back after Esc.
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, keys::F1, kInputHelpText));
  EXPECT_EQ(differences(modelOf(program), test::withWindow(under, test::inputHelp())), "")
      << program.dump() << program.screen().dumpAttrs();
  ASSERT_TRUE(closes(program, keys::Esc, kInputHelpText));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
}

TEST(WindowsOnATerminal, AboutOverTheInputPhaseAndBackByItsOwnKey) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, keys::F5, kAboutText));
  // Kept in one copy so that the cell comparison and the credit row checks below judge the same
  // screen.
  const Screen shown = modelOf(program);
  EXPECT_EQ(differences(shown, test::withWindow(under, test::aboutWindow()), isCreditRow), "")
      << program.dump() << program.screen().dumpAttrs();
  for (int row : test::kCreditRows) {
    EXPECT_EQ(test::creditRowFault(shown, row), "") << row << "\n" << program.dump();
  }
  // F5 is an ordinary key while its own screen is open.
  ASSERT_TRUE(closes(program, keys::F5, kAboutText));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
}

TEST(WindowsOnATerminal, FinishMenuOverTheInputPhaseAndBack) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, keys::F10, kRepeatItem));
  // The window goes over the input screen first, and the menu bar is then applied to that result.
  const Screen expected = test::withMenuBar(test::withWindow(under, test::finishMenu()), 11);
  EXPECT_EQ(differences(modelOf(program), expected), "")
      << program.dump() << program.screen().dumpAttrs();
  ASSERT_TRUE(closes(program, keys::Esc, kRepeatItem));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
  // A matching screen alone would not show that Esc merely closed the menu, so the process must
  // also still be alive.
  EXPECT_TRUE(program.running());
}

// Pairs a terminal type with the bytes its F1 key sends; f1 only views them, so they must outlive
// the test.
struct KeyForm {
  const char* name;
  const char* term;
  std::string_view f1;
};

class HelpKeyForms : public ::testing::TestWithParam<KeyForm> {};

TEST_P(HelpKeyForms, F1OpensTheHelp) {
  PtyProgram program(RunOptions().withTerm(GetParam().term));
  ASSERT_TRUE(waitsForEntry(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, GetParam().f1, kInputHelpText));
  // Columns 6 to 27 inclusive are 22 cells, exactly the 22 characters expected, border pieces and
  // both leading spaces included.
  EXPECT_EQ(program.rowText(20, 6, 27), "═╡  F5 - о программе ╞");
  ASSERT_TRUE(closes(program, keys::Esc, kInputHelpText));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, HelpKeyForms,
                         ::testing::Values(KeyForm{"Xterm", "xterm-256color", keys::F1},
                                           KeyForm{"LinuxConsole", "linux", keys::F1_linux},
                                           KeyForm{"Rxvt", "rxvt-unicode", keys::F1_rxvt}),
                         test::CaseName());

TEST(WindowsOnATerminal, FinishChosenEndsTheProgramAndRestoresTheTerminal) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  ASSERT_TRUE(opens(program, keys::F10, kFinishItem));
  // Enter follows with no arrow key before it, so the finish item has to be the one selected when
  // the menu opens.
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0)) << program.dump();
  // Checked only after waitExit(), when the program can no longer change the terminal; the credit
  // must then be on the screen it left behind.
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_TRUE(program.screen().find(kCredit)) << program.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
