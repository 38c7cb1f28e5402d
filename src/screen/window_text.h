// SPDX-License-Identifier: MIT
#pragma once
// Texts placed relative to the top window, in its attribute.
#include <string_view>

#include "screen/console.h"
#include "screen/window_stack.h"

namespace magcircuit {

// Offsets count from the window's top-left frame corner: offset 0 is the frame
// line itself. Nothing is written when no window is open.
void WINPRINT(Console& con, const WindowStack& stack, int rowOffset, int colOffset,
              std::string_view text);
// Centred between the window's left and right frame columns.
void WINPRINTC(Console& con, const WindowStack& stack, int rowOffset, std::string_view text);

}  // namespace magcircuit
