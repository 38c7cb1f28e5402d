// SPDX-License-Identifier: MIT
#include "terminal/unix/tty_session.h"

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

TtySession::TtySession(int inFd, TtyOutput& output) : in_(inFd), output_(output) {}

void TtySession::saveModes() {
  haveSaved_ = ::tcgetattr(in_, &saved_) == 0;
}

void TtySession::enter() {
  if (haveSaved_) {
    const termios raw = rawModes(saved_);
    ::tcsetattr(in_, TCSANOW, &raw);
  }
  output_.makeNonBlocking();
  armRestore();
  active_ = true;
  output_.send(std::string(kEnterScreen) + setup_);
}

void TtySession::leave() {
  if (!active_) return;
  active_ = false;
  output_.send(leaveBytes(), true);
  output_.restoreFlags();
  if (haveSaved_) ::tcsetattr(in_, TCSANOW, &saved_);
  signals::disarmEmergencyRestore();
}

void TtySession::addSetup(std::string_view onEnter, std::string_view onLeave) {
  setup_ += onEnter;
  undo_ += onLeave;
  if (!active_) return;
  output_.send(onEnter);
  armRestore();  // the undoing joins the restore
}

void TtySession::stop() {
  leave();
  signals::stopSelf();
}

void TtySession::reenter() {
  leave();
  enter();
}

// What a fatal signal sends: the same as a normal end.
void TtySession::armRestore() {
  if (haveSaved_) {
    signals::armEmergencyRestore(in_, output_.fd(), leaveBytes(), saved_, output_.savedFlags());
  }
}

std::string TtySession::leaveBytes() const {
  return std::string(kLeaveScreen) + undo_;
}

}  // namespace magcircuit
