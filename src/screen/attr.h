// SPDX-License-Identifier: MIT
#pragma once

namespace magcircuit {

// Window attribute from colour numbers: 16 x background + foreground, and
// foregrounds above 15 (blinking) add 112 so that bit 7 is set.
constexpr int MAKEATTR(int foreground, int background) {
  int value = 16 * background + foreground;
  if (foreground > 15) value += 112;
  return value;
}

}  // namespace magcircuit
