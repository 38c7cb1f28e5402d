// SPDX-License-Identifier: MIT
#include "screen/console.h"

#include <vector>

namespace magcircuit {
namespace {

constexpr int kScrollBottom = 24;  // rows 1..24 scroll; row 25 never moves

// Keys the type-ahead limit applies to: all but function keys and clicks.
bool isOrdinary(const Key& key) {
  return key.function == 0 && !key.isClick();
}

}  // namespace

void Console::CONCOLOR(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw ProgrammingError{"CONCOLOR(" + std::to_string(foreground) + ", " +
                           std::to_string(background) + ")"};
  }
  const int blink = foreground >= 16 ? 0x80 : 0;
  attribute_ = (foreground % 16) | ((background % 8) << 4) | blink;
}

void Console::CONCLEAR() {
  for (Cell& cell : screen_.cells) cell = Cell{' ', static_cast<std::uint8_t>(attribute_)};
  row_ = 1;
  col_ = 1;
  scrollOwed_ = false;
}

void Console::CONMOVE(std::optional<int> row, std::optional<int> col) {
  if ((row && (*row < 1 || *row > kRows)) || (col && (*col < 1 || *col > kCols))) {
    throw ProgrammingError{"CONMOVE(" + (row ? std::to_string(*row) : std::string("-")) + ", " +
                           (col ? std::to_string(*col) : std::string("-")) + ")"};
  }
  if (row) row_ = *row;
  if (col) {
    col_ = *col;
    scrollOwed_ = false;
  }
}

void Console::CONWRITE(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (length == 0) return;
  if (!scrollOwed_ && col_ + length - 1 > kCols && length <= kCols) lineBreak();
  for (char ch : text) putChar(ch);
}

void Console::putChar(char ch) {
  if (scrollOwed_) {
    scrollArea();
    row_ = kScrollBottom;
    col_ = 1;
    scrollOwed_ = false;
  }
  screen_.at(row_, col_) =
      Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attribute_)};
  if (++col_ <= kCols) return;
  col_ = 1;
  if (++row_ > kScrollBottom) {
    // Written in row 24 or 25: the scroll is done before the next character.
    row_ = kScrollBottom;
    scrollOwed_ = true;
  }
}

void Console::CONNEWLINE() {
  lineBreak();
}

void Console::lineBreak() {
  if (scrollOwed_) {
    scrollArea();
    row_ = kScrollBottom;
    scrollOwed_ = false;
  }
  col_ = 1;
  if (++row_ > kScrollBottom) {
    scrollArea();
    row_ = kScrollBottom;
  }
}

void Console::scrollArea() {
  for (int row = 1; row < kScrollBottom; ++row) {
    for (int col = 1; col <= kCols; ++col) screen_.at(row, col) = screen_.at(row + 1, col);
  }
  for (int col = 1; col <= kCols; ++col) {
    screen_.at(kScrollBottom, col) = Cell{' ', static_cast<std::uint8_t>(attribute_)};
  }
}

void Console::pumpKeys() {
  std::vector<Key> arrived;
  terminal_.takeKeys(arrived);
  for (Key& key : arrived) {
    if (keyHook_ && keyHook_(key)) continue;
    if (isOrdinary(key)) {
      if (typedAhead_ >= kTypeAheadKeys) continue;
      ++typedAhead_;
    }
    keys_.push_back(std::move(key));
  }
}

void Console::dropClicks() {
  while (!keys_.empty() && keys_.front().isClick()) keys_.pop_front();
}

Key Console::takeFront() {
  // Keys typed ahead are read without a wait, which would show the frame.
  presentIfDue();
  Key key = std::move(keys_.front());
  keys_.pop_front();
  if (isOrdinary(key)) --typedAhead_;
  return key;
}

std::string Console::CONKEY() {
  pumpKeys();
  dropClicks();
  if (keys_.empty()) return {};
  return takeFront().text;
}

bool Console::CONKEYWAITING() {
  pumpKeys();
  dropClicks();
  return !keys_.empty();
}

std::optional<Key> Console::readInput() {
  pumpKeys();
  if (keys_.empty()) return std::nullopt;
  return takeFront();
}

bool Console::inputWaiting() {
  pumpKeys();
  return !keys_.empty();
}

void Console::CONBEEP() {
  // The alert that goes with the beep is seen as the tone starts, also when
  // the terminal has to wait for a free place in its tone queue.
  present();
  terminal_.beep();
}

void Console::CONTEXTMODE() {
  // The cell model is always the 80 x 25 colour text screen.
}

void Console::waitForInput() {
  // A key the hook took is acted upon at the caller's next poll point, so
  // the wait must not block for another key first.
  if (!keys_.empty() || (wakeCheck_ && wakeCheck_())) return;
  present();
  terminal_.waitForInput();
  // Nothing was drawn while waiting: the frame sent is still the current one.
  shownAt_ = clock_();
  pumpKeys();
}

void Console::present() {
  terminal_.present(screen_);
  shownAt_ = clock_();
}

void Console::presentIfDue() {
  if (clock_() - shownAt_ >= kFrameInterval) present();
}

void Console::pause(std::chrono::milliseconds duration) {
  present();
  terminal_.pause(duration);
  // Keys typed during the pause are taken now, so that a function key among
  // them is caught before the ordinary keys typed after it can be read.
  pumpKeys();
}

}  // namespace magcircuit
