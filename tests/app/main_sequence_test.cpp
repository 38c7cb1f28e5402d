// SPDX-License-Identifier: MIT
#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include "app/finish.h"
#include "core/unwind.h"
#include "screen/cp866.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::rowAttrIs;
using test::rowText;

// Gives each test its own keyboard script and program. The terminal is declared before the program
// because members are built in that order and the program takes the terminal in its constructor.
class MainSequenceTest : public ::testing::Test {
 protected:
  test::ScriptedTerminal term;
  Program p{term};
};

TEST_F(MainSequenceTest, RestartPointDrawsTheTitleBarOnABlueScreen) {
  // Both values differ from what the restart point must leave, 2 and 0, so the checks at the end
  // prove that it resets them.
  p.state.IterationNo = 6;
  p.state.RestartRequested = 1;
  restartPoint(p);
  const Screen& s = p.con.screen();
  EXPECT_EQ(rowText(s, 1, 1, 12), "  F1-ПОМОЩЬ ");
  EXPECT_EQ(rowText(s, 1, 13, 66), "       Р А С Ч Е Т   М А Г Н И Т Н Ы Х   Ц Е П Е Й    ");
  EXPECT_EQ(rowText(s, 1, 67, 79), "  F10-ВЫХОД  ");
  EXPECT_TRUE(rowAttrIs(s, 1, 1, 12, 0x02));   // green on black: background 8 keeps only 0
  EXPECT_TRUE(rowAttrIs(s, 1, 13, 66, 0x70));  // black on light grey
  EXPECT_TRUE(rowAttrIs(s, 1, 67, 79, 0x02));
  // The three title texts cover 12 + 54 + 13 = 79 columns, so column 80 still shows the fill of
  // the blue screen.
  EXPECT_EQ(s.at(1, 80), (Cell{' ', 0x1F}));  // bright white on blue
  for (int row = 2; row <= kRows; ++row) {
    EXPECT_EQ(rowText(s, row), std::string(80, ' ')) << row;
    EXPECT_TRUE(rowAttrIs(s, row, 1, 80, 0x1F)) << row;
  }
  EXPECT_EQ(p.state.IterationNo, 2);
  EXPECT_EQ(p.state.RestartRequested, 0);
  // The title bar's last text leaves the colours at green on black, the output at column 80.
  EXPECT_EQ(p.con.attribute(), 0x02);
  EXPECT_EQ(p.con.row(), 1);
  EXPECT_EQ(p.con.col(), 80);
}

TEST_F(MainSequenceTest, RestartPointArmsTheThreeKeysAndWritesTheMenu) {
  restartPoint(p);
  for (const KeyTrap& trap : p.traps.traps) {
    EXPECT_EQ(trap.state, TrapState::On);
    EXPECT_TRUE(trap.handler);
    EXPECT_FALSE(trap.pending);
  }
  // Items are numbered from 1, so a count of 2 means indexes 1 and 2.
  EXPECT_EQ(p.menu.MenuItemCount, 2);
  EXPECT_EQ(utf8(p.menu.MenuItems[1]), "Закончить");
  EXPECT_EQ(utf8(p.menu.MenuItems[2]), "Повторить ввод");
  EXPECT_EQ(utf8(p.menu.MenuTitle), "  Что делать ?  ");
  EXPECT_EQ(p.menu.MenuRow, 10);
  EXPECT_EQ(p.menu.MenuCol, 20);
  EXPECT_EQ(p.menu.MenuWidth, 37);
  // 95 is 0x5F, bright white on magenta; the bar's 112 is 0x70, black on light grey.
  EXPECT_EQ(p.menu.MenuAttr, 95);
  EXPECT_EQ(p.menu.MenuBarAttr, 112);
  EXPECT_EQ(p.menu.MenuStyle, 2);
  EXPECT_EQ(p.menu.MenuShadow, 2);
  EXPECT_EQ(p.menu.MenuGrow, 0);
}

TEST_F(MainSequenceTest, ExitScreenIsBlackWithTheCreditLineOnRowTwo) {
  restartPoint(p);
  showExitScreen(p);
  const Screen& s = p.con.screen();
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_TRUE(rowAttrIs(s, row, 1, 80, 0x0F)) << row;
    if (row != 2) {
      EXPECT_EQ(rowText(s, row), std::string(80, ' ')) << row;
    }
  }
  EXPECT_NE(rowText(s, 2).find("magcircuit"), std::string::npos);
  EXPECT_NE(s.at(2, 1).ch, ' ');
  EXPECT_EQ(p.con.attribute(), 0x07);  // light grey on black for what follows
  EXPECT_EQ(p.con.row(), 3);
  EXPECT_EQ(p.con.col(), 1);
  // Drawing into the cell model is not enough: this fails if the screen was never presented.
  EXPECT_EQ(term.lastPresented, s);  // the exit screen is shown before the end
}

class FinalPromptTest : public MainSequenceTest {
 protected:
  void SetUp() override {
    // Must come first, since it clears the screen and sets its own colours, which would wipe out
    // the alert set up below.
    restartPoint(p);
    p.con.CONMOVE(25, 1);
    // Yellow on red: 4 * 16 + 14 = 78, the attribute the tests below expect in the prompt's cells.
    p.con.CONCOLOR(14, 4);
    p.con.CONWRITE(cp("  П Р О Ц Е С С   Р А С Х О Д И Т С Я"));
  }
};

TEST_F(FinalPromptTest, MarkerSitsAtRow25InTheCurrentColoursAndEnterEnds) {
  p.state.IterationNo = 5;
  term.typeText("12 \r");
  runFinalPrompt(p);
  const Screen& s = p.con.screen();
  EXPECT_EQ(p.state.FieldRow, 25);
  EXPECT_EQ(p.state.FieldCol, 1);
  // Space is ignored here: the typed text stays, Enter then ends the prompt.
  EXPECT_EQ(rowText(s, 25, 1, 6), "12  Р ");
  EXPECT_EQ(s.at(25, 1).attr, 78);
  EXPECT_TRUE(term.scriptDone());
}

TEST_F(FinalPromptTest, MarkerOverTheFirstBlankOfTheAlert) {
  term.typeText("");
  EXPECT_THROW(runFinalPrompt(p), test::ScriptExhausted);
  // 220 is the lower half block in code page 866.
  EXPECT_EQ(p.con.screen().at(25, 1), (Cell{220, 78}));
  EXPECT_EQ(rowText(p.con.screen(), 25, 2, 4), " П ");
}

TEST_F(FinalPromptTest, RestartRequestLeavesForTheRestartPoint) {
  // Replaces the F10 handler armed by the restart point with one that only sets the flag, so the
  // prompt itself must notice the request and throw, with no menu involved.
  TRAPSET(p.traps, TrapKey::F10, [this] { p.state.RestartRequested = 1; });
  term.typeEach({test::fkey(10)});
  EXPECT_THROW(runFinalPrompt(p), RestartUnwind);
}

}  // namespace
}  // namespace magcircuit
