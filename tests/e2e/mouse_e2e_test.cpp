// SPDX-License-Identifier: MIT
// Mouse clicks from a real terminal's reports: the title bar's labels open
// the help and the menu, the menu's items are chosen, help and about close
// on a click and the help's about hint opens the about window; the wheel,
// motion and releases do nothing, and no click is typed into an entry.
// The reports are on while the program runs and off whenever it is not.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>

#include "e2e/program_screens.h"
#include "support/case_names.h"

namespace magcircuit::e2e {
namespace {

// A left click as terminals report it in the SGR form: press, then release.
std::string click(int row, int col) {
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}
// The same in the older X10 form (GNU screen 4 sends it).
std::string x10Click(int row, int col) {
  const auto byte = [](int value) { return static_cast<char>(32 + value); };
  return std::string("\x1b[M") + byte(0) + byte(col) + byte(row) + "\x1b[M" + byte(3) + byte(col) +
         byte(row);
}

TEST(Mouse, ReportsAreOnWhileTheProgramRunsAndOffAfterIt) {
  PtyProgram p;
  ASSERT_TRUE(waitsForEntry(p));
  EXPECT_TRUE(p.mouseReported());
  EXPECT_TRUE(finishChosen(p));  // its restore check includes the mouse
  PtyProgram killed;
  ASSERT_TRUE(waitsForEntry(killed));
  killed.kill(SIGTERM);
  EXPECT_EQ(killed.waitExit(), ExitStatus::killedBy(SIGTERM));
  EXPECT_EQ(killed.terminalRestoreFault(), "");
}

TEST(Mouse, TheLinuxConsoleIsNotAskedForReports) {
  PtyProgram p(RunOptions().withTerm("linux"));
  ASSERT_TRUE(waitsForEntry(p));
  EXPECT_EQ(p.rawOutput().find("\x1b[?1000h"), std::string::npos);
}

struct Layout {
  const char* name;
  int rows;
  int below;  // terminal rows the screen's rows 4 and lower are moved up by
};
using test::PrintTo;

class MouseOnTerminal : public ::testing::TestWithParam<Layout> {
 protected:
  // The terminal row that shows a screen row.
  int at(int screenRow) const { return screenRow <= 1 ? screenRow : screenRow - GetParam().below; }
  // The input phase's first entry waits, where this terminal shows it.
  ::testing::AssertionResult entryWaits(PtyProgram& p) const {
    const int row = at(kEntryRow);
    if (p.waitUntil(
            [row](const TermScreen& s) { return s.cellAt(row, kEntryCol).ch == kEntryMarker; }) &&
        p.settle()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no entry waiting:\n" << p.dump();
  }
};

// F1's label opens the help; in it the about hint opens the about window; a
// click closes the about window, another the help.
TEST_P(MouseOnTerminal, HelpAndAboutByClicks) {
  PtyProgram p(RunOptions().withSize(80, GetParam().rows));
  ASSERT_TRUE(entryWaits(p));
  ASSERT_TRUE(opens(p, click(1, 5), kInputHelpText));
  ASSERT_TRUE(opens(p, click(at(20), 15), kAboutText));
  ASSERT_TRUE(closes(p, click(at(12), 40), kAboutText));
  EXPECT_TRUE(p.screen().find(kInputHelpText)) << p.dump();
  ASSERT_TRUE(closes(p, click(1, 72), kInputHelpText));  // the F10 label: still just a click
  EXPECT_FALSE(p.screen().find(kMenuTitle)) << p.dump();
  EXPECT_TRUE(finishChosen(p));
}

// F10's label opens the menu; wheel, motion, the other buttons and clicks
// beside the items do nothing; a click on "Повторить ввод" starts again, one
// on "Закончить" ends.
TEST_P(MouseOnTerminal, TheMenuByClicks) {
  PtyProgram p(RunOptions().withSize(80, GetParam().rows));
  ASSERT_TRUE(entryWaits(p));
  p.send("12");
  ASSERT_TRUE(opens(p, click(1, 70), kMenuTitle));
  const std::string menu = p.dump();
  for (const std::string& nothing :
       {std::string("\x1b[<64;38;") + std::to_string(at(12)) + "M",  // wheel
        std::string("\x1b[<35;38;") + std::to_string(at(11)) + "M",  // motion
        std::string("\x1b[<2;38;") + std::to_string(at(11)) + "M",   // right button
        click(at(10), 38), click(at(13), 38), click(at(11), 20), click(at(3), 5)}) {
    p.send(nothing);
    p.settle();
    EXPECT_EQ(p.dump(), menu);
  }
  ASSERT_TRUE(closes(p, click(at(12), 50), kMenuTitle));
  ASSERT_TRUE(entryWaits(p));
  EXPECT_EQ(p.cellAt(at(kEntryRow), kEntryCol + 1).ch, " ") << "started again: 12 is gone\n"
                                                            << p.dump();
  ASSERT_TRUE(opens(p, click(1, 75), kMenuTitle));
  p.send(click(at(11), 30));
  EXPECT_TRUE(endedThroughExitScreen(p));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MouseOnTerminal,
                         ::testing::Values(Layout{"25Rows", 25, 0}, Layout{"24Rows", 24, 1},
                                           Layout{"23Rows", 23, 2}),
                         test::CaseName());

TEST(Mouse, TheOlderReportFormClicksToo) {
  PtyProgram p(RunOptions().withTerm("screen"));
  ASSERT_TRUE(waitsForEntry(p));
  ASSERT_TRUE(opens(p, x10Click(1, 5), kInputHelpText));
  ASSERT_TRUE(closes(p, x10Click(12, 40), kInputHelpText));
  EXPECT_TRUE(finishChosen(p));
}

// From table row 3 on, any key but the entry's own erases the last
// character: a click, a release or the wheel taken for a key would.
TEST(Mouse, NothingOfTheMouseReachesAnEntry) {
  PtyProgram p;
  ASSERT_TRUE(waitsForEntry(p));
  p.send("800\r3\r500\r2\r0\r4\r200\r1.371\r50\r.600\r-150\r-1.20\r1.015\r.164\r-1.01\r");
  ASSERT_TRUE(p.waitForScreenText("3  │") && p.settle()) << p.dump();
  p.send("8");
  ASSERT_TRUE(p.waitForScreenText("8▄") && p.settle()) << p.dump();
  p.send(click(3, 40) + click(13, 40) + "\x1b[<64;40;13M\x1b[<65;40;13M\x1b[<35;41;13M");
  p.send("7");
  EXPECT_TRUE(p.waitForScreenText("87▄")) << p.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
