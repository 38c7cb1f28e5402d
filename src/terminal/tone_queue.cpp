// SPDX-License-Identifier: MIT
#include "terminal/tone_queue.h"

#include <algorithm>

namespace magcircuit {

void ToneQueue::dropFinished(TimePoint now) {
  // A finished tone that was never rung (the program was busy) is no
  // longer worth ringing, so it goes too.
  while (!tones_.empty() && tones_.front().end() <= now) tones_.pop_front();
}

std::size_t ToneQueue::taken(TimePoint now) {
  dropFinished(now);
  return tones_.size();
}

ToneQueue::TimePoint ToneQueue::placeFreeAt(TimePoint now) {
  // full() drops the finished tones first, so the front is the next to end, and its end is when
  // one place comes free.
  if (!full(now)) return now;
  return tones_.front().end();
}

ToneQueue::TimePoint ToneQueue::push(TimePoint now) {
  dropFinished(now);
  // A tone lasts about 247 ms, so pushes at 0 and 100 ms into a quiet queue start at 0 and 247 ms.
  const TimePoint start = tones_.empty() ? now : std::max(now, tones_.back().end());
  tones_.push_back(Tone{start});
  return start;
}

std::optional<ToneQueue::TimePoint> ToneQueue::soundingUntil(TimePoint now) {
  dropFinished(now);
  if (tones_.empty() || tones_.front().start > now) return std::nullopt;
  return tones_.front().end();
}

int ToneQueue::takeStarted(TimePoint now) {
  dropFinished(now);
  int started = 0;
  for (Tone& tone : tones_) {
    // Starts only grow along the queue, so no later tone has started either.
    if (tone.start > now) break;
    if (!tone.taken) ++started;
    tone.taken = true;
  }
  return started;
}

// Finished tones are not dropped here, so the time returned may already be past.
std::optional<ToneQueue::TimePoint> ToneQueue::nextStart() const {
  for (const Tone& tone : tones_) {
    if (!tone.taken) return tone.start;
  }
  return std::nullopt;
}

}  // namespace magcircuit
