// SPDX-License-Identifier: MIT
#pragma once
// The built program in a pseudo-terminal, its output read into a terminal
// emulator that answers the program's questions (device status, attributes)
// as a real terminal does.
#include <cstddef>
#include <string>
#include <string_view>

#include "emulated_screen.h"
#include "pty_child.h"
#include "screen/key.h"

namespace magcircuit::bench {

inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF10 = "\x1b[21~";
inline constexpr std::string_view kEsc = "\x1b";
// Longer than any pause between the passes of a growing window.
inline constexpr Ms kQuiet{150};

// The bytes a terminal sends for a key of the scripted session.
std::string_view bytesOf(const Key& key);

struct WatchedProgram {
  WatchedProgram() = default;
  // Another binary (a yardstick) with one argument.
  WatchedProgram(const char* binary, const char* argument) : child(binary, argument) {}

  PtyChild child;
  EmulatedScreen screen{ColorNaming::Cube256};
  // A terminal that answers nothing at all.
  bool mute = false;
  // A terminal that names itself when asked (XTVERSION): "XTerm(379)".
  std::string versionAnswer;
  // How late the answers go back, as from a terminal a round trip away.
  Ms answerDelay{0};

  // What comes within `wait` (one read's worth), shown and answered.
  std::string take(Ms wait);
  // What the emulator answered to what it was fed (here `fed`) goes back
  // to the program.
  void answer(std::string_view fed = {});
  // Takes output until none has come for `quiet`; the bytes taken.
  std::size_t settle(Ms quiet = kQuiet);
  // Types the scripted session up to its last key, letting each key's
  // output rest; the final prompt then waits for Enter.
  void typeSessionButItsLastKey();
};

}  // namespace magcircuit::bench
