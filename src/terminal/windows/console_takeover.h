// SPDX-License-Identifier: MIT
#pragma once
// The console taken over for the program: a screen buffer of its own, made
// active, 80 x 25 where the console lets it and in the VGA colours, with the
// cursor hidden, the program's input mode and its Ctrl+C handler; and all of
// it given back as it was (the user's buffer, modes, colours, window and
// cursor).
#include <windows.h>

#include "terminal/windows/console_api.h"

namespace magcircuit::wincon {

class ConsoleTakeover {
 public:
  explicit ConsoleTakeover(ConsoleApi& console) : console_(console) {}
  ConsoleTakeover(const ConsoleTakeover&) = delete;
  ConsoleTakeover& operator=(const ConsoleTakeover&) = delete;

  // Throws TerminalEnd, with the console left as it was, when it gives no
  // buffer of the program's own.
  void take();
  // Safe to call twice, and after a take() that failed.
  void giveBack();

  // Taken and not given back yet.
  bool active() const { return active_; }
  // The program's screen buffer.
  HANDLE buffer() const { return own_; }
  // The part of the program's buffer the window shows.
  SMALL_RECT window() const;

 private:
  void hideUsersCursor();
  void sizeTo80x25();
  void blankOwnBuffer();

  ConsoleApi& console_;
  HANDLE user_ = nullptr;  // the screen buffer the user had
  HANDLE own_ = nullptr;   // the program's
  DWORD savedInputMode_ = 0;
  bool haveInputMode_ = false;
  CONSOLE_SCREEN_BUFFER_INFOEX savedInfo_{};
  bool haveInfo_ = false;
  CONSOLE_CURSOR_INFO savedCursor_{};
  bool haveCursor_ = false;
  bool colorsChanged_ = false;
  bool ctrlArmed_ = false;
  bool active_ = false;
};

}  // namespace magcircuit::wincon
