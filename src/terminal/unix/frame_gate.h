// SPDX-License-Identifier: MIT
#pragma once
// Frames for a line that may send slower than the program draws (a serial
// console, a slow modem, a thin ssh link): the newest frame waits while
// older output is still on its way, so frames in between (growth steps) are
// dropped, never queued, and the one that goes out is computed against what
// the terminal really got.
#include <functional>
#include <optional>
#include <utility>

#include "screen/cells.h"

namespace magcircuit {

class FrameGate {
 public:
  // lineBusy: whether written output is still on its way; false where that
  // cannot be told, and frames then go out as they come.
  explicit FrameGate(std::function<bool()> lineBusy) : busy_(std::move(lineBusy)) {}

  // A new frame to show; it replaces one still waiting.
  void offer(const Screen& frame) { latest_ = frame; }
  // The frame to draw now: the newest offered, once the line is free.
  std::optional<Screen> due() {
    if (!latest_ || lineBusy()) return std::nullopt;
    return std::exchange(latest_, std::nullopt);
  }
  bool waiting() const { return latest_.has_value(); }
  bool lineBusy() const { return busy_(); }

 private:
  std::function<bool()> busy_;
  std::optional<Screen> latest_;
};

}  // namespace magcircuit
