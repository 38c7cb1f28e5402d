// SPDX-License-Identifier: MIT
// The whole program over the cell model, driven by an arbitrary stream of
// keys, one key each time it waits. Checked at every wait:
//  - one window per running help, about or menu screen, none otherwise;
//  - a window that closes gives back exactly the screen it covered;
//  - row 1 keeps the title bar, and rows 2 and 3 stay blank white on blue
//    (a terminal of 24 or 23 rows shows the screen without them);
//  - no number on the screen reads as an infinity or a NaN.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "app/main_sequence.h"
#include "core/unwind.h"
#include "screen/cp866.h"

using namespace magcircuit;

namespace {

struct InputEnd {};

const std::vector<Key>& keyTable() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    for (char c : std::string_view("0123456789-.-.0123456789")) k.push_back(Key::ordinary(c));
    for (int code : {13, 13, 13, 8, 8, 32, 32, 27, 43, 72, 80, 75, 77, 104, 97, 9, 0xA0}) {
      k.push_back(Key::ordinary(static_cast<unsigned char>(code)));
    }
    for (int scan : {72, 75, 77, 80, 71, 79, 83, 255}) k.push_back(Key::extended(scan));
    for (int n : {1, 5, 10, 1, 5, 10}) k.push_back(Key::extended(58 + n, n));
    k.push_back(Key::extended(84, 1));    // Shift+F1
    k.push_back(Key::extended(103, 10));  // Ctrl+F10
    k.push_back(Key::extended(60, 2));    // F2, never trapped
    // Mouse clicks: the title bar's labels and the title between them, the
    // about hint of each help window, the menu's items and frame, a cell in
    // the middle and the corners. Added after the keys, so that inputs kept
    // from before (all below this table's old length) keep their meaning.
    for (auto [row, col] : {std::pair{1, 3},
                            {1, 11},
                            {1, 70},
                            {1, 40},
                            {20, 12},
                            {19, 12},
                            {21, 12},
                            {11, 30},
                            {12, 50},
                            {10, 30},
                            {13, 40},
                            {12, 40},
                            {1, 1},
                            {25, 80},
                            {3, 3}}) {
      k.push_back(Key::click(row, col));
    }
    return k;
  }();
  return keys;
}

class FuzzTerminal final : public Terminal {
 public:
  FuzzTerminal(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  void watch(Program* program) { program_ = program; }

  void present(const Screen&) override {}
  void takeKeys(std::vector<Key>& out) override {
    if (next_) out.push_back(std::move(*next_));
    next_.reset();
  }
  void waitForInput() override {
    check();
    if (at_ >= size_) throw InputEnd{};
    const std::vector<Key>& keys = keyTable();
    next_ = keys[data_[at_++] % keys.size()];
  }
  void beep() override {}
  void pause(std::chrono::milliseconds) override {}

 private:
  int runningScreens() const {
    int n = 0;
    for (const KeyTrap& trap : program_->traps.traps) n += trap.state != TrapState::On;
    return n;
  }

  void check() {
    const Screen& screen = program_->con.screen();
    const int windows = program_->windows.WindowCount;
    if (windows != runningScreens() || windows > 3) std::abort();
    if (screen.at(1, 1).ch != ' ' || screen.at(1, 3).ch != 'F' || screen.at(1, 80).attr != 0x1F) {
      std::abort();
    }
    for (int row = kFirstSpareRow; row < kFirstSpareRow + kSpareRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        if (screen.at(row, col) != Cell{' ', 0x1F}) fail("a spare row is not blank", lastScreen_);
      }
    }
    // A restart clears everything; what the windows opened since then cover
    // was never seen at a wait, so it cannot be checked.
    const bool restarted = program_->restarts != restarts_;
    if (restarted) {
      restarts_ = program_->restarts;
      covered_.clear();
    }
    while (static_cast<int>(covered_.size()) > windows) {
      if (covered_.back() && *covered_.back() != screen) {
        fail("a closed window left the screen changed", *covered_.back());
      }
      covered_.pop_back();
    }
    while (static_cast<int>(covered_.size()) < windows) {
      covered_.push_back(restarted ? std::nullopt : std::optional<Screen>(lastScreen_));
    }
    lastScreen_ = screen;
    const std::string text = rowsText(screen);
    for (const std::string_view bad : {"INF", "NAN", "inf", "nan"}) {
      if (text.find(bad) != std::string::npos) std::abort();
    }
  }

  // Says which keys led here and which cells differ, then stops.
  [[noreturn]] void fail(const char* what, const Screen& expected) const {
    std::fprintf(stderr, "%s after %zu keys:", what, at_);
    for (std::size_t i = 0; i < at_; ++i) {
      const Key& key = keyTable()[data_[i] % keyTable().size()];
      if (key.isClick()) {
        std::fprintf(stderr, " (%d,%d)", key.clickRow, key.clickCol);
      } else if (key.isExtended()) {
        std::fprintf(stderr, " [%d]", static_cast<unsigned char>(key.text[1]));
      } else {
        std::fprintf(stderr, " %d", static_cast<unsigned char>(key.text[0]));
      }
    }
    std::fprintf(stderr, "\n");
    const Screen& screen = program_->con.screen();
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        const Cell a = expected.at(row, col), b = screen.at(row, col);
        if (a != b)
          std::fprintf(stderr, "  (%d,%d) %d/%d -> %d/%d\n", row, col, a.ch, a.attr, b.ch, b.attr);
      }
    }
    std::abort();
  }

  static std::string rowsText(const Screen& screen) {
    std::string text;
    for (const Cell& cell : screen.cells) text += static_cast<char>(cell.ch);
    return text;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::optional<Key> next_;
  Program* program_ = nullptr;
  std::vector<std::optional<Screen>> covered_;
  Screen lastScreen_{};
  int restarts_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 3000) return 0;
  FuzzTerminal terminal(data, size);
  Program program(terminal);
  terminal.watch(&program);
  try {
    runProgram(program);
  } catch (const InputEnd&) {
  } catch (const ArithmeticFault&) {
    // A legitimate end: the typed data divide by zero.
  }
  return 0;
}
