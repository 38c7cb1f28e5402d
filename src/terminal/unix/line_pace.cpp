// SPDX-License-Identifier: MIT
#include "terminal/unix/line_pace.h"

#include <algorithm>

namespace magcircuit {
namespace {

using std::chrono::milliseconds;

// Lateness an answer may have for nothing but the terminal's own work.
constexpr milliseconds kSlack{5};
// Output the line may still carry while a new frame goes out behind it:
// less than a frame of growth or a blink apart, unnoticed by the eye.
constexpr std::chrono::duration<double> kTolerableBacklog{0.010};
// A frame this big tells the line's rate; smaller ones are lost in the
// timing of the round trip, and are not worth a request of their own.
constexpr std::size_t kMeasurableBytes = 64;
// A carry time measured shorter than this is below the timing's grain.
constexpr std::chrono::duration<double> kShortestCarry{0.001};
// Output a fast line carries in less than this goes unasked, but the line
// is asked again at least this often.
constexpr milliseconds kNotWorthAsking{2};
constexpr milliseconds kAskAgainAfter{1000};
// How long an answer may be missing beyond what the line explains before
// the program stops waiting for it, and the longest wait in any case.
constexpr milliseconds kPatience{1000};
constexpr milliseconds kLongestPatience{10'000};

std::chrono::duration<double> carryTime(std::size_t bytes, double bytesPerSecond) {
  return std::chrono::duration<double>(static_cast<double>(bytes) / bytesPerSecond);
}

}  // namespace

void LinePace::requested(std::size_t bytes, TimePoint now) {
  while (!pending_.empty() && now >= *givesUpAt()) {
    pendingBytes_ -= pending_.front().bytes;
    pending_.pop_front();
  }
  pending_.push_back({now, bytes});
  pendingBytes_ += bytes;
  lastRequest_ = now;
}

bool LinePace::worthAsking(std::size_t unaskedBytes, TimePoint now) const {
  if (!asking() || unaskedBytes < kMeasurableBytes) return false;
  if (!bytesPerSecond_ || !lastRequest_ || now - *lastRequest_ >= kAskAgainAfter) return true;
  return carryTime(unaskedBytes, *bytesPerSecond_) >= kNotWorthAsking;
}

void LinePace::answered(TimePoint now) {
  answering_ = true;
  if (pending_.empty()) return;  // an answer to a question asked before this program
  const Request request = pending_.front();
  pending_.pop_front();
  pendingBytes_ -= request.bytes;
  const Clock::duration trip = now - request.sentAt;
  roundTrip_ = roundTrip_ ? std::min(*roundTrip_, trip) : trip;
  if (request.bytes >= kMeasurableBytes) {
    // Sent onto an idle line, the answer took a round trip and the bytes'
    // time on the line; sent behind earlier output, it started when that
    // was through, about when its answer came.
    const bool idleLine = !lastAnswer_ || request.sentAt >= *lastAnswer_;
    const Clock::duration carried = idleLine ? trip - *roundTrip_ : now - *lastAnswer_;
    const auto seconds = std::max<std::chrono::duration<double>>(carried, kShortestCarry);
    bytesPerSecond_ = static_cast<double>(request.bytes) / seconds.count();
  }
  lastAnswer_ = now;
}

void LinePace::forget() {
  pending_.clear();
  pendingBytes_ = 0;
  lastAnswer_.reset();
}

bool LinePace::backlogged(TimePoint now) const {
  if (!answering_ || pending_.empty()) return false;
  if (now >= *givesUpAt()) return false;
  if (bytesPerSecond_ && carryTime(pendingBytes_, *bytesPerSecond_) > kTolerableBacklog) {
    return true;
  }
  const Clock::duration roundTrip = roundTrip_.value_or(Clock::duration::zero());
  return now >= pending_.front().sentAt + 2 * roundTrip + kSlack;
}

std::optional<LinePace::TimePoint> LinePace::givesUpAt() const {
  if (pending_.empty()) return std::nullopt;
  Clock::duration expected = 2 * roundTrip_.value_or(Clock::duration::zero()) + kPatience;
  if (bytesPerSecond_) {
    expected +=
        std::chrono::duration_cast<Clock::duration>(2 * carryTime(pendingBytes_, *bytesPerSecond_));
  }
  return pending_.front().sentAt + std::min<Clock::duration>(expected, kLongestPatience);
}

}  // namespace magcircuit
