// SPDX-License-Identifier: MIT
#include "terminal/windows/console_takeover.h"

#include <algorithm>
#include <vector>

#include "screen/cells.h"
#include "screen/terminal.h"
#include "terminal/windows/cell_output.h"
#include "terminal/windows/ctrl_events.h"

namespace magcircuit::wincon {
namespace {

constexpr DWORD kProgramInputMode =
    ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS;

}  // namespace

void ConsoleTakeover::take() {
  user_ = console_.userBuffer();
  haveInputMode_ = console_.getInputMode(savedInputMode_);
  haveInfo_ = console_.getInfo(user_, savedInfo_);
  haveCursor_ = console_.getCursor(user_, savedCursor_);
  hideUsersCursor();
  own_ = console_.createBuffer();
  // Hidden before the buffer is shown: a new buffer's cursor is visible,
  // and a console would show it at the buffer's cell (1, 1) meanwhile.
  if (own_ != nullptr) {
    CONSOLE_CURSOR_INFO hidden{haveCursor_ ? savedCursor_.dwSize : 25, FALSE};
    console_.setCursor(own_, hidden);
  }
  if (own_ == nullptr || !console_.setActiveBuffer(own_)) {
    if (own_ != nullptr) console_.closeBuffer(own_);
    own_ = nullptr;
    if (haveCursor_) console_.setCursor(user_, savedCursor_);
    throw TerminalEnd{};
  }
  active_ = true;
  armCtrlEvents(console_);
  ctrlArmed_ = true;
  console_.setInputMode(kProgramInputMode);
  sizeTo80x25();
}

// A console that draws its window from updates it queues (Wine's windowed
// one) folds a change of buffer with what came just before it, and then
// keeps the caret it made for the user's cursor. That cursor is hidden
// first, and the console given a moment to take it; it comes back with the
// user's buffer.
void ConsoleTakeover::hideUsersCursor() {
  if (!haveCursor_ || !savedCursor_.bVisible) return;
  console_.setCursor(user_, CONSOLE_CURSOR_INFO{savedCursor_.dwSize, FALSE});
  constexpr DWORD kMomentMs = 20;
  ::Sleep(kMomentMs);
}

// The colours become the VGA palette, and the window and the buffer 80 x 25
// where the console lets them (conhost); a terminal that keeps its own size
// (Windows Terminal) gets the screen centred, or the too-small message.
void ConsoleTakeover::sizeTo80x25() {
  // Only colours that can be given back are changed.
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  if (haveInfo_ && console_.getInfo(own_, info)) {
    const auto palette = vgaColorTable();
    std::copy(palette.begin(), palette.end(), info.ColorTable);
    info.wAttributes = 0x07;
    colorsChanged_ = console_.setInfo(own_, info);
  }
  // The window must fit in the buffer at every step: it shrinks first.
  const SMALL_RECT now = window();
  const auto cols = static_cast<SHORT>(std::min(now.Right - now.Left + 1, kCols));
  const auto rows = static_cast<SHORT>(std::min(now.Bottom - now.Top + 1, kRows));
  console_.setWindow(own_,
                     SMALL_RECT{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)});
  console_.setBufferSize(own_, COORD{kCols, kRows});
  console_.setWindow(own_, SMALL_RECT{0, 0, kCols - 1, kRows - 1});
}

SMALL_RECT ConsoleTakeover::window() const {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  if (!console_.getInfo(own_, info)) return SMALL_RECT{0, 0, kCols - 1, kRows - 1};
  return info.srWindow;
}

// A console that does not draw the user's buffer again when it comes back
// (Wine's on a terminal) would leave the program's last screen under what
// is printed next: the window is blanked first, in the console's plain
// colours, as a terminal's screen is when the program leaves it.
void ConsoleTakeover::blankOwnBuffer() {
  const SMALL_RECT shown = window();
  const COORD size{static_cast<SHORT>(shown.Right - shown.Left + 1),
                   static_cast<SHORT>(shown.Bottom - shown.Top + 1)};
  if (size.X <= 0 || size.Y <= 0) return;
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  blank.Attributes = 0x07;
  const std::vector<CHAR_INFO> cells(static_cast<std::size_t>(size.X) * size.Y, blank);
  console_.writeCells(own_, cells.data(), size, shown);
}

void ConsoleTakeover::giveBack() {
  if (ctrlArmed_) disarmCtrlEvents();
  ctrlArmed_ = false;
  if (!active_) return;
  active_ = false;
  blankOwnBuffer();
  console_.setActiveBuffer(user_);
  if (haveInputMode_) console_.setInputMode(savedInputMode_);
  if (haveInfo_ && colorsChanged_) {
    // The colour table belongs to the console, not to one buffer. Setting the
    // user's buffer back can shift its window, which is set again after.
    console_.setInfo(user_, savedInfo_);
    console_.setWindow(user_, savedInfo_.srWindow);
  }
  if (haveCursor_) console_.setCursor(user_, savedCursor_);
  console_.closeBuffer(own_);
  own_ = nullptr;
}

}  // namespace magcircuit::wincon
