// SPDX-License-Identifier: MIT
#pragma once
// The scripted session every model benchmark runs: the keys a student types
// from the first screen to the exit screen, and where in it the measured
// moments lie.
#include <cstddef>
#include <vector>

#include "frame_recorder.h"
#include "screen/key.h"

namespace magcircuit::bench {

struct Session {
  std::vector<Key> keys;
  std::size_t inputHelpKey = 0;   // F1 over the input phase's first cell
  std::size_t firstDigitKey = 0;  // the first digit typed into the input table
};

Session scriptedSession();

// A stretch of the recorded frames: [begin, end).
struct FrameRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
};

// The frames shown before any key: the first screen, up to the first wait.
FrameRange framesBeforeKeys(const std::vector<RecordedFrame>& frames);
// The frames the key at this index of the script led to, up to the next wait.
FrameRange framesOfKey(const std::vector<RecordedFrame>& frames, std::size_t keyIndex);

bool isDigit(const Key& key);

}  // namespace magcircuit::bench
