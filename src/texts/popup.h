// SPDX-License-Identifier: MIT
#pragma once
// The common run of the help and about screens: a window that grows from its
// centre with a shadow at its right, and that any key closes.
#include <functional>
#include <vector>

#include "core/program.h"

namespace magcircuit {

struct PopupFrame {
  int row, col, height, width, attr, style;
};

// Switches the screen's own function key off, so that it closes the window
// like any other key; opens the window and lets fill write into it; waits
// with the other function keys working; closes the window and switches the
// key on again. While it is open a mouse click anywhere closes it as a key
// does, except on one of the labels, which act as the keys they name.
void showUntilKey(Program& p, TrapKey ownKey, const PopupFrame& frame,
                  std::vector<ClickLabel> clickLabels, const std::function<void()>& fill);

}  // namespace magcircuit
