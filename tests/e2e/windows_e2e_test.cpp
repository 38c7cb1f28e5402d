// SPDX-License-Identifier: MIT
// The help, about and finish windows in a real pseudo-terminal over the input
// phase, one table of them: each window cell for cell, characters and
// colours, and the screen as it was once the window has closed.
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

// A window opened over the input phase by its key, and closed again.
struct WindowCase {
  const char* name;
  std::string_view openKey;
  std::string_view shownText;  // a text that tells the window is open
  Screen (*expected)(const Screen& under);
  std::string_view closeKey;
  // Rows whose wording is free (the about screen's credits), checked apart.
  bool (*freeCell)(int row, int col);
};

Screen withHelp(const Screen& under) {
  return test::withWindow(under, test::inputHelp());
}
Screen withAbout(const Screen& under) {
  return test::withWindow(under, test::aboutWindow());
}
Screen withFinishMenu(const Screen& under) {
  return test::withMenuBar(test::withWindow(under, test::finishMenu()), 11);
}

class WindowOverTheInputPhase : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowOverTheInputPhase, IsCellExactAndLeavesTheScreenAsItWas) {
  const WindowCase& c = GetParam();
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, c.openKey, c.shownText));
  const Screen shown = modelOf(program);
  EXPECT_EQ(differences(shown, c.expected(under), c.freeCell), "")
      << program.dump() << program.screen().dumpAttrs();
  if (c.freeCell != nullptr) {
    for (int row : test::kCreditRows) {
      EXPECT_EQ(test::creditRowFault(shown, row), "") << row << "\n" << program.dump();
    }
  }
  ASSERT_TRUE(closes(program, c.closeKey, c.shownText));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
  EXPECT_TRUE(program.running());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowOverTheInputPhase,
    ::testing::Values(WindowCase{"Help", keys::F1, kInputHelpText, withHelp, keys::Esc, nullptr},
                      // F5 is an ordinary key while its own screen is open.
                      WindowCase{"About", keys::F5, kAboutText, withAbout, keys::F5, isCreditRow},
                      WindowCase{"FinishMenu", keys::F10, kRepeatItem, withFinishMenu, keys::Esc,
                                 nullptr}),
    test::CaseName());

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
