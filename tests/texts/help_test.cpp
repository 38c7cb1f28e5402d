// SPDX-License-Identifier: MIT
#include "texts/help.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/main_sequence.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::dump;

// Runs the three help screens on a scripted terminal and compares the result cell by cell with the
// screen beneath. The fixture puts text under the window, then keeps a copy of it in `before`.
// With no key scripted, a help screen stops at its wait by throwing, which leaves the open window
// to inspect. With a key scripted, it returns, and the old screen, cursor, colour and F1 trap must
// be back.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restartPoint(p);
    test::fillWithText(p.con.screen(), 2);
    p.con.CONMOVE(25, 1);
    // Colour 14 on background 4 gives attribute 4 * 16 + 14 = 78, the value checked after closing.
    p.con.CONCOLOR(14, 4);
    before = p.con.screen();
  }
  TrapState f1() const { return p.traps.traps[0].state; }

  test::ScriptedTerminal term;
  Program p{term};
  Screen before;
};

struct HelpCase {
  const char* name;
  void (*screen)(Program&);
  test::ExpectedWindow expected;
};

const HelpCase kHelpCases[] = {
    {"input", HELPSCREEN1, test::inputHelp()},
    {"approximation", HELPSCREEN2, test::approximationHelp()},
    {"iteration", HELPSCREEN3, test::iterationHelp()},
};

TEST_F(HelpTest, EachHelpWindowCellForCell) {
  for (const HelpCase& c : kHelpCases) {
    // The throw leaves the previous case's window drawn, so the background is laid again for each
    // case.
    SetUp();
    EXPECT_THROW(c.screen(p), test::ScriptExhausted) << c.name;  // waiting for its key
    const Screen expected = test::withWindow(before, c.expected);
    EXPECT_EQ(p.con.screen(), expected) << c.name << "\n"
                                        << dump(p.con.screen()) << "expected\n"
                                        << dump(expected);
    EXPECT_EQ(p.windows.WindowCount, 1) << c.name;
    EXPECT_EQ(f1(), TrapState::Off) << c.name;  // F1 closes it like any key
    // The abandoned window is still on the stack; dropping it lets the next case count from zero.
    p.windows = WindowStack{};
  }
}

TEST_F(HelpTest, AnyKeyClosesItAndIsTakenByIt) {
  const Key keys[] = {test::esc(),
                      test::enter(),
                      Key::ordinary('7'),
                      Key::ordinary(' '),
                      test::arrow(scan::kDown),
                      test::fkey(1),
                      test::shiftF(1)};
  for (const HelpCase& c : kHelpCases) {
    // Nothing is reset between keys: each run starts from the screen the last one restored.
    for (const Key& key : keys) {
      term.type({key});
      c.screen(p);
      EXPECT_EQ(p.con.screen(), before) << c.name << " closed by " << int(key.text.back());
      EXPECT_EQ(p.windows.WindowCount, 0);
      EXPECT_EQ(f1(), TrapState::On);
      EXPECT_FALSE(p.con.CONKEYWAITING()) << "the closing key is consumed";
      EXPECT_EQ(p.con.row(), 25);
      EXPECT_EQ(p.con.col(), 1);
      EXPECT_EQ(p.con.attribute(), 78);
    }
  }
}

TEST_F(HelpTest, KeysTypedAfterTheClosingOneStayForTheWorkBeneath) {
  term.type({Key::ordinary('1'), Key::ordinary('2')});
  HELPSCREEN1(p);
  EXPECT_EQ(p.con.CONKEY(), "2");
}

TEST_F(HelpTest, TheWindowGrowsBeforeItWaits) {
  term.type({test::esc()});
  HELPSCREEN1(p);
  EXPECT_EQ(term.pauses, 9);
  EXPECT_EQ(term.waits, 1);
}

TEST(HelpWhileGrowing, AKeyTypedMeanwhileClosesItOnceTheWindowIsComplete) {
  // A new terminal for each key starts the pause count at zero, which the callback's 3 and 9 rely
  // on.
  for (const Key& key : {test::esc(), Key::ordinary('4'), test::fkey(1)}) {
    // The key arrives after the third pass; no wait is ever met.
    test::ScriptedTerminal term;
    Screen fullPassShown{};
    term.onPause = [&] {
      if (term.pauses == 3) term.arrive({key});
      // The ninth pause is the last chance to see the whole window, since the waiting key then
      // closes it.
      if (term.pauses == 9) fullPassShown = term.lastPresented;
    };
    Program p{term};
    restartPoint(p);
    test::fillWithText(p.con.screen(), 2);
    const Screen before = p.con.screen();
    HELPSCREEN1(p);  // no wait: the key is already there
    EXPECT_EQ(term.pauses, 9) << "the growth runs to its end";
    // 201 and 188 are the double frame's top left and bottom right corners, so the window spans
    // rows 5 to 20 and columns 4 to 73.
    EXPECT_EQ(fullPassShown.at(5, 4), (Cell{201, 48}));
    EXPECT_EQ(fullPassShown.at(20, 73), (Cell{188, 48}));
    EXPECT_EQ(p.con.screen(), before);
    EXPECT_EQ(p.windows.WindowCount, 0);
    EXPECT_FALSE(p.con.CONKEYWAITING()) << "the key is taken by the help";
  }
}

}  // namespace
}  // namespace magcircuit
