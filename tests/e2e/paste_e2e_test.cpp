// SPDX-License-Identifier: MIT
// A long paste into an entry on a real pseudo-terminal: the field takes its
// first five characters, the rest is worked off or dropped, and the program
// answers the next key at once.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

TEST(Paste, ALongPasteFillsTheFieldAndTheNextKeyIsTakenAtOnce) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  program.send(std::string(200000, '7'));
  ASSERT_TRUE(program.waitForText(kEntryRow, "77777" + std::string(kEntryMarker)))
      << program.dump();
  ASSERT_TRUE(program.settle()) << program.dump();
  program.send(keys::Enter);
  // The next cell of the input table waits: the paste has been worked off.
  ASSERT_TRUE(program.waitUntil([](const TermScreen& s) {
    return s.cellAt(kEntryRow, kEntryCol + 8).ch == kEntryMarker;
  })) << program.dump();
  EXPECT_EQ(program.rowText(kEntryRow, kEntryCol, kEntryCol + 5), "77777 ");
  EXPECT_TRUE(opens(program, keys::F1, kInputHelpText));
}

}  // namespace
}  // namespace magcircuit::e2e
