// SPDX-License-Identifier: MIT
#pragma once
// Everything the Linux console does its own way, in one place: its TERM
// names, its colours and the bell it can tune. (It has no alternate
// screen; the screen is cleared on the way out everywhere, see TtyTakeover.) (Its
// keys are the LinuxConsole key family; its held modifiers are read with an
// ioctl, linuxModifierProbe in the Unix backend.)
#include <string_view>

#include "terminal/palette.h"

namespace magcircuit::linux_console {

// The console by any of its names (linux, linux-16color, ...).
inline bool isTerm(std::string_view term) {
  return term.starts_with("linux");
}

// It takes 24-bit colours but maps them coarsely; its own sixteen colours
// are the VGA ones, the bright foregrounds shown by bold.
inline constexpr ColorMode kColorMode = ColorMode::Ansi16Bold;

// Its bell, tuned to the beep (800 Hz, 247 ms), and back to its defaults.
inline constexpr std::string_view kBellSetup = "\x1b[10;800]\x1b[11;247]";
inline constexpr std::string_view kBellDefaults = "\x1b[10]\x1b[11]";

}  // namespace magcircuit::linux_console
