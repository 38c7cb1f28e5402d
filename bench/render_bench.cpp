// SPDX-License-Identifier: MIT
// Bytes the renderer sends for the frames of the scripted session: the
// program runs over the cell model with a scripted keyboard, and every frame
// it presents goes through a renderer as it would to a terminal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "frame_bytes.h"
#include "frame_recorder.h"
#include "session.h"

using namespace magcircuit;
using namespace magcircuit::bench;

namespace {

struct Figures {
  std::size_t framesSent = 0;
  std::size_t firstFrameBytes = 0;
  std::size_t laterBytes = 0;  // every frame after the first
  std::size_t laterCells = 0;  // the cells those frames changed
  std::size_t digits = 0;
  std::size_t digitBytes = 0;
  std::size_t worstDigitBytes = 0;
  double microsecondsPerRender = 0;
};

int cellsChanged(const Screen& before, const Screen& after) {
  int changed = 0;
  for (std::size_t i = 0; i < after.cells.size(); ++i)
    changed += !(before.cells[i] == after.cells[i]);
  return changed;
}

// The fastest of several passes over the session, so that a stray
// interruption does not count.
double microsecondsPerRender(ColorMode mode, const std::vector<RecordedFrame>& frames) {
  constexpr int kPasses = 20;
  double best = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    const auto start = std::chrono::steady_clock::now();
    (void)ourBytesPerFrame(frames, mode);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    if (pass == 0 || spent.count() < best) best = spent.count();
  }
  return best / double(frames.size());
}

Figures measure(ColorMode mode, const Session& session, const std::vector<RecordedFrame>& frames) {
  const std::vector<std::size_t> bytes = ourBytesPerFrame(frames, mode);
  Figures f;
  f.microsecondsPerRender = microsecondsPerRender(mode, frames);
  const Screen* shown = nullptr;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (bytes[i] == 0) continue;
    if (shown) {
      f.laterBytes += bytes[i];
      f.laterCells += static_cast<std::size_t>(cellsChanged(*shown, frames[i].screen));
    } else {
      f.firstFrameBytes = bytes[i];
    }
    shown = &frames[i].screen;
    ++f.framesSent;
  }
  for (std::size_t k = 0; k < session.keys.size(); ++k) {
    if (!isDigit(session.keys[k])) continue;
    const std::size_t n = bytesIn(bytes, framesOfKey(frames, k));
    ++f.digits;
    f.digitBytes += n;
    f.worstDigitBytes = std::max(f.worstDigitBytes, n);
  }
  return f;
}

double ratio(std::size_t a, std::size_t b) {
  return b ? double(a) / double(b) : 0.0;
}

}  // namespace

int main() {
  struct Mode {
    const char* name;
    ColorMode mode;
  };
  const Session session = scriptedSession();
  const std::vector<RecordedFrame> frames = recordFrames(session.keys);
  if (frames.empty()) {
    std::fprintf(stderr, "bench_render: the session presented no frame\n");
    return 1;
  }
  std::printf("Renderer on the scripted session (80 x 25, UTF-8, %zu frames presented):\n",
              frames.size());
  for (Mode m :
       {Mode{"24-bit colour", ColorMode::TrueColor}, Mode{"256 colours", ColorMode::Xterm256},
        Mode{"16 colours", ColorMode::Ansi16}, Mode{"16 colours, bold", ColorMode::Ansi16Bold}}) {
    const Figures f = measure(m.mode, session, frames);
    std::printf(
        "  %-17s %3zu frames sent, first frame %4zu bytes; after it %.1f bytes per changed cell "
        "(%zu cells); a typed digit %.1f bytes on average, %zu at most (%zu digits); "
        "%.1f us per frame\n",
        m.name, f.framesSent, f.firstFrameBytes, ratio(f.laterBytes, f.laterCells), f.laterCells,
        ratio(f.digitBytes, f.digits), f.worstDigitBytes, f.digits, f.microsecondsPerRender);
  }
  return 0;
}
