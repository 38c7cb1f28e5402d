// SPDX-License-Identifier: MIT
#include "screen/window_text.h"

#include "screen/primitives.h"

namespace magcircuit {

void WINPRINT(Console& con, const WindowStack& stack, int rowOffset, int colOffset,
              std::string_view text) {
  const WindowRecord* w = topWindow(stack);
  // topWindow also gives null while a refused open is pending, so that window's text does not land
  // in the one beneath.
  if (!w) return;
  QPRINT(con.screen(), w->Row + rowOffset, w->Col + colOffset, text, w->Attr);
}

void WINPRINTC(Console& con, const WindowStack& stack, int rowOffset, std::string_view text) {
  const WindowRecord* w = topWindow(stack);
  if (!w) return;
  // Col 10 and Width 20 give the frame columns 10 and 29.
  QPRINTC(con.screen(), w->Row + rowOffset, w->Col, w->Col + w->Width - 1, text, w->Attr);
}

}  // namespace magcircuit
