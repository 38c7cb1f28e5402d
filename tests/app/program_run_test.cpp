// SPDX-License-Identifier: MIT
// Whole runs of the program from start-up: restarts and the two ends, with a
// scripted keyboard over the cell model.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/finish.h"
#include "app/main_sequence.h"
#include "circuit/phases.h"
#include "core/unwind.h"
#include "screen/cp866.h"
#include "support/expected_screens.h"
#include "support/program_script.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

using test::dump;
using test::ProgramRun;
using test::Script;

// The program just started, waiting in the first cell of the input table.
Screen firstInputScreen() {
  ProgramRun fresh{Script{}};
  fresh.untilWaiting();
  return fresh.p.con.screen();
}

// White on black, empty but for the credit line on row 2, the colours left
// at light grey on black.
::testing::AssertionResult endedOnTheExitScreen(const ProgramRun& run) {
  Screen expected;
  for (Cell& cell : expected.cells) cell = Cell{' ', 0x0F};
  int col = 1;
  for (char ch : cp(kCreditLine)) expected.at(2, col++).ch = static_cast<std::uint8_t>(ch);
  if (run.p.con.screen() != expected) {
    return ::testing::AssertionFailure() << "not the exit screen:\n" << dump(run.p.con.screen());
  }
  if (run.p.con.attribute() != 0x07) {
    return ::testing::AssertionFailure() << "colours left at " << run.p.con.attribute();
  }
  return ::testing::AssertionSuccess();
}

struct RestartCase {
  const char* what;
  Script script;
};

// After "Повторить ввод" the screen is that of a fresh start: the Space and
// the letter typed next are ignored again in the first input cell, and F1
// shows the input phase's help.
TEST(ProgramRun, RepeatStartsANewInputAsAtFirst) {
  const Screen expected = test::withWindow(firstInputScreen(), test::inputHelp());
  const RestartCase cases[] = {
      {"third input entry", Script{}.values({"800", "3"}).text("5").repeat()},
      {"approximation phase", Script{}.circuitThroughRow(0).repeat()},
      {"table row 3", Script{}.circuitThroughRow(2).text("1").repeat()},
      {"table row 5", Script{}.circuitThroughRow(4).repeat()},
      {"over the help of table row 5",
       Script{}.circuitThroughRow(4).keys({test::fkey(1)}).repeat().keys({test::esc()})},
      {"final prompt", Script{}.circuitThroughRow(3).text(" ").repeat()},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.what);
    Script script = c.script;
    ProgramRun run{script.text(" a").keys({test::fkey(1)})};
    run.untilWaiting();
    EXPECT_EQ(run.p.con.screen(), expected) << dump(run.p.con.screen());
    EXPECT_EQ(run.p.restarts, 2);
    EXPECT_EQ(run.p.state.IterationNo, 2);
  }
}

// One pass of the main sequence, from the restart point to the final prompt.
void onePass(Program& p) {
  restartPoint(p);
  runInputPhase(p);
  runApproximationPhase(p);
  runIterationPhase(p);
  runFinalPrompt(p);
}

// "Повторить ввод" while each kind of entry waits: the entry sees the request
// as soon as the menu has closed and leaves the pass at once, so the screen
// stays as the entry left it, with its text and marker, and nothing more is
// drawn, computed or sounded.
TEST(ProgramRun, RepeatLeavesThePassWithTheScreenAsTheEntryLeftIt) {
  const RestartCase cases[] = {
      {"an IW cell", Script{}.values({"800", "3"}).text("5")},
      {"an Rm0/100000 cell", Script{}.values({"800"}).text("3")},
      {"a voltage of row 1", Script{}.values({"800", "3", "500", "2", "0", "4"}).text("2")},
      {"a flux of row 1", Script{}.values({"800", "3", "500", "2", "0", "4", "200"}).text("1.3")},
      {"a flux after a zero flux",
       Script{}.values({"800", "3", "500", "2", "0", "4", "200", "0"}).text("1")},
      {"a flux of table row 3", Script{}.circuitThroughRow(2).text("1")},
      {"the final prompt", Script{}.circuitThroughRow(3).text(" 7")},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun waiting{c.script};
    EXPECT_THROW(onePass(waiting.p), test::ScriptExhausted);
    Script repeated = c.script;
    ProgramRun run{repeated.repeat()};
    EXPECT_THROW(onePass(run.p), RestartUnwind);
    EXPECT_EQ(run.p.con.screen(), waiting.p.con.screen()) << dump(run.p.con.screen());
    EXPECT_EQ(run.term.beeps, waiting.term.beeps);
    EXPECT_EQ(run.p.state.EnteredValue, waiting.p.state.EnteredValue);
    EXPECT_EQ(run.p.state.IterationNo, waiting.p.state.IterationNo);
    EXPECT_EQ(run.p.windows.WindowCount, 0);
  }
}

// The circuit of the restarts above does reach table row 5.
TEST(ProgramRun, TheCircuitWaitsInTableRowFive) {
  ProgramRun run{Script{}.circuitThroughRow(4)};
  run.untilWaiting();
  EXPECT_EQ(run.p.state.IterationNo, 5);
  EXPECT_EQ(test::rowText(run.p.con.screen(), 17, 18, 18), "▄");
}

TEST(ProgramRun, EndsThroughTheExitScreen) {
  const RestartCase cases[] = {
      {"Enter at the final prompt", Script{}.circuitThroughRow(3).text(" \r")},
      {"typed text at the final prompt", Script{}.circuitThroughRow(3).text(" 12\r")},
      {"final prompt after a restart",
       Script{}.values({"1"}).repeat().circuitThroughRow(3).text(" \r")},
      {"Закончить in an entry", Script{}.text("80").keys({test::fkey(10), test::enter()})},
      {"Закончить over the help", Script{}.keys({test::fkey(1), test::fkey(10), test::enter()})},
      {"Закончить at the final prompt",
       Script{}.circuitThroughRow(3).text(" ").keys({test::fkey(10), test::enter()})},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run{c.script};
    runProgram(run.p);
    EXPECT_TRUE(endedOnTheExitScreen(run));
    EXPECT_TRUE(run.term.scriptDone());
    EXPECT_EQ(run.term.lastPresented, run.p.con.screen());
  }
}

// F10 and Enter typed within 30 ms of F1, while the help window grows: the
// menu opens over the help once it stands, the Enter chooses "Закончить".
TEST(ProgramRun, FinishTypedWhileTheHelpGrowsEndsTheProgram) {
  using std::chrono::milliseconds;
  ProgramRun run{Script{}};
  run.term.typeTimed({{milliseconds{0}, test::fkey(1)},
                      {milliseconds{20}, test::fkey(10)},
                      {milliseconds{30}, test::enter()}});
  runProgram(run.p);
  EXPECT_TRUE(endedOnTheExitScreen(run));
  EXPECT_TRUE(run.term.scriptDone());
}

}  // namespace
}  // namespace magcircuit
