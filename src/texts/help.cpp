// SPDX-License-Identifier: MIT
#include "texts/help.h"

#include "screen/attr.h"
#include "screen/cp866.h"
#include "screen/window_text.h"
#include "texts/help_texts.h"
#include "texts/popup.h"

namespace magcircuit {
namespace {

constexpr int kDoubleFrame = 2;

// The fill lambda holds `page` and `p` by reference, which is sound because showUntilKey runs it
// before returning.
void showHelp(Program& p, const HelpPage& page) {
  const PopupFrame frame{5, 4, page.height, 70, MAKEATTR(0, 3), kDoubleFrame};
  // The hint in the bottom frame line opens the about window when clicked.
  const int bottomRow = frame.row + frame.height - 1;
  // With the frame starting at row 5, a height of 16 puts the label in row 20. Only F1 is switched
  // off meanwhile, so F5 can still open the about window over this one.
  showUntilKey(p, TrapKey::F1, frame, {{bottomRow, cp(kAboutHintLabel), 5}}, [&] {
    WINTITLE(p.con, p.windows, 2, cp(page.title));
    WINTITLE(p.con, p.windows, 4, cp(kAboutHint));
    WINTITLE(p.con, p.windows, 6, cp(page.exitHint));
    for (const WindowLine& line : page.lines) {
      WINPRINT(p.con, p.windows, line.rowOffset, line.colOffset, cp(line.text));
    }
  });
}

}  // namespace

void HELPSCREEN1(Program& p) {
  showHelp(p, kInputHelp);
}
void HELPSCREEN2(Program& p) {
  showHelp(p, kApproximationHelp);
}
void HELPSCREEN3(Program& p) {
  showHelp(p, kIterationHelp);
}

}  // namespace magcircuit
