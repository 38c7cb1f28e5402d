// SPDX-License-Identifier: MIT
#pragma once
// Runs the program's logic over the cell model with a scripted keyboard and
// keeps every frame it presents, so that the benchmarks can feed the very
// same frames to any renderer.
#include <cstddef>
#include <vector>

#include "screen/cells.h"
#include "screen/key.h"

namespace magcircuit::bench {

struct RecordedFrame {
  Screen screen;
  // How many keys of the script had arrived when the frame was presented:
  // 0 for the frames before the first key, k for those the k-th key led to.
  std::size_t keysArrived = 0;
};

// One key per wait, as a person types after seeing the screen. The run ends
// when the program waits and the script is used up, or when it ends itself.
std::vector<RecordedFrame> recordFrames(const std::vector<Key>& script);

}  // namespace magcircuit::bench
