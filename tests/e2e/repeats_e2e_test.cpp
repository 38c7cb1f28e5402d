// SPDX-License-Identifier: MIT
// Repeats (REP, ESC [ n b) where the terminal repeats only ASCII characters,
// as tmux 3.3a and xterm do while claiming xterm's description with its rep:
// the screen must come out whole there, frames included. A terminal that
// names itself as one that repeats any character gets repeats of the frame
// lines as well.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

// The first cell where two screens differ, or an empty text.
std::string firstDifference(const PtyProgram& shown, const PtyProgram& expected) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const CellView a = shown.cellAt(row, col);
      const CellView b = expected.cellAt(row, col);
      if (a.ch != b.ch || a.attr() != b.attr()) {
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ": " + a.ch +
               " for " + b.ch;
      }
    }
  }
  return "";
}

TEST(Repeats, AnAsciiOnlyRepeatingTerminalShowsTheWholeFirstScreen) {
  PtyProgram reference;
  PtyProgram asciiOnly(RunOptions().withAsciiOnlyRepeats());
  ASSERT_TRUE(waitsForEntry(reference));
  ASSERT_TRUE(waitsForEntry(asciiOnly));
  EXPECT_EQ(firstDifference(asciiOnly, reference), "") << asciiOnly.dump();
  // The help window's frame too.
  ASSERT_TRUE(opens(reference, keys::F1, kInputHelpText));
  ASSERT_TRUE(opens(asciiOnly, keys::F1, kInputHelpText));
  EXPECT_EQ(firstDifference(asciiOnly, reference), "") << asciiOnly.dump();
}

TEST(Repeats, ATerminalNamedAsOneThatRepeatsAnyCharacterGetsFrameLinesRepeated) {
  const std::regex repeatedLine("═\x1b\\[[0-9]+b");
  PtyProgram plain;
  ASSERT_TRUE(waitsForEntry(plain));
  ASSERT_TRUE(opens(plain, keys::F1, kInputHelpText));
  EXPECT_FALSE(std::regex_search(plain.rawOutput(), repeatedLine));

  PtyProgram kitty(RunOptions().withVersionAnswer("kitty(0.26.5)"));
  ASSERT_TRUE(waitsForEntry(kitty));
  ASSERT_TRUE(opens(kitty, keys::F1, kInputHelpText));
  EXPECT_TRUE(std::regex_search(kitty.rawOutput(), repeatedLine));
  EXPECT_EQ(firstDifference(kitty, plain), "") << kitty.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
