#include "texts/popup.h"

#include <string>

namespace magcircuit {
namespace {

constexpr int kShadowRight = 2;
constexpr int kGrow = 1;

// The key is taken here and reaches nothing beneath.
void waitForAnyKey(Program& p) {
  for (;;) {
    pollPoint(p);
    const std::string key = p.con.CONKEY();
    if (!key.empty()) return;
    p.con.waitForInput();
  }
}

}  // namespace

void showUntilKey(Program& p, TrapKey ownKey, const PopupFrame& frame,
                  const std::function<void()>& fill) {
  TRAPOFF(p.traps, ownKey);
  WINOPEN(p.con, p.windows, frame.row, frame.col, frame.height, frame.width, frame.attr,
          frame.style, kShadowRight, kGrow);
  fill();
  waitForAnyKey(p);
  WINCLOSE(p.con, p.windows);
  TRAPON(p.traps, ownKey);
}

}  // namespace magcircuit
