// SPDX-License-Identifier: MIT
// A terminal that speaks the kitty keyboard protocol, simulated by its
// answers: the program asks with its first frame, pushes the protocol's
// first level when the answer comes, and pops it on every way out and
// across Ctrl+Z. Esc then comes as a sequence of its own and acts at once;
// Ctrl+C as a key sequence ends the program as the signal would. The same
// first frame asks whether the terminal knows synchronized output.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

constexpr std::string_view kQuery = "\x1b[?u";
constexpr std::string_view kPush = "\x1b[>1u";
constexpr std::string_view kPop = "\x1b[<u";
// A kitty-protocol terminal's answers: its flags, then the device attributes.
constexpr std::string_view kAnswers = "\x1b[?0u\x1b[?62;22c";

// True when the protocol was pushed and, after the last push, popped.
bool pushedThenPopped(const std::string& out) {
  const std::size_t push = out.rfind(kPush);
  return push != std::string::npos && out.find(kPop, push) != std::string::npos;
}

// Started with the answers given once the query has come; waits for the push.
::testing::AssertionResult speaksKitty(PtyProgram& p) {
  if (!p.waitUntil(
          [&p](const TermScreen&) { return p.rawOutput().find(kQuery) != std::string::npos; }))
    return ::testing::AssertionFailure() << "no query";
  if (!waitsForEntry(p)) return ::testing::AssertionFailure() << "no entry";
  p.send(kAnswers);
  if (!p.waitUntil(
          [&p](const TermScreen&) { return p.rawOutput().find(kPush) != std::string::npos; }))
    return ::testing::AssertionFailure() << "not pushed";
  return ::testing::AssertionSuccess();
}

TEST(KittyKeyboard, PushedOnTheAnswerAndPoppedAtTheEnd) {
  PtyProgram p;
  ASSERT_TRUE(speaksKitty(p));
  // The answers typed no key: the entry is still empty.
  EXPECT_EQ(p.rowText(kEntryRow, kEntryCol, kEntryCol + 1), std::string(kEntryMarker) + " ")
      << p.dump();
  ASSERT_TRUE(menuOpen(p));
  ASSERT_TRUE(closes(p, "\x1b[27u", kMenuTitle));  // Esc, with no timer to wait for
  EXPECT_TRUE(finishChosen(p));
  EXPECT_TRUE(pushedThenPopped(p.rawOutput()));
}

// With the protocol on, kitty sends F1 without a modifier as ESC [ P.
TEST(KittyKeyboard, F1AloneOpensTheHelp) {
  PtyProgram p;
  ASSERT_TRUE(speaksKitty(p));
  ASSERT_TRUE(opens(p, "\x1b[P", kInputHelpText));
  ASSERT_TRUE(closes(p, "\x1b[27u", kInputHelpText));
  EXPECT_TRUE(opens(p, "\x1b[1;5P", kInputHelpText));  // Ctrl+F1
}

TEST(KittyKeyboard, ATerminalThatOnlyAnswersTheAttributesGetsNoPush) {
  PtyProgram p;
  ASSERT_TRUE(waitsForEntry(p));
  EXPECT_NE(p.rawOutput().find(kQuery), std::string::npos);
  p.send("\x1b[?62;22c");
  p.send("7");
  ASSERT_TRUE(p.waitForText(kEntryRow, "7" + std::string(kEntryMarker))) << p.dump();
  EXPECT_EQ(p.rawOutput().find(kPush), std::string::npos);
  EXPECT_TRUE(finishChosen(p));
}

TEST(KittyKeyboard, CtrlCAsAKeySequenceEndsAsTheSignalWould) {
  PtyProgram p;
  ASSERT_TRUE(speaksKitty(p));
  p.send("\x1b[99;5u");
  EXPECT_EQ(p.waitExit(), ExitStatus::killedBy(SIGINT));
  EXPECT_EQ(p.terminalRestoreFault(), "");
  EXPECT_TRUE(pushedThenPopped(p.rawOutput()));
}

// Where the terminal knows synchronized output (its answer to the mode
// query), every frame comes bracketed in it; elsewhere frames come bare.
TEST(SynchronizedOutput, FramesAreBracketedOnlyWhereTheTerminalKnowsTheMode) {
  for (const bool knows : {true, false}) {
    PtyProgram p;
    ASSERT_TRUE(waitsForEntry(p));
    ASSERT_NE(p.rawOutput().find("\x1b[?2026$p"), std::string::npos);
    p.send(knows ? "\x1b[?2026;2$y\x1b[?62c" : "\x1b[?2026;0$y\x1b[?62c");
    p.settle();
    const std::size_t answered = p.rawOutput().size();
    ASSERT_TRUE(opens(p, keys::F1, kInputHelpText));
    const std::string frames = p.rawOutput().substr(answered);
    std::size_t begins = 0, ends = 0;
    for (std::size_t at = frames.find("\x1b[?2026h"); at != std::string::npos;
         at = frames.find("\x1b[?2026h", at + 1))
      ++begins;
    for (std::size_t at = frames.find("\x1b[?2026l"); at != std::string::npos;
         at = frames.find("\x1b[?2026l", at + 1))
      ++ends;
    if (knows) {
      EXPECT_GE(begins, 9u) << "one per growing frame";
      EXPECT_EQ(begins, ends);
      // The last frame is closed; only the status request that follows
      // each frame may come after it.
      std::string_view tail(frames);
      if (tail.ends_with("\x1b[5n")) tail.remove_suffix(4);
      EXPECT_TRUE(tail.ends_with("\x1b[?2026l")) << "the last frame is closed";
    } else {
      EXPECT_EQ(begins + ends, 0u);
    }
    EXPECT_TRUE(finishChosen(p));
  }
}

}  // namespace
}  // namespace magcircuit::e2e
