// SPDX-License-Identifier: MIT
#pragma once
// The wait loop every backend runs over its one sleep, and the timing it
// shares: which of its timers is due first, how long to sleep for it, and
// the blinking text's steady steps.
#include <algorithm>
#include <chrono>
#include <optional>

namespace magcircuit {

using WaitClock = std::chrono::steady_clock;
using WaitTime = WaitClock::time_point;

// Blinking text is shown and hidden in turns of this long.
inline constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(250);

inline std::optional<WaitTime> earliest(std::optional<WaitTime> a, std::optional<WaitTime> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// Milliseconds to sleep until `due`, rounded up so that a wake never comes
// early and turns into a spin, and a minute at most; nothing when nothing
// is due.
inline std::optional<long long> sleepMilliseconds(std::optional<WaitTime> due) {
  if (!due) return std::nullopt;
  const auto left = *due - WaitClock::now();
  if (left <= WaitClock::duration::zero()) return 0;
  return std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60'000);
}

// The toggle after one due at `due` and made at `now`: steady steps, and
// after a long busy spell a full step away.
inline WaitTime nextBlinkToggle(WaitTime due, WaitTime now) {
  return std::max(due + kBlinkHalfPeriod, now + kBlinkHalfPeriod / 2);
}

// The blinking text's timer in a backend's wait: it runs while the frame
// shown has something blinking, its first toggle half a period after that
// frame, then in steady steps.
class BlinkTimer {
 public:
  // A frame was shown; `blinking`: something on it blinks.
  void frameShown(bool blinking, WaitTime now) {
    if (!blinking) {
      next_.reset();
    } else if (!next_) {
      next_ = now + kBlinkHalfPeriod;
    }
  }
  std::optional<WaitTime> next() const { return next_; }
  bool due(WaitTime now) const { return next_ && *next_ <= now; }
  // The toggle that was due has been made at `now`.
  void toggled(WaitTime now) { next_ = nextBlinkToggle(*next_, now); }
  // The toggle that is due waits until `when` instead (a busy line).
  void retryAt(WaitTime when) { next_ = when; }

 private:
  std::optional<WaitTime> next_;
};

// The backends' two waits, over their one sleep `waitOnce(until)`, which
// sleeps until input, a timer, an end or `until` (nothing: no limit) and
// handles what woke it: until a time has come, and until a key is held.
template <typename WaitOnce>
void waitUntil(WaitTime until, WaitOnce&& waitOnce) {
  while (WaitClock::now() < until) waitOnce(std::optional<WaitTime>(until));
}

template <typename KeysHeld, typename WaitOnce>
void waitForKeys(KeysHeld&& keysHeld, WaitOnce&& waitOnce) {
  while (!keysHeld()) waitOnce(std::optional<WaitTime>());
}

}  // namespace magcircuit
