// SPDX-License-Identifier: MIT
// The program under a flood of typed keys: it keeps a bounded type-ahead,
// keeps the display up to date while it works the keys off, still catches
// the function keys, and beeps for every alert.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "app/main_sequence.h"
#include "circuit/phase_fixture.h"
#include "entry/entry_field.h"
#include "support/flood_terminal.h"

namespace magcircuit {
namespace {

using std::chrono::milliseconds;

// A long paste of ones into an entry with an F1 in the middle of it, then
// Enter once the flood is over.
TEST(TypeAhead, FloodIntoAnEntry) {
  constexpr std::size_t kFlood = 100000;
  test::FloodTerminal term(
      [](std::size_t k) { return k == kFlood / 2 ? test::fkey(1) : Key::ordinary('1'); }, kFlood,
      64, milliseconds{1});
  term.then({test::enter()});
  Program p{term};
  test::useTerminalTime(p.con, term);
  restartPoint(p);
  p.state.FieldRow = 3;
  p.state.FieldCol = 10;
  ASSERT_EQ(GETNUMBER(p), EntryOutcome::Value);
  EXPECT_EQ(p.state.EnteredValue, 11111.0f);
  EXPECT_EQ(term.pauses, 9) << "the F1 in the flood opened the help, which grew";
  EXPECT_EQ(p.windows.WindowCount, 0) << "and a typed-ahead key closed it";
  EXPECT_GT(term.now(), milliseconds{1000});
  EXPECT_LE(term.longestWithoutAFrame(), milliseconds{50});
  // The frame shown as the program waited for the Enter.
  EXPECT_EQ(test::rowText(term.lastPresented, 3, 10, 15), "11111▄");
}

constexpr std::string_view kStart = "800\r3\r500\r2\r0\r4\r200\r";

// The six inputs and a voltage of row 1, then zero fluxes with Enter without
// end: every kept Enter is a rejected flux with its alert and beep. The tone
// queue fills, and each beep then waits for a place.
TEST(TypeAhead, FloodOfRejectedFluxesBeepsForEveryAlert) {
  test::FloodTerminal term(
      [](std::size_t k) {
        const char c = k < kStart.size() ? kStart[k] : (k - kStart.size()) % 2 ? '\r' : '0';
        return Key::ordinary(static_cast<unsigned char>(c));
      },
      20000, 64, milliseconds{1});
  Program p{term};
  test::useTerminalTime(p.con, term);
  EXPECT_THROW(runProgram(p), test::ScriptExhausted);
  const std::size_t beeps = term.shownAtBeeps.size();
  EXPECT_GT(beeps, 32u);
  EXPECT_GE(term.now(), (beeps - 32) * milliseconds{247});
  for (std::size_t n = 0; n < beeps; ++n) {
    ASSERT_EQ(test::rowText(term.shownAtBeeps[n], 25, 1, 79), test::kZeroFluxAlert) << "beep " << n;
  }
  EXPECT_EQ(test::rowText(p.con.screen(), test::tableRow(1), 10, 12), "200");
}

}  // namespace
}  // namespace magcircuit
