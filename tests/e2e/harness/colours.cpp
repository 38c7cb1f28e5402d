// SPDX-License-Identifier: MIT
#include "e2e/harness/colours.h"

#include <array>

namespace magcircuit::e2e {
namespace {

// Turns a terminal colour into an index of the 16-entry table kVga, by two paths. A 24-bit colour
// has to equal an entry, while a palette index below 16 is only reordered and a higher one is
// expanded to RGB and matched to the closest entry. The tables are constant, so calls share no
// changing state.
struct Rgb {
  int r, g, b;
};

constexpr std::array<Rgb, 16> kVga = {{{0x00, 0x00, 0x00},
                                       {0x00, 0x00, 0xAA},
                                       {0x00, 0xAA, 0x00},
                                       {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00},
                                       {0xAA, 0x00, 0xAA},
                                       {0xAA, 0x55, 0x00},
                                       {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55},
                                       {0x55, 0x55, 0xFF},
                                       {0x55, 0xFF, 0x55},
                                       {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55},
                                       {0xFF, 0x55, 0xFF},
                                       {0xFF, 0xFF, 0x55},
                                       {0xFF, 0xFF, 0xFF}}};

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// to DOS colour order.
constexpr std::array<int, 8> kDosOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour of a 256-colour index 16..255 in the xterm palette.
Rgb xtermRgb(int index) {
  // The last 24 indices are a grey ramp: 232 gives level 8 and 255 gives 238.
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  constexpr std::array<int, 6> kCube = {0, 95, 135, 175, 215, 255};
  // The cube counts in base 6 with red as the highest digit: 196 gives i = 180, digits 5, 0, 0 and
  // the colour 255, 0, 0.
  const int i = index - 16;
  return {kCube[i / 36], kCube[(i / 6) % 6], kCube[i % 6]};
}

int nearestVga(Rgb c) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = c.r - kVga[i].r, dg = c.g - kVga[i].g, db = c.b - kVga[i].b;
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower index on a tie. For 255, 0, 0 entry 4 wins with 85 *
    // 85 = 7225 against 14450 for entry 12.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

int dosColourFromRgb(int red, int green, int blue) {
  for (int i = 0; i < 16; ++i) {
    if (kVga[i].r == red && kVga[i].g == green && kVga[i].b == blue) return i;
  }
  return kOffPalette;
}

int dosColourFromIndex(int index) {
  // The index must be in 0..255; each test relies on the ones above it. Index 9 reaches the next
  // line and gives 8 + 4 = 12.
  if (index < 8) return kDosOfAnsi[index];
  if (index < 16) return 8 + kDosOfAnsi[index - 8];
  return nearestVga(xtermRgb(index));
}

}  // namespace magcircuit::e2e
