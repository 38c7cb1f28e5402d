// SPDX-License-Identifier: MIT
#include "app/finish.h"
#include "screen/attr.h"
#include "screen/cp866.h"

namespace magcircuit {

void writeFinishMenuSettings(MenuSettings& menu) {
  // Items count from 1, and finishOrRepeatHandler switches on that number: 1 throws FinishUnwind,
  // 2 requests a restart, so reordering the items here means changing the switch too.
  menu.MenuItems[1] = cp("Закончить");
  menu.MenuItems[2] = cp("Повторить ввод");
  menu.MenuItemCount = 2;
  menu.MenuTitle = cp("  Что делать ?  ");
  menu.MenuRow = 10;
  menu.MenuCol = 20;
  menu.MenuWidth = 37;
  menu.MenuAttr = MAKEATTR(15, 5);
  menu.MenuBarAttr = MAKEATTR(0, 7);
  menu.MenuStyle = 2;
  menu.MenuShadow = 2;
  menu.MenuGrow = 0;
}

}  // namespace magcircuit
