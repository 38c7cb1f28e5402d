// SPDX-License-Identifier: MIT
#pragma once
// A terminal under a flood of typed keys, as from a long paste or a program
// writing into the terminal without a stop: every read of the keys brings a
// batch more until the flood is over, and takes a little of the terminal's
// own time; the keys typed after the flood come at the first wait after it.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "screen/console.h"
#include "screen/terminal.h"
#include "support/scripted_terminal.h"

namespace magcircuit::test {

class FloodTerminal final : public Terminal {
 public:
  using Ms = std::chrono::milliseconds;

  // `total` keys, the k-th of them flood(k), `perRead` at each read, each
  // read costing `readCost`.
  FloodTerminal(std::function<Key(std::size_t)> flood, std::size_t total, std::size_t perRead,
                Ms readCost)
      : flood_(std::move(flood)), total_(total), perRead_(perRead), readCost_(readCost) {}

  // Keys typed after the flood, once the program waits for more.
  void then(std::vector<Key> keys) { tail_ = std::move(keys); }

  void present(const Screen& screen) override {
    presentedAt.push_back(now_);
    lastPresented = screen;
  }
  void takeKeys(std::vector<Key>& out) override {
    now_ += readCost_;
    for (std::size_t n = 0; n < perRead_ && sent_ < total_; ++n) out.push_back(flood_(sent_++));
    for (Key& k : arrived_) out.push_back(std::move(k));
    arrived_.clear();
  }
  void waitForInput() override {
    if (sent_ < total_) return;
    if (tail_.empty()) throw ScriptExhausted{};
    arrived_ = std::move(tail_);
    tail_.clear();
  }
  // The tone queue: 32 places, each tone 247 ms; a beep into a full queue
  // waits for the first place to free.
  void beep() override {
    while (!tones_.empty() && tones_.front() <= now_) tones_.pop_front();
    if (tones_.size() == kTonePlaces) {
      now_ = tones_.front();
      tones_.pop_front();
    }
    const Ms start = tones_.empty() ? now_ : tones_.back();
    tones_.push_back(start + kTone);
    shownAtBeeps.push_back(lastPresented);
  }
  void pause(Ms duration) override {
    ++pauses;
    now_ += duration;
  }

  Ms now() const { return now_; }
  bool floodOver() const { return sent_ == total_; }
  // The longest time the display went without a frame, from the first read
  // of keys until now.
  Ms longestWithoutAFrame() const {
    Ms longest{0};
    Ms last{0};
    for (Ms at : presentedAt) {
      longest = std::max(longest, at - last);
      last = at;
    }
    return std::max(longest, now_ - last);
  }

  std::vector<Ms> presentedAt;
  int pauses = 0;
  Screen lastPresented{};
  // What the display showed as each beep was queued.
  std::vector<Screen> shownAtBeeps;

 private:
  static constexpr std::size_t kTonePlaces = 32;
  static constexpr Ms kTone{247};

  std::function<Key(std::size_t)> flood_;
  std::size_t total_;
  std::size_t perRead_;
  Ms readCost_;
  std::size_t sent_ = 0;
  std::vector<Key> tail_;
  std::vector<Key> arrived_;
  std::deque<Ms> tones_;
  Ms now_{0};
};

// The console measures its frame interval on the terminal's time.
inline void useTerminalTime(Console& con, const FloodTerminal& term) {
  con.setClock([&term] { return Console::Clock::time_point(term.now()); });
}

}  // namespace magcircuit::test
