// SPDX-License-Identifier: MIT
#pragma once
// How a renderer names the sixteen colours to an xterm-like terminal. Both
// renderers of the comparison use the same naming, so the colours on the
// terminal are the same too.
#include <array>
#include <cstddef>

#include "terminal/palette.h"

namespace magcircuit::bench {

// The terminal type every benchmark draws for.
inline constexpr const char* kBenchTermType = "xterm-256color";

enum class ColorNaming {
  Palette16,  // the terminal's own colours 0..15
  Cube256,    // the 256-colour entries nearest the VGA colours
};

// Our renderer's mode that names colours this way.
inline ColorMode ourModeFor(ColorNaming naming) {
  return naming == ColorNaming::Cube256 ? ColorMode::Xterm256 : ColorMode::Ansi16;
}

// The terminal's colour number for a VGA colour 0..15.
inline int terminalIndexOf(int vga, ColorNaming naming) {
  if (naming == ColorNaming::Cube256) return xtermIndexFor(vga);
  // The terminal's order of the first eight: blue is 4 there, red 1.
  constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOf[static_cast<std::size_t>(vga & 7)] + (vga >= 8 ? 8 : 0);
}

}  // namespace magcircuit::bench
