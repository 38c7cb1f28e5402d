// SPDX-License-Identifier: MIT
#pragma once
// Blinking text as every terminal shows it: a cell with the blink bit shows
// its character in one phase of the blink and only its background in the
// other.
#include <cstdint>

#include "screen/cells.h"

namespace magcircuit {

inline constexpr std::uint8_t kBlinkBit = 0x80;

// How a cell looks in a phase of the blink, as a cell without the blink
// bit: in the hidden phase a blinking character is drawn in its background
// colour. A blank shows nothing of its foreground, so it keeps its own
// colours in both phases.
Cell blinkPhaseCell(Cell cell, bool visible);

// Whether anything on the screen looks different in the two phases, so that
// a blink timer must run. Blinking blanks alone start no blink.
bool anythingBlinks(const Screen& screen);

}  // namespace magcircuit
