// SPDX-License-Identifier: MIT
// Function keys typed while a help window grows, on a real pseudo-terminal:
// the window stands before they act, and they act in the order they were
// typed in, ahead of the ordinary keys typed with them.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

// Opens the help window and types the keys into its growth, each a little
// after the one before, reading the program's output meanwhile (its frames
// then never wait for the terminal's answers). Each key must reach the
// program while the window still grows.
::testing::AssertionResult typedIntoTheGrowth(PtyProgram& program,
                                              std::initializer_list<std::string_view> keys) {
  if (auto begun = growthBegins(program, kGrowingHelp); !begun) return begun;
  for (std::string_view key : keys) {
    program.send(key);
    if (auto growing = stillGrowing(program, kGrowingHelp); !growing) {
      return growing << "before the key " << ::testing::PrintToString(std::string(key));
    }
    program.pump(Ms(5));
  }
  return ::testing::AssertionSuccess();
}

TEST(KeysWhileAWindowGrows, FinishChosenOverTheGrowingHelpEndsTheProgram) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  ASSERT_TRUE(typedIntoTheGrowth(program, {keys::F10, keys::Enter}));
  EXPECT_TRUE(endedThroughExitScreen(program));
}

TEST(KeysWhileAWindowGrows, AboutOpensOverTheHelpAndTheKeyBeforeItClosesOnlyTheAbout) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  ASSERT_TRUE(typedIntoTheGrowth(program, {"a", keys::F5}));
  ASSERT_TRUE(program.waitForScreenText(kInputHelpText)) << program.dump();
  ASSERT_TRUE(program.settle(std::chrono::milliseconds(400))) << program.dump();
  EXPECT_TRUE(program.screen().find(kInputHelpText)) << program.dump();
  EXPECT_FALSE(program.screen().find(kAboutText)) << program.dump();
  EXPECT_TRUE(program.running());
}

// Sent in one write while the entry waits: F1 is handled first and the "1"
// typed before it closes the help; the entry gets the rest.
TEST(KeysWhileAWindowGrows, TypedAheadInOneWriteTheHelpTakesTheFirstKey) {
  PtyProgram program;
  ASSERT_TRUE(waitsForEntry(program));
  program.send("12" + std::string(keys::F1) + "3");
  ASSERT_TRUE(program.waitForText(kEntryRow, "23" + std::string(kEntryMarker))) << program.dump();
  ASSERT_TRUE(program.settle()) << program.dump();
  EXPECT_EQ(program.rowText(kEntryRow, kEntryCol, kEntryCol + 2), "23" + std::string(kEntryMarker));
  EXPECT_FALSE(program.screen().find(kInputHelpText)) << program.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
