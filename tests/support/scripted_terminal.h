// SPDX-License-Identifier: MIT
#pragma once
// A terminal for model tests: keys come from a script, one chunk each time
// the program waits, as a person types after seeing the screen (or, as an
// option, at every look at the keyboard). Time is the terminal's own: it
// passes in pauses, and in waits for keys typed later.
#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "screen/terminal.h"

namespace magcircuit::test {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {};

// A key that arrives this long after the wait that began its chunk.
struct TimedKey {
  std::chrono::milliseconds at;
  Key key;
};

class ScriptedTerminal final : public Terminal {
 public:
  struct Options {
    // Every frame shown is kept in `frames`, so that the passes of a growing
    // window can be seen.
    bool keepFrames = false;
    // Each look at the keyboard with no key there takes the next chunk, as
    // keys typed while the program works, without its waiting for them.
    bool chunkAtEveryRead = false;
  };

  ScriptedTerminal() = default;
  explicit ScriptedTerminal(Options options) : options_(options) {}

  // Each chunk arrives whole at one wait: a chunk of several keys is typed ahead.
  void type(std::vector<Key> chunk) {
    std::vector<TimedKey> now;
    for (Key& k : chunk) now.push_back({std::chrono::milliseconds{0}, std::move(k)});
    script_.push_back(std::move(now));
  }
  // One chunk per key.
  void typeEach(const std::vector<Key>& keys) {
    for (const Key& k : keys) type({k});
  }
  // Digits, "-", ".", Space and Enter ('\r') as one key each.
  void typeText(std::string_view text) {
    for (char c : text) type({Key::ordinary(static_cast<unsigned char>(c))});
  }
  // A chunk typed over time: its keys at 0 ms arrive at the wait that takes
  // the chunk, the others when the program's pauses (or, if it waits first,
  // its wait) have let that much time pass.
  void typeTimed(std::vector<TimedKey> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TimedKey& a, const TimedKey& b) { return a.at < b.at; });
    script_.push_back(std::move(keys));
  }
  // Keys that arrive now, with no wait: from onPresent or onPause, as keys
  // typed while the program draws.
  void arrive(std::vector<Key> keys) {
    for (Key& k : keys) arrived_.push_back(std::move(k));
  }

  void present(const Screen& screen) override {
    ++presents;
    lastPresented = screen;
    if (options_.keepFrames) frames.push_back(screen);
    if (onPresent) onPresent(screen);
  }
  void takeKeys(std::vector<Key>& out) override {
    if (options_.chunkAtEveryRead && arrived_.empty() && scheduled_.empty() && !script_.empty()) {
      takeChunk();
    }
    for (Key& k : arrived_) out.push_back(std::move(k));
    arrived_.clear();
  }
  void waitForInput() override {
    ++waits;
    if (!scheduled_.empty()) {
      // Nothing else happens until the next timed key comes.
      now_ = std::max(now_, scheduled_.front().at);
      deliverDue();
      return;
    }
    if (script_.empty()) throw ScriptExhausted{};
    takeChunk();
  }
  void beep() override { ++beeps; }
  void pause(std::chrono::milliseconds duration) override {
    ++pauses;
    pausedFor += duration;
    now_ += duration;
    deliverDue();
    if (onPause) onPause();
  }

  bool scriptDone() const { return script_.empty() && arrived_.empty() && scheduled_.empty(); }
  // The terminal's time since the test began.
  std::chrono::milliseconds now() const { return now_; }

  // Sees every frame the program shows.
  std::function<void(const Screen&)> onPresent;
  // Called at the end of every pause, `pauses` counting it.
  std::function<void()> onPause;
  int presents = 0;
  int waits = 0;
  int beeps = 0;
  int pauses = 0;
  std::chrono::milliseconds pausedFor{0};
  Screen lastPresented{};
  std::vector<Screen> frames;  // with keepFrames

 private:
  void takeChunk() {
    for (TimedKey& k : script_.front()) scheduled_.push_back({now_ + k.at, std::move(k.key)});
    script_.pop_front();
    deliverDue();
  }

  // Timed keys whose time has come join the keys that have arrived.
  void deliverDue() {
    while (!scheduled_.empty() && scheduled_.front().at <= now_) {
      arrived_.push_back(std::move(scheduled_.front().key));
      scheduled_.pop_front();
    }
  }

  Options options_{};
  std::deque<std::vector<TimedKey>> script_;
  // Keys of the chunk taken last that have not arrived yet, in the order of
  // their times since the start.
  std::deque<TimedKey> scheduled_;
  std::vector<Key> arrived_;
  std::chrono::milliseconds now_{0};
};

// Common keys.
inline Key ch(char c) {
  return Key::ordinary(static_cast<unsigned char>(c));
}
inline Key enter() {
  return Key::ordinary('\r');
}
inline Key esc() {
  return Key::ordinary(27);
}
inline Key backspace() {
  return Key::ordinary(8);
}
inline Key fkey(int n) {
  return Key::extended(static_cast<unsigned char>(scan::kF1 + n - 1), n);
}
inline Key shiftF(int n) {
  return Key::extended(static_cast<unsigned char>(scan::kShiftF1 + n - 1), n);
}
inline Key ctrlF(int n) {
  return Key::extended(static_cast<unsigned char>(scan::kCtrlF1 + n - 1), n);
}
inline Key altF(int n) {
  return Key::extended(static_cast<unsigned char>(scan::kAltF1 + n - 1), n);
}
// Any extended key that is not a function key: an arrow, Home, Page Down, ...
inline Key arrow(int scanCode) {
  return Key::extended(static_cast<unsigned char>(scanCode));
}

}  // namespace magcircuit::test
