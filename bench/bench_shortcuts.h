// SPDX-License-Identifier: MIT
#pragma once
// The erases and repeats the program itself takes for the benchmarks'
// terminal type, from its database entry and, where the terminal names
// itself in answer to XTVERSION, that name.
#include <string_view>

#include "color_naming.h"
#include "terminal/renderer.h"
#include "terminal/unix/terminal_profile.h"
#include "terminal/unix/terminfo.h"

namespace magcircuit::bench {

inline void takeProgramShortcuts(Renderer& renderer, std::string_view versionAnswer = {}) {
  const auto drawing = terminfoDrawing(kBenchTermType);
  if (!drawing) return;
  TerminalProfile profile;
  profile.term = kBenchTermType;
  profile.repeatCharacter = drawing->repeatCharacter;
  renderer.setShortcuts(drawing->backColourErase, profile.repeatScope(versionAnswer));
  renderer.setLineFeedsGoDown(true);
}

}  // namespace magcircuit::bench
