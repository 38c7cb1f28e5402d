// SPDX-License-Identifier: MIT
// A terminal behind a slow line, told by its answers: after each frame the
// program asks the terminal's status, and a terminal answers only once it
// has read what came before. While an answer is missing, new frames wait
// and only the newest goes out when it comes, so a window's growth steps
// are dropped instead of piling up on the line.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

// Well inside the second the program waits for a missing answer, well
// beyond the tenth of a second a window takes to grow.
constexpr Ms kLineStillBusy{500};

// The bytes the program sends from a key to the settled screen.
std::size_t bytesOfOpening(PtyProgram& p, std::string_view key, std::string_view text) {
  const std::size_t before = p.rawOutput().size();
  EXPECT_TRUE(opens(p, key, text));
  return p.rawOutput().size() - before;
}

TEST(SlowLine, GrowthStepsWaitForTheAnswerAndOnlyTheNewestGoesOut) {
  PtyProgram prompt;  // answers as soon as it reads, like a local terminal
  ASSERT_TRUE(waitsForEntry(prompt));
  const std::size_t everyStep = bytesOfOpening(prompt, keys::F1, kInputHelpText);

  PtyProgram slow;
  ASSERT_TRUE(waitsForEntry(slow));
  const Screen entry = modelOf(slow);
  slow.holdReplies(true);  // the line is still carrying the first growth step
  const std::size_t before = slow.rawOutput().size();
  slow.send(keys::F1);
  slow.pump(kLineStillBusy);
  EXPECT_FALSE(slow.screen().find(kInputHelpText)) << "the window grew on:\n" << slow.dump();
  EXPECT_NE(differences(modelOf(slow), entry), "") << "the first step went out at once";
  slow.holdReplies(false);
  ASSERT_TRUE(slow.waitForScreenText(kInputHelpText) && slow.settle()) << slow.dump();
  const std::size_t paced = slow.rawOutput().size() - before;

  EXPECT_EQ(differences(modelOf(slow), modelOf(prompt)), "") << slow.dump();
  EXPECT_LT(paced * 3, everyStep * 2) << paced << " bytes against " << everyStep;
  EXPECT_TRUE(closes(slow, keys::Esc, kInputHelpText));
  EXPECT_EQ(differences(modelOf(slow), entry), "") << slow.dump();
  EXPECT_TRUE(finishChosen(slow));
  EXPECT_TRUE(finishChosen(prompt));
}

// A terminal that stops answering holds the screen back only a while, and
// the way out, which waits for answers still due, ends all the same.
TEST(SlowLine, ATerminalThatStopsAnsweringStillGetsEveryFrameAndTheEnd) {
  PtyProgram p;
  ASSERT_TRUE(waitsForEntry(p));
  p.holdReplies(true);
  ASSERT_TRUE(opens(p, keys::F1, kInputHelpText));
  ASSERT_TRUE(closes(p, keys::Esc, kInputHelpText));
  p.send("42");
  ASSERT_TRUE(p.waitForText(kEntryRow, "42" + std::string(kEntryMarker))) << p.dump();
  EXPECT_TRUE(finishChosen(p));
}

}  // namespace
}  // namespace magcircuit::e2e
