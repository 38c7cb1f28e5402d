// SPDX-License-Identifier: MIT
#include "screen/menu.h"

#include <algorithm>
#include <optional>
#include <string>

#include "screen/primitives.h"

namespace magcircuit {
namespace {

constexpr char kEnter = 13;
constexpr char kEsc = 27;
// The item table has places 1..10.
constexpr int kMaxItems =
    static_cast<int>(std::tuple_size_v<decltype(MenuSettings::MenuItems)>) - 1;

// How a key moves the bar: -1 up, +1 down, 0 not at all. Extended keys arrive
// reduced to their scan code, so Up is "H", Left "K", Down "P", Right "M".
int barMove(char key) {
  switch (key) {
    case 'H':
    case 'K':
    case '-':
    case '8':
    case '4':
      return -1;
    case 'P':
    case 'M':
    case '+':
    case '2':
    case '6':
      return +1;
    default:
      return 0;
  }
}

// Waits for a key or click with the function keys working meanwhile. A
// handler run at the last poll point may have taken the waiting key; then
// the wait goes on.
Key readInput(Console& con, const std::function<void()>& pollPoint) {
  for (;;) {
    pollPoint();
    if (!con.inputWaiting()) {
      con.waitForInput();
      continue;
    }
    pollPoint();
    if (std::optional<Key> input = con.readInput()) return *std::move(input);
  }
}

// An extended key counts by its scan code alone.
char reduced(const std::string& key) {
  return key.size() == 2 ? key[1] : key[0];
}

class ChoiceMenu {
 public:
  ChoiceMenu(Console& con, WindowStack& stack, MenuSettings& menu)
      : con_(con), stack_(stack), menu_(menu) {}

  void run(const std::function<void()>& pollPoint) {
    open();
    for (;;) {
      paintBar(menu_.MenuBarAttr);
      const Key input = readInput(con_, pollPoint);
      if (window_) paintBar(window_->Attr);
      if (input.isClick()) {
        // A click on an item moves the bar there and chooses it.
        const int item = itemAt(input);
        if (item == 0) continue;
        menu_.MenuChoice = item;
        break;
      }
      const char key = reduced(input.text);
      if (key == kEnter) break;
      if (key == kEsc) {
        menu_.MenuChoice = 0;
        break;
      }
      menu_.MenuChoice += barMove(key);
      if (menu_.MenuChoice > menu_.MenuItemCount) menu_.MenuChoice = 1;
      if (menu_.MenuChoice < 1) menu_.MenuChoice = menu_.MenuItemCount;
    }
    WINCLOSE(con_, stack_);
  }

 private:
  void open() {
    WINOPEN(con_, stack_, menu_.MenuRow, menu_.MenuCol, menu_.MenuItemCount + 2, menu_.MenuWidth,
            menu_.MenuAttr, menu_.MenuStyle, menu_.MenuShadow, menu_.MenuGrow);
    WINTITLE(con_, stack_, 2, menu_.MenuTitle);
    // A window refused for want of room shows nothing; the keys still work.
    window_ = topWindow(stack_);
    if (!window_) return;
    const int items = std::min(menu_.MenuItemCount, kMaxItems);
    for (int i = 1; i <= items; ++i) {
      QPRINTC(con_.screen(), window_->Row + i, window_->Col, window_->Col + window_->Width,
              menu_.MenuItems[static_cast<std::size_t>(i)], window_->Attr);
    }
  }

  // The item whose row inside the frame holds the clicked cell, or 0.
  int itemAt(const Key& click) const {
    if (!window_) return 0;
    const int item = click.clickRow - window_->Row;
    const bool inside =
        click.clickCol > window_->Col && click.clickCol < window_->Col + window_->Width - 1;
    return inside && item >= 1 && item <= std::min(menu_.MenuItemCount, kMaxItems) ? item : 0;
  }

  // The whole inside width of the selected row takes attr; the characters stay.
  void paintBar(int attr) {
    if (!window_) return;
    QATTR(con_.screen(), window_->Row + menu_.MenuChoice, window_->Col + 1, 1, window_->Width - 2,
          attr);
  }

  Console& con_;
  WindowStack& stack_;
  MenuSettings& menu_;
  const WindowRecord* window_ = nullptr;  // the menu's own window while it is open
};

}  // namespace

void CHOICEMENU(Console& con, WindowStack& stack, MenuSettings& menu,
                const std::function<void()>& pollPoint) {
  ChoiceMenu(con, stack, menu).run(pollPoint);
}

}  // namespace magcircuit
