// SPDX-License-Identifier: MIT
// Whether the program gave the terminal back as it found it: the screen's
// modes as the emulator saw them, the line discipline's as the kernel has them.
#include <termios.h>

#include <cstring>
#include <string>

#include "e2e/harness/pty_program.h"

namespace magcircuit::e2e {
namespace {

const char* flagChange(tcflag_t before, tcflag_t now, tcflag_t flag) {
  if ((before & flag) == (now & flag)) return nullptr;
  return (now & flag) ? " on" : " off";
}

}  // namespace

std::optional<termios> PtyProgram::termiosNow() const {
  termios now{};
  if (tcgetattr(slave_, &now) != 0) return std::nullopt;
  return now;
}

std::string PtyProgram::termiosRestoreFault() const {
  const std::optional<termios> now = termiosNow();
  if (!now) return "the terminal's modes cannot be read (was it closed?)";
  const termios& before = termiosBefore_;
  std::string fault;
  const auto check = [&](tcflag_t was, tcflag_t is, tcflag_t flag, const char* name) {
    if (const char* change = flagChange(was, is, flag)) fault += std::string(name) + change + "; ";
  };
  check(before.c_lflag, now->c_lflag, ECHO, "ECHO");
  check(before.c_lflag, now->c_lflag, ICANON, "ICANON");
  check(before.c_lflag, now->c_lflag, ISIG, "ISIG");
  check(before.c_lflag, now->c_lflag, IEXTEN, "IEXTEN");
  check(before.c_iflag, now->c_iflag, ICRNL, "ICRNL");
  check(before.c_iflag, now->c_iflag, IXON, "IXON");
  check(before.c_oflag, now->c_oflag, OPOST, "OPOST");
  if (fault.empty()) {
    // The kernel may set PENDIN on its own; every other bit must be back.
    const bool same = before.c_iflag == now->c_iflag && before.c_oflag == now->c_oflag &&
                      before.c_cflag == now->c_cflag &&
                      (before.c_lflag & ~PENDIN) == (now->c_lflag & ~PENDIN) &&
                      std::memcmp(before.c_cc, now->c_cc, sizeof before.c_cc) == 0;
    if (!same) fault = "other terminal modes differ from before the start; ";
  }
  return fault;
}

std::string PtyProgram::screenRestoreFault() const {
  std::string fault;
  if (screen_->altScreenActive()) fault += "still on the alternate screen; ";
  if (!screen_->cursorVisible()) fault += "cursor hidden; ";
  if (screen_->anyMouseMode()) fault += "mouse reports still on; ";
  if (!screen_->penIsDefault()) fault += "attributes not reset; ";
  return fault;
}

std::string PtyProgram::terminalRestoreFault() const {
  return screenRestoreFault() + termiosRestoreFault();
}

}  // namespace magcircuit::e2e
