// SPDX-License-Identifier: MIT
// Terminals of 80 x 24 and 80 x 23 (xterm's and most emulators' first
// size, and what tmux leaves in a window of 25 rows): a whole session, side
// by side with the same session on 80 x 25, shows every screen cell for
// cell as the full screen without its blank rows 2 and 3.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/program_screens.h"

namespace magcircuit::e2e {
namespace {

// One step of the session: the bytes typed, and a text that stands on the
// screen once the step is drawn.
struct Step {
  std::string_view typed;
  std::string_view shows;
};

// Every window in every phase, typed values, the end of the calculation by
// Space and the menu over the final prompt.
const Step kSession[] = {
    {"", kEntryMarker},
    {keys::F1, kInputHelpText},
    {keys::F5, kAboutText},
    {keys::Esc, kInputHelpText},
    {keys::Esc, kInputTitle},
    {keys::F10, kMenuTitle},
    {keys::Esc, kInputTitle},
    {"800\r3\r500\r2\r0\r4\r", kApproximationTitle},
    {keys::F1, "Задание начальных приближений"},
    {keys::Esc, kApproximationTitle},
    {"200\r1.371\r50\r.600\r-150\r-1.20\r", kIterationTitle},
    {"1.015\r.164\r-1.01\r", kIterationTitle},
    {keys::F1, "Метод итераций"},
    {keys::F10, kMenuTitle},
    {keys::Esc, "Метод итераций"},
    {keys::Esc, kIterationTitle},
    {".887\r.113\r-.966\r ", kCalculationEndedText},
    {keys::F5, kAboutText},
    {keys::Esc, kCalculationEndedText},
};

// Cell for cell, the blink phase aside: a blinking cell may be in its
// hidden half on one terminal and shown on the other.
std::string cellFault(const CellView& shown, const CellView& full) {
  const bool sameFg = shown.fg == full.fg || shown.fg == shown.bg || full.fg == full.bg;
  if (shown.ch == full.ch && shown.bg == full.bg && sameFg) return {};
  return "'" + shown.ch + "' " + std::to_string(shown.fg) + "/" + std::to_string(shown.bg) +
         " instead of '" + full.ch + "' " + std::to_string(full.fg) + "/" + std::to_string(full.bg);
}

// Empty when the short terminal shows the full screen's rows but the blank
// ones, in order from the top, and the full screen's rows 2 and 3 are blank.
std::string viewFault(const PtyProgram& shortView, const PtyProgram& full) {
  const int left = 25 - shortView.screen().rows();
  for (int row = 2; row <= 3; ++row) {
    if (!full.screen().rowAttrIs(row, 1, 80, kWhiteOnBlue) ||
        full.rowText(row).find_first_not_of(' ') != std::string::npos)
      return "row " + std::to_string(row) + " is not blank";
  }
  for (int termRow = 1; termRow <= shortView.screen().rows(); ++termRow) {
    const int row = termRow == 1 ? 1 : termRow + left;
    for (int col = 1; col <= 80; ++col) {
      const std::string fault = cellFault(shortView.cellAt(termRow, col), full.cellAt(row, col));
      if (!fault.empty()) {
        return "terminal row " + std::to_string(termRow) + " col " + std::to_string(col) + ": " +
               fault;
      }
    }
  }
  return {};
}

TEST(ShortTerminal, AWholeSessionShowsTheFullScreenWithoutItsBlankRows) {
  PtyProgram full(RunOptions().withSize(80, 25));
  PtyProgram rows24(RunOptions().withSize(80, 24));
  PtyProgram rows23(RunOptions().withSize(80, 23));
  std::vector<PtyProgram*> all{&full, &rows24, &rows23};
  for (const Step& step : kSession) {
    for (PtyProgram* p : all) p->send(step.typed);
    for (PtyProgram* p : all) {
      ASSERT_TRUE(p->waitForScreenText(step.shows) && p->settle())
          << "after " << step.shows << ", " << p->screen().rows() << " rows:\n"
          << p->dump();
    }
    for (PtyProgram* p : {&rows24, &rows23}) {
      EXPECT_EQ(viewFault(*p, full), "")
          << p->screen().rows() << " rows, at " << step.shows << ":\n"
          << p->dump() << "\nfull:\n"
          << full.dump();
    }
  }
  for (PtyProgram* p : all) {
    p->send(keys::Enter);
    EXPECT_EQ(p->waitExit(), ExitStatus::exitedWith(0)) << p->screen().rows();
    EXPECT_EQ(p->terminalRestoreFault(), "") << p->screen().rows();
  }
}

// Shrunk below 25 rows and grown back while the program runs.
TEST(ShortTerminal, ResizingBetweenTwentyThreeAndTwentyFiveRowsKeepsTheScreenWhole) {
  PtyProgram p(RunOptions().withSize(80, 25));
  ASSERT_TRUE(waitsForEntry(p));
  ASSERT_TRUE(opens(p, keys::F1, kInputHelpText));
  const std::string bottom = p.rowText(20);
  p.resize(80, 23);
  ASSERT_TRUE(p.waitForText(18, bottom) && p.settle()) << p.dump();
  EXPECT_EQ(p.rowText(1, 1, 12), kHelpKeyLabel);
  p.resize(80, 22);
  ASSERT_TRUE(p.waitForScreenText("80 x 23")) << p.dump();
  p.resize(80, 24);
  ASSERT_TRUE(p.waitForText(19, bottom) && p.settle()) << p.dump();
  ASSERT_TRUE(closes(p, keys::Esc, kInputHelpText));
  EXPECT_EQ(p.cellAt(kEntryRow - 1, kEntryCol).ch, kEntryMarker) << p.dump();
}

}  // namespace
}  // namespace magcircuit::e2e
