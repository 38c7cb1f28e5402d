// The help, about and finish windows in a real pseudo-terminal over the input
// phase: each window cell for cell, characters and colours, and the screen
// as it was once the window has closed.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"
#include "e2e/screen_waits.h"
#include "screen/cells.h"
#include "screen/cp866.h"
#include "texts/expected_screens.h"

namespace magcircuit::e2e {
namespace {

// The emulated screen as cells of the program's own model: each character
// back in code page 866, each colour pair as its attribute byte.
Screen modelOf(const PtyProgram& program) {
  Screen s;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const CellView view = program.cellAt(row, col);
      const std::string code = cp(view.ch);
      const int attr = view.attr();
      EXPECT_GE(attr, 0) << "no attribute byte at " << row << "," << col << ": " << view;
      s.at(row, col) = Cell{static_cast<std::uint8_t>(code.size() == 1 ? code[0] : '?'),
                            static_cast<std::uint8_t>(attr)};
    }
  }
  return s;
}

// Empty when the rows outside `skip` agree cell for cell; else the first
// cells that differ.
std::string differences(const Screen& actual, const Screen& expected,
                        bool (*skip)(int row) = nullptr) {
  std::string out;
  int listed = 0;
  for (int row = 1; row <= kRows && listed < 8; ++row) {
    if (skip && skip(row)) continue;
    for (int col = 1; col <= kCols && listed < 8; ++col) {
      const Cell a = actual.at(row, col);
      const Cell e = expected.at(row, col);
      if (a == e) continue;
      out += std::to_string(row) + "," + std::to_string(col) + ": " +
             utf8(std::string(1, static_cast<char>(a.ch))) + "/" + std::to_string(a.attr) +
             " instead of " + utf8(std::string(1, static_cast<char>(e.ch))) + "/" +
             std::to_string(e.attr) + "\n";
      ++listed;
    }
  }
  return out;
}

bool isCreditRow(int row) {
  for (int r : test::kCreditRows) {
    if (r == row) return true;
  }
  return false;
}

// Waits for the input phase's first entry and the end of its drawing.
::testing::AssertionResult waitsForInput(PtyProgram& program) {
  if (!program.waitForScreenText("▄") || !program.settle()) {
    return ::testing::AssertionFailure() << "no entry waiting:\n" << program.dump();
  }
  return ::testing::AssertionSuccess();
}

TEST(WindowsOnATerminal, HelpOverTheInputPhaseAndBack) {
  PtyProgram program;
  ASSERT_TRUE(waitsForInput(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, keys::F1, "Ввод МДС и Rмагнитных"));
  EXPECT_EQ(differences(modelOf(program), test::withWindow(under, test::inputHelp())), "")
      << program.dump() << program.screen().dumpAttrs();
  ASSERT_TRUE(closes(program, keys::Esc, "Ввод МДС и Rмагнитных"));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
}

TEST(WindowsOnATerminal, AboutOverTheInputPhaseAndBackByItsOwnKey) {
  PtyProgram program;
  ASSERT_TRUE(waitsForInput(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, keys::F5, "Анализ магнитных цепей"));
  const Screen shown = modelOf(program);
  EXPECT_EQ(differences(shown, test::withWindow(under, test::aboutWindow()), isCreditRow), "")
      << program.dump() << program.screen().dumpAttrs();
  for (int row : test::kCreditRows) {
    EXPECT_EQ(test::creditRowFault(shown, row), "") << row << "\n" << program.dump();
  }
  // F5 is an ordinary key while its own screen is open.
  ASSERT_TRUE(closes(program, keys::F5, "Анализ магнитных цепей"));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
}

TEST(WindowsOnATerminal, FinishMenuOverTheInputPhaseAndBack) {
  PtyProgram program;
  ASSERT_TRUE(waitsForInput(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, keys::F10, "Повторить ввод"));
  const Screen expected = test::withMenuBar(test::withWindow(under, test::finishMenu()), 11);
  EXPECT_EQ(differences(modelOf(program), expected), "")
      << program.dump() << program.screen().dumpAttrs();
  ASSERT_TRUE(closes(program, keys::Esc, "Повторить ввод"));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
  EXPECT_TRUE(program.running());
}

struct KeyForm {
  const char* name;
  const char* term;
  std::string_view f1;
};

class HelpKeyForms : public ::testing::TestWithParam<KeyForm> {};

TEST_P(HelpKeyForms, F1OpensTheHelp) {
  PtyProgram program(RunOptions().withTerm(GetParam().term));
  ASSERT_TRUE(waitsForInput(program));
  const Screen under = modelOf(program);
  ASSERT_TRUE(opens(program, GetParam().f1, "Ввод МДС и Rмагнитных"));
  EXPECT_EQ(program.rowText(20, 6, 27), "═╡  F5 - о программе ╞");
  ASSERT_TRUE(closes(program, keys::Esc, "Ввод МДС и Rмагнитных"));
  EXPECT_EQ(differences(modelOf(program), under), "") << program.dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, HelpKeyForms,
                         ::testing::Values(KeyForm{"Xterm", "xterm-256color", keys::F1},
                                           KeyForm{"LinuxConsole", "linux", keys::F1_linux},
                                           KeyForm{"Rxvt", "rxvt-unicode", keys::F1_rxvt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsOnATerminal, FinishChosenEndsTheProgramAndRestoresTheTerminal) {
  PtyProgram program;
  ASSERT_TRUE(waitsForInput(program));
  ASSERT_TRUE(opens(program, keys::F10, "Закончить"));
  program.send(keys::Enter);
  EXPECT_EQ(program.waitExit(), ExitStatus::exitedWith(0)) << program.dump();
  EXPECT_EQ(program.terminalRestoreFault(), "");
  EXPECT_TRUE(program.screen().find("Разработчики magcircuit")) << program.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
