// SPDX-License-Identifier: MIT
#pragma once
// The terminal taken over for the program: raw keyboard modes, the
// alternate screen with the cursor hidden, and the way back, whether the
// program ends, is stopped (Ctrl+Z) and continued, or dies of a fatal signal.
#include <termios.h>

#include <string>
#include <string_view>

#include "terminal/unix/tty_output.h"

namespace magcircuit {

class TtyTakeover {
 public:
  TtyTakeover(int inFd, TtyOutput& output);

  // Remembers the terminal's modes as the shell left them.
  void saveModes();
  // Raw modes, the alternate screen, the cursor hidden; a fatal signal will
  // give all of it back.
  void enter();
  // Everything as it was before enter(); nothing when not entered.
  void leave();
  // Bytes that set the terminal up for the program when entering and undo
  // that when leaving (the bell of the beeper); sent now when entered.
  void addSetup(std::string_view onEnter, std::string_view onLeave);
  // Ctrl+Z: the terminal back to the shell, the program stopped; returns
  // once it is continued, still left (its SIGCONT brings it back).
  void stop();
  // After a stop or a continue: entered afresh. Left first: a stop sent
  // from outside (SIGSTOP) gives no SIGTSTP, and entering the alternate
  // screen twice would save the program's own cursor and colours as the
  // ones to go back to.
  void reenter();

  bool active() const { return active_; }
  int in() const { return in_; }

 private:
  void armRestore();
  std::string leaveBytes() const;

  int in_;
  TtyOutput& output_;
  termios saved_{};
  bool haveSaved_ = false;
  std::string setup_;
  std::string undo_;
  bool active_ = false;
};

}  // namespace magcircuit
