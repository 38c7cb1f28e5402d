// SPDX-License-Identifier: MIT
#pragma once
// Which characters a terminal repeats on REP (ESC [ n b). Many terminals that
// claim xterm's description repeat only ASCII characters, or none: tmux 3.3a
// repeats "A" but not "═", so a frame drawn with repeats would lose its
// lines there.
namespace magcircuit {

enum class RepeatScope {
  None,   // REP is not used
  Ascii,  // only after an ASCII character
  Any,    // after any character
};

}  // namespace magcircuit
