// SPDX-License-Identifier: MIT
#pragma once
// When the beeps sound. Each tone is given its place in time as it is
// queued: right away when all is quiet, otherwise at the end of the tone
// before it, so tones play back to back. The clock is passed in, so the
// schedule can be checked without waiting.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

namespace magcircuit {

// The tone: 1 193 180 / 1492 Hz for 144 periods of 2048 / 1 193 180 s.
inline constexpr double kToneHz = 1193180.0 / 1492.0;
inline constexpr std::chrono::nanoseconds kToneLength{144LL * 2048 * 1'000'000'000 / 1193180};

class ToneQueue {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;
  static constexpr std::size_t kPlaces = 32;

  // Tones not yet finished at `now`, the sounding one included.
  std::size_t taken(TimePoint now);
  bool full(TimePoint now) { return taken(now) >= kPlaces; }
  // When a place will be free: `now` unless all places are taken.
  TimePoint placeFreeAt(TimePoint now);
  // Queues a tone behind the others and returns when it starts. Only when
  // a place is free.
  TimePoint push(TimePoint now);

  // The end of the tone sounding at `now`, if one is.
  std::optional<TimePoint> soundingUntil(TimePoint now);
  // How many tones have started by `now` since the last call: each is rung once.
  int takeStarted(TimePoint now);
  // When the next tone not yet taken by takeStarted starts.
  std::optional<TimePoint> nextStart() const;

 private:
  struct Tone {
    TimePoint start;
    bool taken = false;
    TimePoint end() const { return start + kToneLength; }
  };
  void dropFinished(TimePoint now);

  std::deque<Tone> tones_;  // in order of start; finished ones are dropped
};

}  // namespace magcircuit
