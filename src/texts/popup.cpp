// SPDX-License-Identifier: MIT
#include "texts/popup.h"

#include <utility>

namespace magcircuit {
namespace {

constexpr int kShadowRight = 2;
constexpr int kGrow = 1;

// The key or click is taken here and reaches nothing beneath.
void waitForAnyKey(Program& p) {
  for (;;) {
    pollPoint(p);
    if (p.con.readInput()) return;
    p.con.waitForInput();
  }
}

}  // namespace

void showUntilKey(Program& p, TrapKey ownKey, const PopupFrame& frame,
                  std::vector<ClickLabel> clickLabels, const std::function<void()>& fill) {
  const ScopedClicks clicks(p.clicks, ClickScope{std::move(clickLabels), true});
  TRAPOFF(p.traps, ownKey);
  WINOPEN(p.con, p.windows, frame.row, frame.col, frame.height, frame.width, frame.attr,
          frame.style, kShadowRight, kGrow);
  fill();
  waitForAnyKey(p);
  WINCLOSE(p.con, p.windows);
  TRAPON(p.traps, ownKey);
}

}  // namespace magcircuit
