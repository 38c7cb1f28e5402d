// SPDX-License-Identifier: MIT
#pragma once
// The choice menu: a framed list with a selection bar.
#include <array>
#include <functional>
#include <string>

#include "screen/console.h"
#include "screen/window_stack.h"

namespace magcircuit {

struct MenuSettings {
  std::string MenuTitle;
  std::array<std::string, 11> MenuItems{};  // items 1..MenuItemCount
  int MenuItemCount = 0;
  int MenuRow = 0;
  int MenuCol = 0;
  int MenuWidth = 0;
  int MenuAttr = 0;
  int MenuBarAttr = 0;
  int MenuStyle = 0;
  int MenuShadow = 0;
  int MenuGrow = 0;
  int MenuChoice = 0;  // bar's start item on entry; chosen item, or 0 after Esc, on return
};

// pollPoint runs pending function-key handlers; the menu calls it while it waits.
void CHOICEMENU(Console& con, WindowStack& stack, MenuSettings& menu,
                const std::function<void()>& pollPoint);

}  // namespace magcircuit
