// SPDX-License-Identifier: MIT
// The colours a real environment gets: xterm says who it is only through
// XTERM_VERSION (its TERM is plain "xterm"), and gets the VGA colours
// exactly; without the marker the same TERM gets the terminal's own sixteen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

// The work area's blue, VGA #0000AA, as a 24-bit background.
constexpr std::string_view kVgaBlueBackground = "48;2;0;0;170";

struct DepthCase {
  const char* name;
  RunOptions options;
  bool exact;
};

TEST(ColourDepth, EachEnvironmentGetsTheColoursItVouchesFor) {
  const DepthCase cases[] = {
      {"xterm with its version",
       RunOptions().withTerm("xterm").withEnv("XTERM_VERSION", "XTerm(379)"), true},
      {"plain xterm", RunOptions().withTerm("xterm"), false},
      {"tmux inside xterm",
       RunOptions().withTerm("tmux-256color").withEnv("XTERM_VERSION", "XTerm(379)"), false},
      {"GNOME Terminal", RunOptions().withTerm("xterm-256color").withEnv("VTE_VERSION", "7200"),
       true},
  };
  for (const DepthCase& c : cases) {
    PtyProgram p(c.options);
    ASSERT_TRUE(waitsForEntry(p)) << c.name;
    EXPECT_EQ(p.rawOutput().find(kVgaBlueBackground) != std::string::npos, c.exact) << c.name;
    // Whatever the depth, every cell reads back as the program's colours.
    EXPECT_TRUE(p.screen().rowAttrIs(4, 1, 80, kWhiteOnBlue))
        << c.name << p.screen().dumpAttrs(4, 4);
    EXPECT_TRUE(p.screen().rowAttrIs(1, 13, 66, kBlackOnGrey)) << c.name;
  }
}

// A terminal that says so when asked (its answer to the capability query for
// RGB) gets the VGA colours from then on, drawn again at once; the answer is
// no key.
TEST(ColourDepth, ALateAnswerRepaintsInExactColours) {
  PtyProgram p(RunOptions().withTerm("xterm"));
  ASSERT_TRUE(waitsForEntry(p));
  ASSERT_NE(p.rawOutput().find("\x1bP+q524742\x1b\\"), std::string::npos);
  ASSERT_EQ(p.rawOutput().find(kVgaBlueBackground), std::string::npos);
  p.send("\x1bP1+r524742=382F382F38\x1b\\");
  EXPECT_TRUE(p.waitUntil([&p](const TermScreen&) {
    return p.rawOutput().find(kVgaBlueBackground) != std::string::npos;
  }));
  ASSERT_TRUE(p.settle());
  EXPECT_TRUE(p.screen().rowAttrIs(4, 1, 80, kWhiteOnBlue)) << p.screen().dumpAttrs(4, 4);
  EXPECT_EQ(p.rowText(kEntryRow, kEntryCol, kEntryCol + 1), std::string(kEntryMarker) + " ");
  EXPECT_TRUE(finishChosen(p));
}

// Over ssh XTERM_VERSION is not passed, and xterm does not answer the
// capability query; its answer to XTVERSION names it, and the screen is
// drawn again in the VGA colours. The answer is no key.
TEST(ColourDepth, AnXtermOverSshNamedByItsVersionAnswerGetsTheVgaColours) {
  PtyProgram p(RunOptions()
                   .withTerm("xterm")
                   .withEnv("SSH_CONNECTION", "10.0.0.1 50022 10.0.0.2 22")
                   .withVersionAnswer("XTerm(379)"));
  ASSERT_TRUE(waitsForEntry(p));
  EXPECT_NE(p.rawOutput().find("\x1b[>q"), std::string::npos) << "not asked";
  EXPECT_TRUE(p.waitUntil([&p](const TermScreen&) {
    return p.rawOutput().find(kVgaBlueBackground) != std::string::npos;
  }));
  ASSERT_TRUE(p.settle());
  EXPECT_TRUE(p.screen().rowAttrIs(4, 1, 80, kWhiteOnBlue)) << p.screen().dumpAttrs(4, 4);
  EXPECT_EQ(p.rowText(kEntryRow, kEntryCol, kEntryCol + 1), std::string(kEntryMarker) + " ");
}

// The times a text stands in the bytes.
std::size_t occurrences(std::string_view bytes, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(text); at != std::string_view::npos;
       at = bytes.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

// The first frame waits a moment for the answer that names the terminal
// (here a few milliseconds away, as over ssh), so such an xterm gets the
// first screen once, already in the VGA colours, instead of
// a screen in its 256 colours cleared and drawn again.
TEST(ColourDepth, AnXtermNamedOnlyByItsVersionAnswerGetsOneFirstScreenInVgaColours) {
  PtyProgram p(RunOptions()
                   .withTerm("xterm-256color")
                   .withEnv("SSH_CONNECTION", "10.0.0.1 50022 10.0.0.2 22")
                   .withVersionAnswer("XTerm(379)")
                   .withReplyDelay(std::chrono::milliseconds(6)));
  ASSERT_TRUE(waitsForEntry(p));
  ASSERT_TRUE(p.settle());
  const std::string& out = p.rawOutput();
  EXPECT_EQ(occurrences(out, "F1-ПОМОЩЬ"), 1u) << "the first screen was drawn more than once";
  EXPECT_EQ(occurrences(out, "\x1b[2J"), 1u) << "the screen was cleared more than once";
  // Drawn once, and in the VGA colours.
  EXPECT_NE(out.find(kVgaBlueBackground), std::string::npos);
  EXPECT_TRUE(p.screen().rowAttrIs(4, 1, 80, kWhiteOnBlue)) << p.screen().dumpAttrs(4, 4);
  EXPECT_EQ(p.rowText(kEntryRow, kEntryCol, kEntryCol + 1), std::string(kEntryMarker) + " ");
}

}  // namespace
}  // namespace magcircuit::e2e
