// SPDX-License-Identifier: MIT
// A terminal behind a slow line, told by its answers: after a frame the
// program asks the terminal's status, and a terminal answers only once it
// has read what came before. While the line still carries older output,
// new frames wait and only the newest goes out, so a window's growth steps
// are dropped instead of piling up on the line.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

// 9600 baud: ten bits a byte.
constexpr double kSlowLine = 960;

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
  slow.answerAtLineRate(kSlowLine);
  ASSERT_TRUE(waitsForEntry(slow));
  const Screen entry = modelOf(slow);
  // The first screen's answer tells the program how slow the line is.
  ASSERT_TRUE(slow.waitUntil([&](const TermScreen&) { return !slow.answersOnTheWay(); }));
  const std::size_t paced = bytesOfOpening(slow, keys::F1, kInputHelpText);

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
