// SPDX-License-Identifier: MIT
#include "terminal/unix/tty_takeover.h"

#include "terminal/unix/signals.h"
#include "terminal/unix/tty_io.h"

namespace magcircuit {
namespace {

// Alternate screen on, cursor hidden.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?25l";
// The program's screen cleared in the default colours, cursor shown, main
// screen back. Cleared first because some terminals have no alternate
// screen (the Linux console, GNU screen with altscreen off): the program's
// last screen must not stay under the shell.
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";

}  // namespace

TtyTakeover::TtyTakeover(int inFd, TtyOutput& output) : in_(inFd), output_(output) {}

void TtyTakeover::saveModes() {
  haveSaved_ = ::tcgetattr(in_, &saved_) == 0;
}

void TtyTakeover::enter() {
  if (haveSaved_) {
    const termios raw = rawModes(saved_);
    ::tcsetattr(in_, TCSANOW, &raw);
  }
  output_.makeNonBlocking();
  armRestore();
  active_ = true;
  output_.send(std::string(kEnterScreen) + setup_);
}

void TtyTakeover::leave() {
  if (!active_) return;
  active_ = false;
  output_.send(leaveBytes(), true);
  output_.restoreFlags();
  if (haveSaved_) ::tcsetattr(in_, TCSANOW, &saved_);
  signals::disarmEmergencyRestore();
}

void TtyTakeover::addSetup(std::string_view onEnter, std::string_view onLeave) {
  setup_ += onEnter;
  undo_ += onLeave;
  if (!active_) return;
  output_.send(onEnter);
  armRestore();  // the undoing joins the restore
}

void TtyTakeover::stop() {
  leave();
  signals::stopSelf();
}

void TtyTakeover::reenter() {
  leave();
  enter();
}

// What a fatal signal sends: the same as a normal end.
void TtyTakeover::armRestore() {
  if (haveSaved_) {
    signals::armEmergencyRestore(in_, output_.fd(), leaveBytes(), saved_, output_.savedFlags());
  }
}

std::string TtyTakeover::leaveBytes() const {
  return std::string(kLeaveScreen) + undo_;
}

}  // namespace magcircuit
