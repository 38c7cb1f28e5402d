#pragma once
// A terminal for model tests: keys come from a script, one chunk each time
// the program waits, as a person types after seeing the screen.
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "screen/terminal.h"

namespace magcircuit::test {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {};

class ScriptedTerminal final : public Terminal {
 public:
  // Each chunk arrives whole at one wait: a chunk of several keys is typed ahead.
  void type(std::vector<Key> chunk) { script_.push_back(std::move(chunk)); }
  // One chunk per key.
  void typeEach(const std::vector<Key>& keys) {
    for (const Key& k : keys) type({k});
  }
  // Digits, "-", ".", Space and Enter ('\r') as one key each.
  void typeText(std::string_view text) {
    for (char c : text) type({Key::ordinary(static_cast<unsigned char>(c))});
  }

  void present(const Screen& screen) override {
    ++presents;
    lastPresented = screen;
  }
  void takeKeys(std::vector<Key>& out) override {
    for (Key& k : arrived_) out.push_back(std::move(k));
    arrived_.clear();
  }
  void waitForInput() override {
    ++waits;
    if (script_.empty()) throw ScriptExhausted{};
    arrived_ = std::move(script_.front());
    script_.pop_front();
  }
  void beep() override { ++beeps; }
  void pause(std::chrono::milliseconds duration) override {
    ++pauses;
    pausedFor += duration;
  }

  bool scriptDone() const { return script_.empty() && arrived_.empty(); }

  int presents = 0;
  int waits = 0;
  int beeps = 0;
  int pauses = 0;
  std::chrono::milliseconds pausedFor{0};
  Screen lastPresented{};

 private:
  std::deque<std::vector<Key>> script_;
  std::vector<Key> arrived_;
};

// Common keys.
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
inline Key arrow(int scanCode) {
  return Key::extended(static_cast<unsigned char>(scanCode));
}

}  // namespace magcircuit::test
