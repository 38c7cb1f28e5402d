// SPDX-License-Identifier: MIT
#pragma once
// What the system's terminal database (terminfo) says of a terminal type.
#include <optional>
#include <string>

namespace magcircuit {

// Whether the description of `term` can place the cursor anywhere (cup);
// empty when the database has no usable entry for it.
std::optional<bool> terminfoHasCursorAddressing(const std::string& term);

struct TerminfoDrawing {
  int colours = 0;               // max_colors; 0 when not given
  bool direct = false;           // the RGB or Tc extension: 24-bit colours
  bool backColourErase = false;  // bce: erased cells take the current background
  bool repeatCharacter = false;  // rep: the last character repeated
};
// What the description of `term` says of its colours and drawing; empty
// when the database has no usable entry for it.
std::optional<TerminfoDrawing> terminfoDrawing(const std::string& term);

}  // namespace magcircuit
