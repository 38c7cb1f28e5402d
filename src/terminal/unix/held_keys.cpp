// SPDX-License-Identifier: MIT
#include "terminal/unix/held_keys.h"

#include <algorithm>

namespace magcircuit {

void HeldKeys::add(std::vector<Key>& decoded) {
  for (Key& key : decoded) {
    std::size_t& count = trapped(key) ? trapped_ : ordinary_;
    const std::size_t limit = trapped(key) ? kTrappedLimit : kOrdinaryLimit;
    // Each kind has its own limit, so a flood of one leaves room for the other; past it the newest
    // keys are lost.
    if (count >= limit) continue;
    ++count;
    if (key.function != 0) ++functionKeys_;
    keys_.push_back(std::move(key));
  }
  decoded.clear();
}

void HeldKeys::take(std::vector<Key>& out) {
  // A function key overtakes the keys held before it and goes out alone; a count above zero means
  // find_if finds one.
  if (functionKeys_ > 0) {
    takeOne(std::find_if(keys_.begin(), keys_.end(), [](const Key& k) { return k.function != 0; }),
            out);
    return;
  }
  for (std::size_t n = 0; n < kChunk && !keys_.empty(); ++n) {
    const bool click = keys_.front().isClick();
    takeOne(keys_.begin(), out);
    // Keys behind a click wait for the next call.
    if (click) break;
  }
}

void HeldKeys::takeOne(std::deque<Key>::iterator at, std::vector<Key>& out) {
  // Both counts are lowered before the move, which may empty the key they read.
  if (at->function != 0) --functionKeys_;
  --(trapped(*at) ? trapped_ : ordinary_);
  out.push_back(std::move(*at));
  keys_.erase(at);
}

void HeldKeys::clear() {
  keys_.clear();
  ordinary_ = trapped_ = functionKeys_ = 0;
}

}  // namespace magcircuit
