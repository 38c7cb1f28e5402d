// SPDX-License-Identifier: MIT
// The function-key handlers over a waiting entry: help, about and the finish
// menu, nested in the ways the keys allow, with a scripted keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/finish.h"
#include "app/main_sequence.h"
#include "app/waiting_entry.h"
#include "core/unwind.h"
#include "entry/entry_field.h"
#include "support/expected_screens.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::arrow;
using test::ch;
using test::dump;
using test::enter;
using test::esc;
using test::fkey;

using Session = test::WaitingEntry;

bool isCreditRow(int row) {
  return std::find(std::begin(test::kCreditRows), std::end(test::kCreditRows), row) !=
         std::end(test::kCreditRows);
}

// The about window over `under`, its free credit rows checked for layout only.
void expectAboutOver(const Screen& actual, const Screen& under) {
  const Screen expected = test::withWindow(under, test::aboutWindow());
  for (int row = 1; row <= kRows; ++row) {
    if (isCreditRow(row)) {
      EXPECT_EQ(test::creditRowFault(actual, row), "") << row;
      continue;
    }
    EXPECT_EQ(test::rowText(actual, row), test::rowText(expected, row)) << row;
    for (int col = 1; col <= kCols; ++col) {
      ASSERT_EQ(actual.at(row, col), expected.at(row, col)) << row << "," << col << "\n"
                                                            << dump(actual);
    }
  }
}

// The menu as it stands over the waiting entry, its bar on "Закончить".
Screen menuOverEntry() {
  const Session s;
  return test::withMenuBar(test::withWindow(s.underEntry, test::finishMenu()), 11);
}

TEST(HandlerFlow, F1ShowsTheInputHelpOverTheEntry) {
  auto s = std::make_unique<Session>();
  const Screen& shown = s->waitingAfter({fkey(1)});
  const Screen expected = test::withWindow(s->underEntry, test::inputHelp());
  EXPECT_EQ(shown, expected) << dump(shown);
}

TEST(HandlerFlow, TheKeyThatClosesTheHelpNeverReachesTheEntry) {
  auto s = std::make_unique<Session>();
  ASSERT_EQ(s->entry({ch('1'), fkey(1), ch('7'), ch('5'), enter()}), EntryOutcome::Value);
  EXPECT_EQ(s->p.state.EnteredValue, 15.0f);
  // Everything the help covered is back; only the entry's echo has changed.
  for (int row = 4; row <= kRows; ++row) {
    EXPECT_EQ(test::rowText(s->screen(), row), test::rowText(s->underEntry, row)) << row;
  }
  EXPECT_EQ(test::rowText(s->screen(), 3, 10, 12), "15 ");
  EXPECT_EQ(s->p.windows.WindowCount, 0);
}

TEST(HandlerFlow, HelpClosesOnEveryKindOfKeyAndTheEntryKeepsItsText) {
  for (const Key& closing : {esc(), enter(), ch(' '), ch('9'), arrow(scan::kDown), fkey(1)}) {
    auto s = std::make_unique<Session>();
    ASSERT_EQ(s->entry({ch('2'), fkey(1), closing, enter()}), EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 2.0f) << int(closing.text.back());
  }
}

TEST(HandlerFlow, ClosingTheAboutScreenOverRowThreeNeitherEndsNorEnters) {
  for (const Key& closing : {enter(), ch(' ')}) {
    auto s = std::make_unique<Session>();
    s->p.state.IterationNo = 3;  // Space would end the calculation here
    ASSERT_EQ(s->entry({fkey(5), closing, ch('4'), enter()}), EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 4.0f);
  }
}

TEST(HandlerFlow, AboutOverHelpAndBackStepByStep) {
  {
    auto s = std::make_unique<Session>();
    const Screen help = test::withWindow(s->underEntry, test::inputHelp());
    expectAboutOver(s->waitingAfter({fkey(1), fkey(5)}), help);
  }
  {
    // The key that closes the about screen leaves the help open.
    auto s = std::make_unique<Session>();
    const Screen& shown = s->waitingAfter({fkey(1), fkey(5), esc()});
    EXPECT_EQ(shown, test::withWindow(s->underEntry, test::inputHelp()));
    EXPECT_EQ(s->p.windows.WindowCount, 1);
  }
  {
    auto s = std::make_unique<Session>();
    ASSERT_EQ(s->entry({fkey(1), fkey(5), esc(), esc(), ch('6'), enter()}), EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 6.0f);
    EXPECT_EQ(s->p.windows.WindowCount, 0);
    for (const KeyTrap& trap : s->p.traps.traps) EXPECT_EQ(trap.state, TrapState::On);
  }
}

TEST(HandlerFlow, HelpOverAboutAndItsClosingKeyLeavesTheAboutOpen) {
  auto s = std::make_unique<Session>();
  const Screen& shown = s->waitingAfter({fkey(5), fkey(1), esc()});
  expectAboutOver(shown, s->underEntry);
  EXPECT_EQ(s->p.windows.WindowCount, 1);
}

TEST(HandlerFlow, FinishFromTheMenuOverHelpEndsAtOnce) {
  auto s = std::make_unique<Session>();
  EXPECT_THROW((void)s->entry({fkey(1), fkey(10), enter()}), FinishUnwind);
}

TEST(HandlerFlow, FinishInTheMiddleOfAnEntry) {
  auto s = std::make_unique<Session>();
  EXPECT_THROW((void)s->entry({ch('3'), fkey(10), enter()}), FinishUnwind);
}

// "Повторить ввод" chosen over a help or about screen: the screen stays until
// a key closes it, then the entry beneath leaves for the restart point.
TEST(HandlerFlow, RepeatOverAPopupWaitsForThePopupToClose) {
  for (int opener : {1, 5}) {
    {
      auto s = std::make_unique<Session>();
      const Screen& shown = s->waitingAfter({fkey(opener), fkey(10), arrow(scan::kDown), enter()});
      if (opener == 1) {
        EXPECT_EQ(shown, test::withWindow(s->underEntry, test::inputHelp()));
      } else {
        expectAboutOver(shown, s->underEntry);
      }
      EXPECT_EQ(s->p.state.RestartRequested, 1);
      EXPECT_EQ(s->p.windows.WindowCount, 1);
    }
    {
      auto s = std::make_unique<Session>();
      EXPECT_THROW((void)s->entry({fkey(opener), fkey(10), arrow(scan::kDown), enter(), esc()}),
                   RestartUnwind)
          << "F" << opener;
      EXPECT_EQ(s->screen(), s->underEntry) << "F" << opener;
      EXPECT_EQ(s->p.windows.WindowCount, 0);
    }
  }
}

TEST(HandlerFlow, MenuEscapeGoesBackToTheEntryUnchanged) {
  auto s = std::make_unique<Session>();
  ASSERT_EQ(s->entry({ch('1'), fkey(10), esc(), ch('2'), enter()}), EntryOutcome::Value);
  EXPECT_EQ(s->p.state.EnteredValue, 12.0f);
  for (int row = 4; row <= kRows; ++row) {
    EXPECT_EQ(test::rowText(s->screen(), row), test::rowText(s->underEntry, row)) << row;
  }
  EXPECT_EQ(s->p.state.RestartRequested, 0);
}

TEST(HandlerFlow, F10WhileTheMenuIsOpenOpensItAgainAfterEsc) {
  const Screen menu = menuOverEntry();
  {
    auto s = std::make_unique<Session>();
    // Nothing visible while the menu is open; after Esc it is back at once.
    EXPECT_EQ(s->waitingAfter({fkey(10), fkey(10)}), menu);
    auto again = std::make_unique<Session>();
    EXPECT_EQ(again->waitingAfter({fkey(10), fkey(10), esc()}), menu);
    EXPECT_EQ(again->p.windows.WindowCount, 1);
  }
  {
    auto s = std::make_unique<Session>();
    ASSERT_EQ(s->entry({fkey(10), fkey(10), esc(), esc(), ch('8'), enter()}), EntryOutcome::Value);
    EXPECT_EQ(s->p.state.EnteredValue, 8.0f);
    EXPECT_EQ(s->p.traps.traps[2].state, TrapState::On);
  }
}

TEST(HandlerFlow, HelpOverTheMenuAndItsClosingKeyDoesNotChoose) {
  const Screen menu = menuOverEntry();
  {
    auto s = std::make_unique<Session>();
    EXPECT_EQ(s->waitingAfter({fkey(10), fkey(1)}), test::withWindow(menu, test::inputHelp()));
    EXPECT_EQ(s->p.windows.WindowCount, 2);
  }
  {
    // Enter closes the help; the menu is back with its bar and waits on.
    auto s = std::make_unique<Session>();
    EXPECT_EQ(s->waitingAfter({fkey(10), fkey(1), enter()}), menu);
  }
  {
    auto s = std::make_unique<Session>();
    EXPECT_THROW((void)s->entry({fkey(10), fkey(1), enter(), arrow(scan::kDown), enter()}),
                 RestartUnwind);
    EXPECT_EQ(s->screen(), s->underEntry);
  }
}

// Keys typed while the help window grows (nine passes of 12 ms) are taken as
// they come: a function key among them is handled at the first poll point
// after the window stands, before the ordinary keys typed with it.
TEST(HandlerFlow, KeysTypedWhileTheHelpGrowsKeepTheirOrderOfEvents) {
  using std::chrono::milliseconds;
  {
    // F5 opens the about screen over the help; the "a" typed before it
    // closes only the about screen.
    auto s = std::make_unique<Session>();
    s->term.typeTimed(
        {{milliseconds{0}, fkey(1)}, {milliseconds{10}, ch('a')}, {milliseconds{20}, fkey(5)}});
    EXPECT_THROW((void)GETNUMBER(s->p), test::ScriptExhausted);
    EXPECT_EQ(s->screen(), test::withWindow(s->underEntry, test::inputHelp())) << dump(s->screen());
    EXPECT_EQ(s->p.windows.WindowCount, 1);
    EXPECT_EQ(s->term.pauses, 17) << "the help and the about screen both grew";
  }
  {
    // F10 and Enter: the menu opens over the help with its bar on
    // "Закончить", and the Enter chooses it.
    auto s = std::make_unique<Session>();
    s->term.typeTimed(
        {{milliseconds{0}, fkey(1)}, {milliseconds{15}, fkey(10)}, {milliseconds{30}, enter()}});
    EXPECT_THROW((void)GETNUMBER(s->p), FinishUnwind);
    EXPECT_TRUE(s->term.scriptDone());
  }
}

// Typed ahead in one write while the entry waits: the F1 among the keys is
// handled first, the key typed before it closes the help.
TEST(HandlerFlow, FunctionKeyTypedAheadIsHandledBeforeTheKeysTypedBeforeIt) {
  auto s = std::make_unique<Session>();
  s->term.type({ch('1'), ch('2'), fkey(1), ch('3')});
  s->term.typeEach({enter()});
  ASSERT_EQ(GETNUMBER(s->p), EntryOutcome::Value);
  EXPECT_EQ(s->p.state.EnteredValue, 23.0f);
  EXPECT_EQ(s->p.windows.WindowCount, 0);
}

TEST(HandlerFlow, ShiftF1ActsAsF1AndHelpCanBeShownAgain) {
  auto s = std::make_unique<Session>();
  ASSERT_EQ(s->entry({test::shiftF(1), esc(), fkey(1), esc(), ch('5'), enter()}),
            EntryOutcome::Value);
  EXPECT_EQ(s->p.state.EnteredValue, 5.0f);
  EXPECT_EQ(s->term.pauses, 18);  // two growing openings of nine passes
}

}  // namespace
}  // namespace magcircuit
