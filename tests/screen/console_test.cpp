// SPDX-License-Identifier: MIT
#include "screen/console.h"

#include <gtest/gtest.h>

#include "screen/primitives.h"
#include "support/flood_terminal.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::ScriptedTerminal;

class ConsoleTest : public ::testing::Test {
 protected:
  // Rows numbered so that a scroll can be seen: row r holds the letter 'a'+r-1.
  void numberRows() {
    for (int row = 1; row <= kRows; ++row) {
      QFILL(con.screen(), row, 1, 1, kCols, 'a' + row - 1, row);
    }
  }
  char letterAt(int row) const { return static_cast<char>(con.screen().at(row, 40).ch); }

  ScriptedTerminal terminal;
  Console con{terminal};
};

struct ColourCase {
  int fg, bg, attr;
};

TEST_F(ConsoleTest, ColourRule) {
  for (ColourCase c : {ColourCase{24, 10, 168},
                       {2, 8, 2},
                       {15, 9, 31},
                       {15, 1, 31},
                       {0, 7, 112},
                       {0, 6, 96},
                       {14, 4, 78},
                       {15, 0, 15},
                       {7, 0, 7},
                       {31, 15, 255}}) {
    con.CONCOLOR(c.fg, c.bg);
    EXPECT_EQ(con.attribute(), c.attr) << c.fg << " on " << c.bg;
  }
}

TEST_F(ConsoleTest, OutOfRangeCallsAreProgrammingErrors) {
  EXPECT_THROW(con.CONCOLOR(32, 0), ProgrammingError);
  EXPECT_THROW(con.CONCOLOR(0, 16), ProgrammingError);
  EXPECT_THROW(con.CONCOLOR(-1, 0), ProgrammingError);
  EXPECT_THROW(con.CONMOVE(26, 1), ProgrammingError);
  EXPECT_THROW(con.CONMOVE(1, 0), ProgrammingError);
  EXPECT_THROW(con.CONMOVE(std::nullopt, 81), ProgrammingError);
}

TEST_F(ConsoleTest, ClearFillsEveryCellAndHomes) {
  con.CONMOVE(10, 10);
  con.CONCOLOR(15, 1);
  con.CONCLEAR();
  for (const Cell& cell : con.screen().cells) ASSERT_EQ(cell, (Cell{' ', 31}));
  con.CONWRITE("x");
  EXPECT_EQ(con.screen().at(1, 1).ch, 'x');
}

TEST_F(ConsoleTest, MoveKeepsAnOmittedCoordinate) {
  con.CONMOVE(7, 30);
  con.CONMOVE(std::nullopt, 5);
  EXPECT_EQ(con.row(), 7);
  EXPECT_EQ(con.col(), 5);
  con.CONMOVE(9, std::nullopt);
  EXPECT_EQ(con.row(), 9);
  EXPECT_EQ(con.col(), 5);
}

struct WriteCase {
  int row, col, length;
  int firstRow, firstCol;  // where the text's first character lands
  int endRow, endCol;      // output position afterwards
  bool owed;
  bool scrolled;  // rows moved up during the write (the first lands after the scroll)
};

TEST_F(ConsoleTest, WriteFitWrapAndScroll) {
  const WriteCase cases[] = {
      {5, 75, 10, 6, 1, 6, 11, false, false},  // does not fit: starts on the next row
      {5, 1, 80, 5, 1, 6, 1, false, false},    // fills the row exactly
      {5, 1, 79, 5, 1, 5, 80, false, false},
      {24, 1, 80, 24, 1, 24, 1, true, false},  // fills row 24, scroll only owed
      {25, 1, 80, 25, 1, 24, 1, true, false},  // row 25 full; scroll owed
      {25, 1, 79, 25, 1, 25, 80, false, false},
      {24, 75, 10, 24, 1, 24, 11, false, true},  // line fit at row 24 scrolls first
      {5, 41, 100, 5, 41, 6, 61, false, false},  // longer than a row: no line fit, wraps
  };
  for (const WriteCase& c : cases) {
    con.CONCOLOR(7, 0);
    con.CONCLEAR();
    numberRows();
    con.CONMOVE(c.row, c.col);
    con.CONCOLOR(15, 1);
    con.CONWRITE(std::string(static_cast<std::size_t>(c.length), '#'));
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " len " << c.length);
    EXPECT_EQ(con.screen().at(c.firstRow, c.firstCol), (Cell{'#', 31}));
    EXPECT_EQ(con.row(), c.endRow);
    EXPECT_EQ(con.col(), c.endCol);
    EXPECT_EQ(con.scrollOwed(), c.owed);
    EXPECT_EQ(letterAt(1), c.scrolled ? 'b' : (c.row == 1 ? '#' : 'a'));
    EXPECT_EQ(con.screen().at(25, 40).ch, c.row == 25 ? '#' : 'y');
  }
}

TEST_F(ConsoleTest, OwedScrollHappensBeforeTheNextCharacter) {
  numberRows();
  con.CONMOVE(25, 1);
  con.CONCOLOR(15, 1);
  con.CONWRITE(std::string(80, '#'));
  EXPECT_EQ(letterAt(1), 'a');
  con.CONWRITE("z");
  EXPECT_EQ(letterAt(1), 'b');  // rows 1..24 moved up
  EXPECT_EQ(con.screen().at(24, 1), (Cell{'z', 31}));
  EXPECT_EQ(con.screen().at(24, 2), (Cell{' ', 31}));  // new row in current colours
  EXPECT_EQ(con.screen().at(25, 40).ch, '#');          // row 25 never moves
  EXPECT_EQ(letterAt(23), 'x');
}

TEST_F(ConsoleTest, MoveWithColumnAndClearDropAnOwedScroll) {
  numberRows();
  con.CONMOVE(24, 1);
  con.CONWRITE(std::string(80, '#'));
  con.CONMOVE(std::nullopt, 3);
  con.CONWRITE("z");
  EXPECT_EQ(letterAt(1), 'a');
  EXPECT_EQ(con.screen().at(24, 3).ch, 'z');
}

TEST_F(ConsoleTest, MoveWithRowOnlyKeepsAnOwedScroll) {
  numberRows();
  con.CONMOVE(24, 1);
  con.CONWRITE(std::string(80, '#'));
  con.CONMOVE(10, std::nullopt);
  EXPECT_TRUE(con.scrollOwed());
}

TEST_F(ConsoleTest, NewLine) {
  numberRows();
  const Screen before = con.screen();
  con.CONMOVE(10, 30);
  con.CONNEWLINE();
  EXPECT_EQ(con.row(), 11);
  EXPECT_EQ(con.col(), 1);
  EXPECT_EQ(con.screen(), before);
  for (int row : {24, 25}) {
    con.CONCLEAR();
    numberRows();
    con.CONMOVE(row, 7);
    con.CONNEWLINE();
    EXPECT_EQ(con.row(), 24);
    EXPECT_EQ(con.col(), 1);
    EXPECT_EQ(letterAt(1), 'b') << row;
    EXPECT_EQ(letterAt(25), 'y') << row;
  }
}

TEST_F(ConsoleTest, NewLineAfterRow24FilledScrollsTwice) {
  numberRows();
  con.CONMOVE(24, 1);
  con.CONWRITE(std::string(80, '#'));
  con.CONNEWLINE();
  EXPECT_EQ(letterAt(1), 'c');
  EXPECT_EQ(con.screen().at(22, 1).ch, '#');
  EXPECT_EQ(con.row(), 24);
}

TEST_F(ConsoleTest, TwoSeventyNineCharacterTextsTakeTwoRows) {
  con.CONMOVE(7, 1);
  con.CONWRITE(std::string(79, 'a'));
  con.CONWRITE(std::string(79, 'b'));
  EXPECT_EQ(con.screen().at(7, 79).ch, 'a');
  EXPECT_EQ(con.screen().at(7, 80).ch, ' ');
  EXPECT_EQ(con.screen().at(8, 1).ch, 'b');
}

TEST_F(ConsoleTest, KeysInOrderAndWaitingDoesNotConsume) {
  EXPECT_EQ(con.CONKEY(), "");
  EXPECT_FALSE(con.CONKEYWAITING());
  terminal.type({test::arrow(scan::kDown), Key::ordinary('5')});
  con.waitForInput();
  EXPECT_TRUE(con.CONKEYWAITING());
  EXPECT_TRUE(con.CONKEYWAITING());
  EXPECT_EQ(con.CONKEY(), std::string("\0\x50", 2));
  EXPECT_EQ(con.CONKEY(), "5");
  EXPECT_EQ(con.CONKEY(), "");
}

TEST_F(ConsoleTest, HookTakesKeysOutOfTheStream) {
  con.setKeyHook([](const Key& k) { return k.function == 1; });
  terminal.type({Key::ordinary('1'), test::fkey(1), test::shiftF(1), Key::ordinary('2')});
  con.waitForInput();
  EXPECT_EQ(con.CONKEY(), "1");
  EXPECT_EQ(con.CONKEY(), "2");
  EXPECT_EQ(con.CONKEY(), "");
}

// A function key typed during a pause is caught when the pause ends, before
// anything reads the ordinary keys typed after it.
TEST_F(ConsoleTest, KeysTypedDuringAPauseAreTakenInWhenItEnds) {
  std::vector<Key> caught;
  con.setKeyHook([&](const Key& k) {
    if (k.function == 0) return false;
    caught.push_back(k);
    return true;
  });
  using std::chrono::milliseconds;
  terminal.typeTimed({{milliseconds{0}, Key::ordinary('1')},
                      {milliseconds{5}, test::fkey(10)},
                      {milliseconds{8}, Key::ordinary('2')},
                      {milliseconds{30}, Key::ordinary('3')}});
  con.waitForInput();
  con.pause(milliseconds{12});
  EXPECT_EQ(caught, std::vector<Key>{test::fkey(10)});
  EXPECT_EQ(con.CONKEY(), "1");
  EXPECT_EQ(con.CONKEY(), "2");
  EXPECT_EQ(con.CONKEY(), "") << "the 3 comes after the pause";
  con.waitForInput();
  EXPECT_EQ(con.CONKEY(), "3");
  EXPECT_EQ(terminal.now(), milliseconds{30});
}

// Typed far ahead in one go: the first few hundred ordinary keys are kept in
// order, the rest dropped; function keys and clicks among the dropped ones
// are kept, and a trapped key is still caught.
TEST_F(ConsoleTest, TypeAheadHoldsAFewHundredOrdinaryKeysAndEveryFunctionKey) {
  std::vector<Key> caught;
  con.setKeyHook([&](const Key& k) {
    if (k.function != 1) return false;
    caught.push_back(k);
    return true;
  });
  auto digit = [](std::size_t k) {
    return Key::ordinary(static_cast<unsigned char>('0' + k % 10));
  };
  std::vector<Key> chunk;
  for (std::size_t k = 0; k < 1000; ++k) chunk.push_back(digit(k));
  chunk.insert(chunk.end(), {test::fkey(2), test::arrow(scan::kDown), test::fkey(1),
                             Key::click(3, 4), test::shiftF(12), Key::ordinary('x')});
  terminal.type(chunk);
  con.waitForInput();
  for (std::size_t k = 0; k < kTypeAheadKeys; ++k) ASSERT_EQ(con.CONKEY(), digit(k).text) << k;
  EXPECT_EQ(con.readInput(), test::fkey(2));
  EXPECT_EQ(con.readInput(), Key::click(3, 4));
  EXPECT_EQ(con.readInput(), test::shiftF(12));
  EXPECT_FALSE(con.inputWaiting());
  EXPECT_EQ(caught, std::vector<Key>{test::fkey(1)});
  // Once read, the places take keys again.
  terminal.type({Key::ordinary('7'), Key::ordinary('8')});
  con.waitForInput();
  EXPECT_EQ(con.CONKEY(), "7");
  EXPECT_EQ(con.CONKEY(), "8");
}

// A flood that never lets the type-ahead empty: the keys read keep their
// order, and the display gets a frame at least every 50 ms of the flood.
TEST(ConsoleFlood, TheScreenIsShownWhileTypedAheadKeysAreWorkedOff) {
  using std::chrono::milliseconds;
  auto numbered = [](std::size_t k) {
    return Key::ordinary(static_cast<unsigned char>(k % 251 + 1));
  };
  test::FloodTerminal term(numbered, 50000, 64, milliseconds{1});
  Console con{term};
  test::useTerminalTime(con, term);
  std::size_t read = 0;
  std::size_t expected = 0;  // the flood's index the next key read may have at the least
  while (!term.floodOver()) {
    const std::string key = con.CONKEY();
    ASSERT_FALSE(key.empty()) << "the type-ahead never runs dry in this flood";
    // The key is one of the flood's from `expected` on: find its index.
    while (numbered(expected).text != key) ++expected;
    ++expected;
    ++read;
    con.CONWRITE("k");  // the screen changes with every key
  }
  EXPECT_LT(read, 50000u) << "most of the flood is dropped";
  EXPECT_GT(term.now(), milliseconds{500});
  EXPECT_GT(term.presentedAt.size(), 10u);
  EXPECT_LE(term.longestWithoutAFrame(), milliseconds{50});
}

// The beep's alert is on the display when the tone starts, also when the
// tone queue is full and the beep has to wait.
TEST(ConsoleFlood, EveryBeepIsQueuedWithItsAlertShown) {
  test::FloodTerminal term([](std::size_t) { return Key::ordinary('0'); }, 0, 0,
                           std::chrono::milliseconds{0});
  Console con{term};
  useTerminalTime(con, term);
  for (int n = 1; n <= 40; ++n) {
    con.CONMOVE(25, 1);
    con.CONWRITE("alert " + std::to_string(n));
    con.CONBEEP();
    ASSERT_EQ(term.shownAtBeeps.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(term.shownAtBeeps.back(), con.screen()) << n;
  }
  // 32 places: the last eight beeps each waited for a tone to end.
  EXPECT_EQ(term.now(), std::chrono::milliseconds{8 * 247});
}

TEST_F(ConsoleTest, BeepReturnsAtOnceAndIsQueued) {
  con.CONBEEP();
  con.CONBEEP();
  EXPECT_EQ(terminal.beeps, 2);
}

TEST_F(ConsoleTest, TextModeChangesNothingOnTheTextScreen) {
  numberRows();
  con.CONMOVE(12, 34);
  con.CONCOLOR(14, 4);
  const Screen before = con.screen();
  con.CONTEXTMODE();
  EXPECT_EQ(con.screen(), before);
  EXPECT_EQ(con.attribute(), 78);
  EXPECT_EQ(con.row(), 12);
  EXPECT_EQ(con.col(), 34);
}

}  // namespace
}  // namespace magcircuit
