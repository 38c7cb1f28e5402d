// SPDX-License-Identifier: MIT
#include "frame_bytes.h"

#include <numeric>

#include "terminal/renderer.h"

namespace magcircuit::bench {

std::vector<std::size_t> ourBytesPerFrame(const std::vector<RecordedFrame>& frames,
                                          ColorMode mode) {
  Renderer renderer(mode, OutputCharset(), TermSize{});
  std::vector<std::size_t> bytes;
  bytes.reserve(frames.size());
  for (const RecordedFrame& frame : frames) bytes.push_back(renderer.render(frame.screen).size());
  return bytes;
}

std::size_t bytesIn(const std::vector<std::size_t>& perFrame, FrameRange range) {
  const auto first = perFrame.begin() + static_cast<std::ptrdiff_t>(range.begin);
  const auto last = perFrame.begin() + static_cast<std::ptrdiff_t>(range.end);
  return std::accumulate(first, last, std::size_t{0});
}

}  // namespace magcircuit::bench
