// SPDX-License-Identifier: MIT
#pragma once
// The frames and the blink toggles on their way to the terminal, paced by
// the line: each frame in synchronized output where the terminal knows it,
// a status request after a frame of some size, and while the line still
// carries older output the newest frame waits (the frame gate) and the
// blink's toggles wait too.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "screen/cells.h"
#include "terminal/renderer.h"
#include "terminal/unix/frame_gate.h"
#include "terminal/unix/line_pace.h"
#include "terminal/unix/tty_output.h"
#include "terminal/wait_timing.h"

namespace magcircuit {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  // pacedByAnswers: the terminal is asked after frames and its answers pace
  // them; false on the Linux console, which is local and asked nothing.
  FramePacer(TtyOutput& output, Renderer& renderer, bool pacedByAnswers);
  FramePacer(const FramePacer&) = delete;
  FramePacer& operator=(const FramePacer&) = delete;

  // The first questions to the terminal, with a status request after them.
  void ask(std::string_view queries);
  // A frame to show: drawn now, or the newest drawn once the line is free.
  void offer(const Screen& screen);
  // Bytes that bring the terminal to the renderer's frame (a resize, a
  // repaint, new colours), sent now.
  void sendFrame(const std::string& bytes);
  // The terminal knows synchronized output: frames are bracketed in it.
  void bracketFrames() { syncFrames_ = true; }
  // A status answer came: what waited for the line may go now.
  void answered(TimePoint now);

  std::optional<TimePoint> nextTimer() const;
  // A held frame's look at the line, and the blink's toggle, when due.
  void runTimers(TimePoint now);

  // The answers' account, for the waits at the way out and at a stop.
  LinePace& pace() { return pace_; }

 private:
  void sendWhole(const std::string& bytes);
  void showLatest();
  bool lineBusy(TimePoint now) const;
  TimePoint lineRecheck(TimePoint now) const;

  TtyOutput& output_;
  Renderer& renderer_;
  const bool pacedByAnswers_;
  bool syncFrames_ = false;
  LinePace pace_;
  std::size_t unaskedBytes_ = 0;  // sent since the last request
  FrameGate frames_{[this] { return lineBusy(Clock::now()); }};
  // When a frame held back behind unsent output looks at the line again.
  std::optional<TimePoint> nextBacklogCheck_;
  BlinkTimer blink_;
  bool blinkWaitsForLine_ = false;  // a toggle was due while the line was busy
};

}  // namespace magcircuit
