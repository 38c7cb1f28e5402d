// SPDX-License-Identifier: MIT
// Mouse clicks over a waiting entry: the title bar's key labels act as their
// keys, the menu picks the clicked item, a help or about window closes on a
// click (the help's about hint opens the about window), and no click is
// ever typed into the entry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/main_sequence.h"
#include "app/waiting_entry.h"
#include "core/unwind.h"
#include "entry/entry_field.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::ch;
using test::dump;
using test::enter;
using test::esc;
using test::fkey;

Key click(int row, int col) {
  return Key::click(row, col);
}

struct Clicks : test::WaitingEntry {
  int topWindowCol() const { return p.windows.records[p.windows.WindowCount].Col; }
};

Screen withHelp(const Screen& under) {
  return test::withWindow(under, test::inputHelp());
}
Screen withMenu(const Screen& under) {
  return test::withMenuBar(test::withWindow(under, test::finishMenu()), 11);
}

enum class Opens { Nothing, Help, Menu };

struct TitleClick {
  int row, col;
  Opens opens;
};

// "F1-ПОМОЩЬ" stands in columns 3 to 11 of row 1, "F10-ВЫХОД" in 69 to 77;
// the green spaces around them and the title between are no labels.
TEST(ClickFlow, TheTitleBarLabelsActAsTheirKeys) {
  const TitleClick cases[] = {
      {1, 3, Opens::Help},     {1, 11, Opens::Help},    {1, 2, Opens::Nothing},
      {1, 12, Opens::Nothing}, {1, 40, Opens::Nothing}, {1, 69, Opens::Menu},
      {1, 77, Opens::Menu},    {1, 68, Opens::Nothing}, {1, 78, Opens::Nothing},
      {3, 10, Opens::Nothing}, {2, 5, Opens::Nothing},  {25, 80, Opens::Nothing},
  };
  for (const TitleClick& c : cases) {
    auto s = std::make_unique<Clicks>();
    const Screen& shown = s->waitingAfter({click(c.row, c.col)});
    const Screen expected = c.opens == Opens::Help   ? withHelp(s->underEntry)
                            : c.opens == Opens::Menu ? withMenu(s->underEntry)
                                                     : s->underEntry;
    EXPECT_EQ(shown, expected) << c.row << "," << c.col << "\n" << dump(shown);
  }
}

// The labels are found in the cells: where row 1 shows something else (the
// exit screen, say), a click there is nothing.
TEST(ClickFlow, ALabelThatIsNotShownCannotBeClicked) {
  auto s = std::make_unique<Clicks>();
  test::fillWithText(s->p.con.screen(), 1);
  Screen before = s->p.con.screen();
  before.at(3, 10) = s->underEntry.at(3, 10);  // the entry's marker
  EXPECT_EQ(s->waitingAfter({click(1, 3), click(1, 70)}), before);
  EXPECT_EQ(s->p.windows.WindowCount, 0);
}

// From table row 3 on every key but digits, "-", ".", Enter and Space erases
// the last character: a click taken for a key would erase one.
TEST(ClickFlow, AClickNeverReachesTheEntry) {
  for (int iterationNo : {2, 3}) {
    auto s = std::make_unique<Clicks>();
    s->p.state.IterationNo = iterationNo;
    ASSERT_EQ(
        s->entry({ch('1'), ch('2'), click(3, 10), click(3, 11), click(20, 40), ch('3'), enter()}),
        EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 123.0f) << iterationNo;
  }
}

TEST(ClickFlow, AClickAnywhereClosesTheHelpAndIsTakenThere) {
  // Inside the window, on its frame, outside it, on the title bar's F10
  // label, and on the frame beside the about hint.
  for (const Key& closing : {click(10, 40), click(5, 4), click(24, 1), click(1, 70), click(1, 5),
                             click(20, 9), click(20, 26)}) {
    auto s = std::make_unique<Clicks>();
    s->p.state.IterationNo = 3;
    ASSERT_EQ(s->entry({ch('4'), fkey(1), closing, ch('2'), enter()}), EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 42.0f) << closing.clickRow << "," << closing.clickCol;
    EXPECT_EQ(s->p.windows.WindowCount, 0);
    EXPECT_EQ(s->p.traps.traps[0].state, TrapState::On);
  }
}

// "F5 - о программе" in the help's bottom frame line, columns 10 to 25.
TEST(ClickFlow, TheHelpsAboutHintOpensTheAboutWindowOverIt) {
  for (int col : {10, 17, 25}) {
    auto s = std::make_unique<Clicks>();
    const Screen help = withHelp(s->underEntry);
    s->waitingAfter({fkey(1), click(20, col)});
    ASSERT_EQ(s->p.windows.WindowCount, 2) << col;
    EXPECT_EQ(s->topWindowCol(), 11) << "the about window is on top";
    // A click closes the about window; the help stays and waits on.
    auto again = std::make_unique<Clicks>();
    EXPECT_EQ(again->waitingAfter({fkey(1), click(20, col), click(12, 40)}), help);
  }
}

TEST(ClickFlow, AClickAnywhereClosesTheAboutWindow) {
  // The about window has no hint of its own: where the help's would be, a
  // click closes it as any other does.
  for (const Key& closing : {click(12, 40), click(21, 17), click(1, 3), click(23, 1)}) {
    auto s = std::make_unique<Clicks>();
    ASSERT_EQ(s->entry({fkey(5), closing, ch('7'), enter()}), EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 7.0f);
    EXPECT_EQ(s->p.windows.WindowCount, 0);
    EXPECT_EQ(s->p.traps.traps[1].state, TrapState::On);
  }
}

// Items in rows 11 and 12, the bar's width columns 21 to 55.
TEST(ClickFlow, AClickOnAMenuItemChoosesIt) {
  for (int col : {21, 38, 55}) {
    auto finish = std::make_unique<Clicks>();
    EXPECT_THROW((void)finish->entry({fkey(10), click(11, col)}), FinishUnwind) << col;
    auto repeat = std::make_unique<Clicks>();
    EXPECT_THROW((void)repeat->entry({fkey(10), click(12, col)}), RestartUnwind) << col;
    EXPECT_EQ(repeat->p.state.RestartRequested, 1);
    EXPECT_EQ(repeat->p.windows.WindowCount, 0);
  }
  // The bar moves to the item clicked, whichever it was on.
  auto s = std::make_unique<Clicks>();
  EXPECT_THROW((void)s->entry({fkey(10), test::arrow(scan::kDown), click(11, 30)}), FinishUnwind);
}

TEST(ClickFlow, AClickOutsideTheMenuItemsDoesNothing) {
  // The title and frame lines, the frame columns beside the items, the
  // shadow, the screen around, and the title bar's labels.
  for (const Key& miss : {click(10, 30), click(13, 30), click(11, 20), click(12, 56), click(12, 57),
                          click(14, 30), click(5, 5), click(1, 3), click(1, 70)}) {
    auto s = std::make_unique<Clicks>();
    const Screen& shown = s->waitingAfter({fkey(10), miss});
    EXPECT_EQ(shown, withMenu(s->underEntry)) << miss.clickRow << "," << miss.clickCol;
    EXPECT_EQ(s->p.windows.WindowCount, 1);
    EXPECT_EQ(s->p.traps.traps[0].pending, false);
  }
  // Still the menu's keys afterwards: Esc goes back to the entry.
  auto s = std::make_unique<Clicks>();
  ASSERT_EQ(s->entry({fkey(10), click(5, 5), esc(), ch('9'), enter()}), EntryOutcome::Value);
  EXPECT_EQ(s->p.state.EnteredValue, 9.0f);
}

// A click over the help over the menu closes the help only; the menu is back
// with its bar and its items still answer clicks.
TEST(ClickFlow, ClicksOverNestedWindowsGoToTheTopOne) {
  {
    auto s = std::make_unique<Clicks>();
    EXPECT_EQ(s->waitingAfter({fkey(10), fkey(1), click(11, 30)}), withMenu(s->underEntry));
  }
  {
    auto s = std::make_unique<Clicks>();
    EXPECT_THROW((void)s->entry({fkey(10), fkey(1), click(11, 30), click(12, 30)}), RestartUnwind);
    EXPECT_EQ(s->p.windows.WindowCount, 0);
  }
  {
    // Back on the entry after the windows, the labels act again.
    auto s = std::make_unique<Clicks>();
    EXPECT_EQ(s->waitingAfter({fkey(5), click(12, 40), click(1, 5)}), withHelp(s->underEntry));
  }
}

}  // namespace
}  // namespace magcircuit
