// SPDX-License-Identifier: MIT
#pragma once
// The terminal's colours read back as DOS colour numbers 0..15 (0 black,
// 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8..15
// their bright forms), whatever form the program sent them in.

namespace magcircuit::e2e {

inline constexpr int kDefaultColour = -1;  // the terminal's default: no colour was set
inline constexpr int kOffPalette = -2;     // a 24-bit colour that is no VGA colour

// The DOS colour of a 24-bit colour: its index when it equals a VGA palette
// entry (000000, 0000AA, 00AA00, ... FFFFFF), kOffPalette otherwise.
int dosColourFromRgb(int red, int green, int blue);
// The DOS colour of a 256-colour index: 0..15 are the ANSI colours (ANSI 1
// red is DOS 4, ANSI 4 blue is DOS 1, ...); 16..255 the VGA entry nearest to
// that index's colour in the xterm palette.
int dosColourFromIndex(int index);

}  // namespace magcircuit::e2e
