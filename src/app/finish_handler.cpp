// SPDX-License-Identifier: MIT
#include "app/finish.h"
#include "core/unwind.h"

namespace magcircuit {

void finishOrRepeatHandler(Program& p) {
  // The bar always starts on "Закончить".
  p.menu.MenuChoice = 1;
  // Over the menu only its items answer a click.
  const ScopedClicks clicks(p.clicks, ClickScope{{}, true});
  CHOICEMENU(p.con, p.windows, p.menu, [&p] { pollPoint(p); });
  switch (p.menu.MenuChoice) {
    case 1:
      throw FinishUnwind{};  // abandons whatever was interrupted
    case 2:
      p.state.RestartRequested = 1;
      break;
    default:
      break;  // Esc: nothing has changed
  }
}

}  // namespace magcircuit
