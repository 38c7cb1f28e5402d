// SPDX-License-Identifier: MIT
#pragma once
// The colour pairs a curses program needs for the attribute byte's colours:
// pair 0 is curses' default colours, fg + 16 * bg takes 1..128.
#include <curses.h>

#include "color_naming.h"

namespace magcircuit::bench {

inline short cursesPairOf(int fg, int bg) {
  return static_cast<short>(1 + bg * 16 + fg);
}

inline void initCursesPairs(ColorNaming colors) {
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      init_pair(cursesPairOf(fg, bg), static_cast<short>(terminalIndexOf(fg, colors)),
                static_cast<short>(terminalIndexOf(bg, colors)));
    }
  }
}

}  // namespace magcircuit::bench
