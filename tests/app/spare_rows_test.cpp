// SPDX-License-Identifier: MIT
// Rows 2 and 3 stay blank on every frame of whole runs, windows and
// restarts included, up to the exit screen: a terminal of 24 or 23 rows
// shows the screen without them and loses nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_sequence.h"
#include "core/unwind.h"
#include "screen/cp866.h"
#include "support/program_script.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"
#include "texts/credits.h"

namespace magcircuit {
namespace {

using test::arrow;
using test::enter;
using test::esc;
using test::fkey;
using test::Script;

// Where a frame has something other than a white-on-blue blank in a spare row.
std::string spareRowFault(const Screen& screen) {
  for (int row = kFirstSpareRow; row < kFirstSpareRow + kSpareRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      if (screen.at(row, col) != Cell{' ', 0x1F}) {
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ":\n" +
               test::dump(screen);
      }
    }
  }
  return {};
}

// Each window in each phase, the menu left by Esc and by a restart, the
// calculation ended by Space, help at the final prompt, then Enter.
Script wholeRun() {
  Script s;
  s.keys({fkey(1), esc(), fkey(5), esc(), fkey(10), esc(), fkey(1), fkey(5), esc(), esc()});
  s.values({"800", "3", "500"});
  s.keys({fkey(1), fkey(10), esc(), esc()});
  s.values({"2", "0", "4", "200"});
  s.keys({fkey(1), esc(), fkey(5), fkey(1), esc(), esc()});
  s.values({"1.371", "50", ".600", "-150", "-1.20", "1.015"});
  s.keys({fkey(1), esc(), fkey(10), fkey(1), esc(), arrow(scan::kDown), enter()});
  s.circuitThroughRow(3);
  s.text(" ");
  s.keys({fkey(1), esc(), fkey(5), esc(), fkey(10), esc()});
  s.keys({enter()});
  return s;
}

TEST(SpareRows, StayBlankOnEveryFrameOfAWholeRun) {
  test::ScriptedTerminal term;
  std::vector<Screen> frames;
  term.onPresent = [&frames](const Screen& screen) { frames.push_back(screen); };
  term.typeEach(wholeRun().all());
  Program p{term};
  runProgram(p);
  ASSERT_TRUE(term.scriptDone()) << "the run ended early";
  ASSERT_GT(frames.size(), 100u);
  // The last frame is the exit screen, the one screen with a line on row 2.
  EXPECT_EQ(test::rowText(frames.back(), 2, 1, static_cast<int>(cp(kCreditLine).size())),
            std::string(kCreditLine));
  frames.pop_back();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(spareRowFault(frames[i]), "") << "frame " << i;
  }
  EXPECT_EQ(p.restarts, 2);
}

}  // namespace
}  // namespace magcircuit
