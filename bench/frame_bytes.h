// SPDX-License-Identifier: MIT
#pragma once
// Byte counts of our renderer over recorded frames, and sums over stretches
// of them.
#include <cstddef>
#include <vector>

#include "frame_recorder.h"
#include "session.h"
#include "terminal/palette.h"

namespace magcircuit::bench {

// What the renderer sends for each frame in turn (UTF-8, 80 x 25); 0 where
// the frame changed nothing.
std::vector<std::size_t> ourBytesPerFrame(const std::vector<RecordedFrame>& frames, ColorMode mode);

std::size_t bytesIn(const std::vector<std::size_t>& perFrame, FrameRange range);

}  // namespace magcircuit::bench
