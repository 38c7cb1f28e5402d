// SPDX-License-Identifier: MIT
#include "screen/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/traps.h"
#include "screen/cp866.h"
#include "support/key_names.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::arrow;
using test::enter;
using test::esc;
using test::rowAttrIs;
using test::rowText;

// The finish menu as the program sets it up.
MenuSettings finishMenu() {
  MenuSettings m;
  m.MenuTitle = cp("  Что делать ?  ");
  m.MenuItems[1] = cp("Закончить");
  m.MenuItems[2] = cp("Повторить ввод");
  m.MenuItemCount = 2;
  // With a width of 37 and two items the window takes columns 20 to 56 and rows 10 to 13. Tests
  // below have such positions written in, like the inside columns 21 to 55, so change both
  // together.
  m.MenuRow = 10;
  m.MenuCol = 20;
  m.MenuWidth = 37;
  m.MenuAttr = 95;
  m.MenuBarAttr = 112;
  m.MenuStyle = 2;
  m.MenuShadow = 2;
  m.MenuGrow = 0;
  m.MenuChoice = 1;
  return m;
}

Key ch(char c) {
  return Key::ordinary(static_cast<unsigned char>(c));
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The periods 23 and 251 have no common factor, so a pair of character and attribute recurs
    // only after 5773 cells, far more than the 25 by 80 on the screen. A cell put back in the
    // wrong place therefore fails the comparison with before.
    for (int i = 0; i < kCellCount; ++i) {
      con.screen().cells[static_cast<std::size_t>(i)] =
          Cell{static_cast<std::uint8_t>('a' + i % 23), static_cast<std::uint8_t>(i % 251)};
    }
    before = con.screen();
  }
  // Runs the menu over the keys, one key per wait; returns MenuChoice.
  int choose(const std::vector<Key>& keys) {
    // CHOICEMENU starts on the item in MenuChoice and writes its result there too, so tests that
    // run the menu more than once set the field again before each run.
    term.typeEach(keys);
    CHOICEMENU(con, stack, menu, [] {});
    return menu.MenuChoice;
  }
  // Runs the menu until the keys are used up, leaving it open and waiting.
  void pressAndStay(const std::vector<Key>& keys) {
    term.typeEach(keys);
    // The exception ends the menu while its window is still open, so the caller can look at the
    // drawn cells in con and at the stack.
    EXPECT_THROW(CHOICEMENU(con, stack, menu, [] {}), test::ScriptExhausted);
  }
  // Finds the item row with attribute 112 across columns 21 to 55. It gives 0 when there is none
  // and -1 when there is more than one; a third match stays at -1, because -1 counts as true. The
  // columns fit only the place and width set in finishMenu.
  int barRow() const {
    int found = 0;
    for (int row = menu.MenuRow + 1; row <= menu.MenuRow + menu.MenuItemCount; ++row) {
      if (rowAttrIs(con.screen(), row, 21, 55, 112)) found = found ? -1 : row;
    }
    return found;
  }

  test::ScriptedTerminal term;
  Console con{term};
  WindowStack stack;
  MenuSettings menu = finishMenu();
  Screen before;
};

struct ChoiceCase {
  const char* name;
  std::vector<Key> keys;
  int choice;
};

TEST_F(MenuTest, FinishMenuChoices) {
  const ChoiceCase cases[] = {
      {"Enter at once", {enter()}, 1},
      {"Down Enter", {arrow(scan::kDown), enter()}, 2},
      {"Down Down Enter wraps to the first", {arrow(scan::kDown), arrow(scan::kDown), enter()}, 1},
      {"Up at item 1 wraps to the last", {arrow(scan::kUp), enter()}, 2},
      {"Esc on item 1", {esc()}, 0},
      {"Esc on item 2", {arrow(scan::kDown), esc()}, 0},
      {"Right moves down", {arrow(scan::kRight), enter()}, 2},
      {"Left moves up", {arrow(scan::kDown), arrow(scan::kLeft), enter()}, 1},
  };
  for (const ChoiceCase& c : cases) {
    menu.MenuChoice = 1;
    EXPECT_EQ(choose(c.keys), c.choice) << c.name;
    EXPECT_EQ(stack.WindowCount, 0) << c.name;
    EXPECT_EQ(con.screen(), before) << c.name;
    EXPECT_TRUE(term.scriptDone()) << c.name;
  }
}

struct MoveCase {
  Key key;
  int choice;  // after the key and Enter, starting on item 1 of three
};

TEST_F(MenuTest, EveryKeyOfTheTableMovesTheBarItsWay) {
  // A third item tells the directions apart: from item 1 a key for down gives 2, one for up wraps
  // to 3 and an ignored one leaves 1. With two items, down and up would both give 2.
  menu.MenuItems[3] = "third";
  menu.MenuItemCount = 3;
  // The capital letters have the same codes as the arrows' scan codes: 'P' is 80, as is Down.
  // Small 'p' is 112 and moves nothing.
  const MoveCase cases[] = {
      // Down: to item 2.
      {arrow(scan::kDown), 2},
      {arrow(scan::kRight), 2},
      {ch('P'), 2},
      {ch('M'), 2},
      {ch('+'), 2},
      {ch('2'), 2},
      {ch('6'), 2},
      // Up: wraps to item 3.
      {arrow(scan::kUp), 3},
      {arrow(scan::kLeft), 3},
      {ch('H'), 3},
      {ch('K'), 3},
      {ch('-'), 3},
      {ch('8'), 3},
      {ch('4'), 3},
      // Extended keys count by their scan code: 50 is "2", 52 is "4".
      {Key::extended(50), 2},
      {Key::extended(52), 3},
      // Nothing at all.
      {ch('5'), 1},
      {ch('h'), 1},
      {ch('p'), 1},
      {ch('k'), 1},
      {ch('m'), 1},
      {ch(' '), 1},
      {test::backspace(), 1},
      {ch('0'), 1},
      {test::fkey(2), 1},
      {arrow(scan::kHome), 1},
      {arrow(scan::kPgDn), 1},
  };
  for (const MoveCase& c : cases) {
    menu.MenuChoice = 1;
    EXPECT_EQ(choose({c.key, enter()}), c.choice) << test::keyName(c.key);
  }
}

TEST_F(MenuTest, ExtendedKeyWithTheScanCodeOfEnterOrEscActsAsThatKey) {
  menu.MenuChoice = 1;
  EXPECT_EQ(choose({arrow(scan::kDown), Key::extended(13)}), 2);
  menu.MenuChoice = 1;
  EXPECT_EQ(choose({Key::extended(27)}), 0);
}

TEST_F(MenuTest, OneItemStaysSelectedWhateverMoves) {
  menu.MenuItemCount = 1;
  menu.MenuChoice = 1;
  EXPECT_EQ(choose({arrow(scan::kDown), arrow(scan::kUp), ch('+'), ch('-'), enter()}), 1);
}

TEST_F(MenuTest, TheBarStartsOnMenuChoiceAndFollowsTheKeys) {
  menu.MenuChoice = 2;
  // Without keys the menu draws itself and stops at its first wait. Item 2 is on row 10 + 2.
  pressAndStay({});
  EXPECT_EQ(barRow(), 12);
}

TEST_F(MenuTest, UpAtTheFirstItemPutsTheBarOnRow12) {
  pressAndStay({arrow(scan::kUp)});
  EXPECT_EQ(barRow(), 12);
  EXPECT_TRUE(rowAttrIs(con.screen(), 11, 21, 55, 95));
}

TEST_F(MenuTest, WindowCellsExactly) {
  pressAndStay({});
  const Screen& s = con.screen();
  auto cell = [](int c, int attr) {
    return Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(attr)};
  };
  // Frame.
  EXPECT_EQ(s.at(10, 20), cell(201, 95));
  EXPECT_EQ(s.at(10, 56), cell(187, 95));
  EXPECT_EQ(s.at(13, 20), cell(200, 95));
  EXPECT_EQ(s.at(13, 56), cell(188, 95));
  for (int col = 21; col <= 55; ++col) {
    if (col < 30 || col > 45) {
      EXPECT_EQ(s.at(10, col), cell(205, 95)) << col;
    }
    EXPECT_EQ(s.at(13, col), cell(205, 95)) << col;
  }
  for (int row = 11; row <= 12; ++row) {
    EXPECT_EQ(s.at(row, 20), cell(186, 95)) << row;
    EXPECT_EQ(s.at(row, 56), cell(186, 95)) << row;
  }
  // Title and items.
  EXPECT_EQ(rowText(s, 10, 30, 45), "  Что делать ?  ");
  EXPECT_TRUE(rowAttrIs(s, 10, 30, 45, 95));
  // The inside is 35 columns wide. Nine characters leave 26, split 13 and 13; the fourteen of item
  // 2 leave 21, and the odd one goes to the right.
  EXPECT_EQ(rowText(s, 11, 21, 55), std::string(13, ' ') + "Закончить" + std::string(13, ' '));
  EXPECT_EQ(rowText(s, 12, 21, 55), std::string(10, ' ') + "Повторить ввод" + std::string(11, ' '));
  // The bar over item 1, the rest of the inside in the window's colours.
  EXPECT_TRUE(rowAttrIs(s, 11, 21, 55, 112));
  EXPECT_TRUE(rowAttrIs(s, 12, 21, 55, 95));
  EXPECT_EQ(s.at(11, 20).attr, 95);
  EXPECT_EQ(s.at(11, 56).attr, 95);
  // Shadow, and the cells it leaves bare.
  for (int row = 11; row <= 13; ++row) {
    EXPECT_EQ(s.at(row, 57), cell(' ', 0)) << row;
    EXPECT_EQ(s.at(row, 58), cell(' ', 0)) << row;
  }
  // The shadow is shifted two columns right and one row down: beside the window it starts at row
  // 11, below it at column 22.
  for (int col = 22; col <= 58; ++col) EXPECT_EQ(s.at(14, col), cell(' ', 0)) << col;
  for (auto [row, col] : {std::pair{10, 57}, {10, 58}, {14, 20}, {14, 21}, {10, 19}, {15, 22}}) {
    EXPECT_EQ(s.at(row, col), before.at(row, col)) << row << "," << col;
  }
  EXPECT_EQ(stack.WindowCount, 1);
}

// A function key typed just ahead of an ordinary key: its handler runs before
// the menu reads, and the key the handler takes never reaches the menu.
TEST(MenuPollPoints, AHandlerDueBeforeTheReadTakesTheWaitingKey) {
  // Each look at the keyboard finds the next chunk, without a wait for it.
  test::ScriptedTerminal typing({.chunkAtEveryRead = true});
  typing.type({test::fkey(1), arrow(scan::kDown)});
  typing.type({enter()});
  Console typed(typing);
  TrapTable traps;
  typed.setKeyHook([&traps](const Key& key) { return trapIntercept(traps, key); });
  int handled = 0;
  TRAPON(traps, TrapKey::F1);
  // The hook takes F1 out of the key stream; the handler runs from the menu's poll function. It
  // removes one key: CONKEY returns an empty string while none is there, so the loop waits and
  // asks again.
  TRAPSET(traps, TrapKey::F1, [&] {
    ++handled;
    while (typed.CONKEY().empty()) typed.waitForInput();
  });
  WindowStack stack;
  MenuSettings menu = finishMenu();
  CHOICEMENU(typed, stack, menu, [&traps] { TRAPPOLL(traps); });
  EXPECT_EQ(handled, 1);
  // Had Down reached the menu, Enter would have chosen item 2.
  EXPECT_EQ(menu.MenuChoice, 1);
  EXPECT_EQ(stack.WindowCount, 0);
}

}  // namespace
}  // namespace magcircuit
