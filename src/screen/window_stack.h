// SPDX-License-Identifier: MIT
#pragma once
// The stack of pop-up windows and the screen rectangles they cover.
#include <array>
#include <string_view>

#include "screen/cells.h"
#include "screen/console.h"

namespace magcircuit {

struct WindowRecord {
  int Row = 0;
  int Col = 0;
  int Height = 0;
  int Width = 0;
  int Attr = 0;
  int Shadow = 0;
  int SaveStart = 0;
};

inline constexpr int kMaxWindows = 29;
inline constexpr int kSavePoolSize = 8001;

struct WindowStack {
  int WindowCount = 0;
  std::array<WindowRecord, 31> records{};  // indices 0..30; 1..WindowCount are open
  std::array<SavedCell, kSavePoolSize> SavePool{};
  // Opens refused for want of room (a 30th window, a full pool). They lie above
  // the open windows and are closed first, so every WINOPEN still pairs with
  // its WINCLOSE; while one is pending nothing is drawn into a window.
  int RefusedOpens = 0;
};

// The window that texts, titles and the menu bar go into: the top open
// window, or none when no window is open or the top open was refused.
const WindowRecord* topWindow(const WindowStack& stack);

void WINOPEN(Console& con, WindowStack& stack, int row, int col, int height, int width, int attr,
             int style, int shadow, int grow);
void WINCLOSE(Console& con, WindowStack& stack);
void WINTITLE(Console& con, WindowStack& stack, int position, std::string_view text);
void DRAWBOX(Screen& screen, int row, int col, int height, int width, int attr, int style);

// The screen as it is under every open window: what closing them all would
// give back, without closing them.
Screen screenBeneathWindows(const Screen& screen, const WindowStack& stack);

}  // namespace magcircuit
