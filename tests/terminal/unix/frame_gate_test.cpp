// SPDX-License-Identifier: MIT
#include "terminal/unix/frame_gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/renderer.h"

namespace magcircuit {
namespace {

// A framed window growing from the centre in ten steps over a blue screen:
// each step draws its frame where the step before had its inside.
std::vector<Screen> growingWindow() {
  std::vector<Screen> frames;
  Screen screen;
  for (Cell& c : screen.cells) c = Cell{' ', 0x1F};
  frames.push_back(screen);
  for (int step = 1; step <= 10; ++step) {
    for (int row = 13 - step; row <= 13 + step; ++row) {
      for (int col = 40 - 3 * step; col <= 40 + 3 * step; ++col) {
        const bool edge =
            row == 13 - step || row == 13 + step || col == 40 - 3 * step || col == 40 + 3 * step;
        screen.at(row, col) = Cell{static_cast<std::uint8_t>(edge ? '#' : ' '), 0x30};
      }
    }
    frames.push_back(screen);
  }
  return frames;
}

// While the line still sends, frames offered wait and only the newest goes
// out once it is free: the bytes are those of the last frame against what
// was sent, not the sum of every step.
TEST(FrameGate, FramesWhileTheLineIsBusyAreDroppedNotQueued) {
  int unsent = 0;
  FrameGate gate([&unsent] { return unsent > 0; });
  const std::vector<Screen> frames = growingWindow();

  Renderer everyStep(ColorMode::Ansi16, OutputCharset(), TermSize{});
  (void)everyStep.render(frames[0]);  // the screen before the window, alike for both
  std::size_t allSteps = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) allSteps += everyStep.render(frames[i]).size();

  Renderer gated(ColorMode::Ansi16, OutputCharset(), TermSize{});
  gate.offer(frames[0]);
  auto first = gate.due();
  ASSERT_TRUE(first.has_value());
  (void)gated.render(*first);
  unsent = 500;  // the line is still sending the first frame
  for (std::size_t i = 1; i < frames.size(); ++i) {
    gate.offer(frames[i]);
    EXPECT_FALSE(gate.due().has_value()) << "step " << i << " went out behind unsent output";
    EXPECT_TRUE(gate.waiting());
    EXPECT_TRUE(gate.lineBusy());
  }
  unsent = 0;
  const auto last = gate.due();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(*last, frames.back()) << "the newest frame, not an older one";
  EXPECT_FALSE(gate.waiting());
  EXPECT_FALSE(gate.due().has_value());
  const std::size_t sent = gated.render(*last).size();
  EXPECT_LT(sent * 2, allSteps) << sent << " against " << allSteps;
}

TEST(FrameGate, WhereTheLineCannotTellFramesGoOutAsTheyCome) {
  FrameGate gate([] { return false; });
  for (const Screen& f : growingWindow()) {
    gate.offer(f);
    const auto due = gate.due();
    ASSERT_TRUE(due.has_value());
    EXPECT_EQ(*due, f);
  }
}

}  // namespace
}  // namespace magcircuit
