// SPDX-License-Identifier: MIT
#pragma once
// The console services: cursor output in current colours on the cell model,
// the key stream, the beep. The one place that talks to the terminal.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/cells.h"
#include "screen/key.h"
#include "screen/terminal.h"

namespace magcircuit {

// Ordinary keys typed ahead that the console holds at most, as a PC's
// keyboard buffer held a few: plenty for any value typed or pasted ahead.
// Further ordinary keys are dropped until the program has read some; function
// keys and clicks are always kept.
inline constexpr std::size_t kTypeAheadKeys = 256;
// While typed-ahead keys are worked off, the display is brought up to date at
// least this often (well inside 50 ms, leaving room for the work between two
// reads of a key).
inline constexpr std::chrono::milliseconds kFrameInterval{40};

// A call the program never makes (colour or position out of range).
struct ProgrammingError {
  std::string what;
};

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  void CONCOLOR(int foreground, int background);
  void CONCLEAR();
  // An omitted (nullopt) coordinate keeps its value.
  void CONMOVE(std::optional<int> row, std::optional<int> col);
  void CONWRITE(std::string_view text);
  void CONNEWLINE();
  // A mouse click is not a key: these two pass over any click.
  std::string CONKEY();
  bool CONKEYWAITING();
  void CONBEEP();
  void CONTEXTMODE();

  // The program's wait loops call this when no key is waiting: the frame is
  // shown and the program sleeps until there may be input. Returns at once
  // when a key is waiting or the wake check says work is ready.
  void waitForInput();
  // For the readers that take clicks (the menu, the help and about windows):
  // the next key or mouse click, removed from the stream, or nullopt when
  // none waits; and whether one waits.
  std::optional<Key> readInput();
  bool inputWaiting();

  // Shows the current frame now (used between the passes of a growing window).
  void present();
  // Shows the current frame and lets the given time pass; the keys typed
  // meanwhile are taken in as at a wait.
  void pause(std::chrono::milliseconds duration);

  // A decoded key for which the hook returns true never enters the key
  // stream; the hook may also rewrite the key (a click into the key it means).
  void setKeyHook(std::function<bool(Key&)> hook) { keyHook_ = std::move(hook); }
  // True when work is ready for the caller's next poll point (a pending
  // function key); the wait then returns without blocking.
  void setWakeCheck(std::function<bool()> check) { wakeCheck_ = std::move(check); }
  // The time the frame interval is measured in; the steady clock unless a
  // test gives the time of its own terminal.
  using Clock = std::chrono::steady_clock;
  void setClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  int attribute() const { return attribute_; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool scrollOwed() const { return scrollOwed_; }

 private:
  void pumpKeys();
  void dropClicks();
  Key takeFront();
  void presentIfDue();
  void lineBreak();
  void scrollArea();
  void putChar(char ch);

  Terminal& terminal_;
  Screen screen_{};
  int attribute_ = 7;
  int row_ = 1;
  int col_ = 1;
  bool scrollOwed_ = false;
  std::deque<Key> keys_;
  std::size_t typedAhead_ = 0;  // the ordinary keys among keys_
  std::function<Clock::time_point()> clock_ = [] { return Clock::now(); };
  // The last moment the terminal was known to show the frame: when one was
  // sent, or when a wait for keys (during which nothing is drawn) ended.
  Clock::time_point shownAt_{};
  std::function<bool(Key&)> keyHook_;
  std::function<bool()> wakeCheck_;
};

}  // namespace magcircuit
