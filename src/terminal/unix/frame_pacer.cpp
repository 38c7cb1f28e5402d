// SPDX-License-Identifier: MIT
#include "terminal/unix/frame_pacer.h"

#include "terminal/unix/tty_io.h"

namespace magcircuit {
namespace {

// How often a frame held back behind output the kernel has not sent yet
// looks at the line again.
constexpr auto kBacklogRecheck = std::chrono::milliseconds(5);
// After a frame: "are you there?" A terminal answers once it has read all
// before it, which tells how far behind the line is (see LinePace).
constexpr std::string_view kStatusRequest = "\x1b[5n";
// Synchronized output: a frame bracketed so, where the terminal knows mode
// 2026, is shown whole or not at all, so a growing window never tears.
constexpr std::string_view kFrameBegin = "\x1b[?2026h";
constexpr std::string_view kFrameEnd = "\x1b[?2026l";

}  // namespace

FramePacer::FramePacer(TtyOutput& output, Renderer& renderer, bool pacedByAnswers)
    : output_(output), renderer_(renderer), pacedByAnswers_(pacedByAnswers) {}

void FramePacer::ask(std::string_view queries) {
  output_.send(std::string(queries) + std::string(kStatusRequest));
  pace_.requested(queries.size(), Clock::now());
}

void FramePacer::offer(const Screen& screen) {
  frames_.offer(screen);
  showLatest();
}

void FramePacer::sendWhole(const std::string& bytes) {
  if (bytes.empty()) return;
  std::string text =
      syncFrames_ ? std::string(kFrameBegin) + bytes + std::string(kFrameEnd) : bytes;
  unaskedBytes_ += text.size();
  if (pacedByAnswers_ && pace_.worthAsking(unaskedBytes_, Clock::now())) {
    pace_.requested(unaskedBytes_, Clock::now());
    unaskedBytes_ = 0;
    text += kStatusRequest;
  }
  output_.send(text);
}

bool FramePacer::lineBusy(TimePoint now) const {
  return unsentOutput(output_.fd()) > 0 || pace_.backlogged(now);
}

// When a frame or a toggle held back for a busy line looks again: the
// kernel's queue is looked at often; an answer wakes the program itself,
// and only a lost one is waited out.
FramePacer::TimePoint FramePacer::lineRecheck(TimePoint now) const {
  if (unsentOutput(output_.fd()) == 0 && pace_.backlogged(now)) {
    if (const auto givesUp = pace_.givesUpAt()) return *givesUp;
  }
  return now + kBacklogRecheck;
}

void FramePacer::answered(TimePoint now) {
  pace_.answered(now);
  if (frames_.waiting()) showLatest();
  if (blinkWaitsForLine_) {
    blinkWaitsForLine_ = false;
    blink_.retryAt(Clock::now());
  }
}

void FramePacer::sendFrame(const std::string& bytes) {
  sendWhole(bytes);
  blink_.frameShown(renderer_.blinking(), Clock::now());
}

void FramePacer::showLatest() {
  nextBacklogCheck_.reset();
  if (const std::optional<Screen> frame = frames_.due()) {
    sendFrame(renderer_.render(*frame));
  } else if (frames_.waiting()) {
    nextBacklogCheck_ = lineRecheck(Clock::now());
  }
}

std::optional<FramePacer::TimePoint> FramePacer::nextTimer() const {
  return earliest(blink_.next(), nextBacklogCheck_);
}

void FramePacer::runTimers(TimePoint now) {
  if (nextBacklogCheck_ && *nextBacklogCheck_ <= now) showLatest();
  if (blink_.due(now)) {
    if (frames_.lineBusy()) {
      // A toggle behind unsent output would only pile up: it waits for the line.
      blink_.retryAt(lineRecheck(now));
      blinkWaitsForLine_ = true;
    } else {
      blinkWaitsForLine_ = false;
      sendWhole(renderer_.toggleBlink());
      blink_.toggled(now);
    }
  }
}

}  // namespace magcircuit
