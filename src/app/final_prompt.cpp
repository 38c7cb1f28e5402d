// SPDX-License-Identifier: MIT
#include "app/finish.h"
#include "entry/entry_field.h"
#include "screen/cp866.h"
#include "texts/credits.h"

namespace magcircuit {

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
