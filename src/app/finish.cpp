// SPDX-License-Identifier: MIT
#include "app/finish.h"

#include "core/unwind.h"
#include "entry/entry_field.h"
#include "screen/attr.h"
#include "screen/cp866.h"
#include "texts/credits.h"

namespace magcircuit {

void writeFinishMenuSettings(MenuSettings& menu) {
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

void runFinalPrompt(Program& p) {
  p.state.FieldRow = 25;
  p.state.FieldCol = 1;
  // Space has no meaning here: the calculation has already ended, and the
  // result row must not be drawn again over the status line. The value that
  // Enter delivers is not used. A restart request leaves the entry by
  // RestartUnwind.
  (void)GETNUMBER(p, SpaceRule::Ignored);
}

void showExitScreen(Program& p) {
  Console& con = p.con;
  con.CONTEXTMODE();
  con.CONCOLOR(15, 0);
  con.CONCLEAR();
  con.CONNEWLINE();
  con.CONWRITE(cp(kCreditLine));
  con.CONNEWLINE();
  con.CONCOLOR(7, 0);
  con.present();
}

}  // namespace magcircuit
