// SPDX-License-Identifier: MIT
#include "screen/window_stack.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "screen/primitives.h"

namespace magcircuit {
namespace {

// One pass of a growing window stays on the display for a frame.
constexpr std::chrono::milliseconds kGrowPassPause{12};

struct Rect {
  int row, col, height, width;
};

// The cells a window covers with its shadow, saved when it opens.
Rect savedRect(const WindowRecord& w) {
  switch (w.Shadow) {
    case 1:
      return {w.Row, w.Col - 2, w.Height + 1, w.Width + 2};
    case 2:
      return {w.Row, w.Col, w.Height + 1, w.Width + 2};
    default:
      return {w.Row, w.Col, w.Height, w.Width};
  }
}

// Pool elements a saved rectangle fills; an empty or inverted one fills none.
int blockSize(const Rect& r) {
  return std::max(r.height, 0) * std::max(r.width, 0);
}

// Where the block of the window above this one starts.
int nextSaveStart(const WindowRecord& w) {
  return w.SaveStart + 2 * blockSize(savedRect(w)) + 1;
}

std::span<SavedCell> poolFrom(WindowStack& stack, int element) {
  return std::span<SavedCell>(stack.SavePool).subspan(static_cast<std::size_t>(element));
}

// Puts back the cells that window n of the stack saved when it opened.
void restoreUnder(Screen& screen, const WindowStack& stack, int n) {
  const WindowRecord& w = stack.records[static_cast<std::size_t>(n)];
  const Rect saved = savedRect(w);
  QREST(screen, saved.row, saved.col, saved.height, saved.width,
        std::span<const SavedCell>(stack.SavePool).subspan(static_cast<std::size_t>(w.SaveStart)));
}

// Frame glyphs in code page 866.
struct FrameGlyphs {
  int topLeft, top, topRight, left, right, bottomLeft, bottom, bottomRight;
};

constexpr FrameGlyphs kFrames[] = {
    {218, 196, 191, 179, 179, 192, 196, 217},  // 1: single
    {201, 205, 187, 186, 186, 200, 205, 188},  // 2: double
    {214, 196, 183, 186, 186, 211, 196, 189},  // 3: single across, double down
    {213, 205, 184, 179, 179, 212, 205, 190},  // 4: double across, single down
    {17, 205, 187, 186, 186, 200, 205, 188},   // 5: double with a pointer corner
};

void putGlyph(Screen& screen, int row, int col, int glyph, int attr) {
  const char ch = static_cast<char>(glyph);
  QPRINT(screen, row, col, std::string_view(&ch, 1), attr);
}

void drawFrame(Screen& s, int row, int col, int height, int width, int attr, const FrameGlyphs& g) {
  const int bottomRow = row + height - 1;
  const int rightCol = col + width - 1;
  putGlyph(s, row, col, g.topLeft, attr);
  QFILL(s, row, col + 1, 1, width - 2, g.top, attr);
  putGlyph(s, row, rightCol, g.topRight, attr);
  QFILL(s, row + 1, col, height - 2, 1, g.left, attr);
  QFILL(s, row + 1, rightCol, height - 2, 1, g.right, attr);
  putGlyph(s, bottomRow, col, g.bottomLeft, attr);
  QFILL(s, bottomRow, col + 1, 1, width - 2, g.bottom, attr);
  putGlyph(s, bottomRow, rightCol, g.bottomRight, attr);
  QFILL(s, row + 1, col + 1, height - 2, width - 2, ' ', attr);
}

// The box grows from the centre, a row at the top and bottom and up to four
// columns at each side per pass, each pass shown for a moment.
void growOpen(Console& con, int row, int col, int height, int width, int attr, int style) {
  int top = row + height / 2;
  int bottom = row + height - height / 2;
  int left = col + width / 2;
  int right = col + width - width / 2;
  const int step = std::min(width / height + 1, 4);
  do {
    if (top > row) --top;
    if (bottom < row + height) ++bottom;
    if (left > col) left -= step;
    if (left < col) left = col;
    if (right < col + width) right += step;
    if (right > col + width) right = col + width;
    DRAWBOX(con.screen(), top, left, bottom - top, right - left, attr, style);
    con.pause(kGrowPassPause);
  } while (top != row || bottom != row + height || left != col || right != col + width);
}

// Black spaces beside and below the window, shifted towards the shadow's side.
void drawShadow(Screen& s, int row, int col, int height, int width, int shadow) {
  if (shadow == 1) {
    QFILL(s, row + 1, col - 2, height - 1, 2, ' ', 0);
    QFILL(s, row + height, col - 2, 1, width, ' ', 0);
  } else if (shadow == 2) {
    QFILL(s, row + 1, col + width, height - 1, 2, ' ', 0);
    QFILL(s, row + height, col + 2, 1, width, ' ', 0);
  }
}

}  // namespace

const WindowRecord* topWindow(const WindowStack& stack) {
  if (stack.RefusedOpens > 0 || stack.WindowCount < 1) return nullptr;
  return &stack.records[static_cast<std::size_t>(stack.WindowCount)];
}

void DRAWBOX(Screen& screen, int row, int col, int height, int width, int attr, int style) {
  if (height <= 2 || width <= 2) return;
  if (style >= 1 && style <= 5) {
    drawFrame(screen, row, col, height, width, attr, kFrames[style - 1]);
  } else {
    QFILL(screen, row, col, height, width, ' ', attr);
  }
}

void WINOPEN(Console& con, WindowStack& stack, int row, int col, int height, int width, int attr,
             int style, int shadow, int grow) {
  WindowRecord record{row, col, height, width, attr, shadow, 0};
  const Rect saved = savedRect(record);
  const int n = stack.WindowCount + 1;
  if (n > 1) record.SaveStart = nextSaveStart(stack.records[static_cast<std::size_t>(n - 1)]);
  // No room: nothing is pushed or drawn, and the matching WINCLOSE only
  // forgets the refusal.
  if (stack.RefusedOpens > 0 || n > kMaxWindows ||
      record.SaveStart + blockSize(saved) > kSavePoolSize) {
    ++stack.RefusedOpens;
    return;
  }
  stack.WindowCount = n;
  stack.records[static_cast<std::size_t>(n)] = record;
  QSAVE(con.screen(), saved.row, saved.col, saved.height, saved.width,
        poolFrom(stack, record.SaveStart));
  // Growing needs a box of at least one cell to grow towards.
  if (grow == 1 && height >= 1 && width >= 1) {
    growOpen(con, row, col, height, width, attr, style);
  } else {
    DRAWBOX(con.screen(), row, col, height, width, attr, style);
  }
  drawShadow(con.screen(), row, col, height, width, shadow);
}

void WINCLOSE(Console& con, WindowStack& stack) {
  if (stack.RefusedOpens > 0) {
    --stack.RefusedOpens;
    return;
  }
  if (stack.WindowCount == 0) {
    con.CONWRITE("NO WINDOW TO REMOVE");
    con.CONNEWLINE();
    return;
  }
  restoreUnder(con.screen(), stack, stack.WindowCount);
  --stack.WindowCount;
}

Screen screenBeneathWindows(const Screen& screen, const WindowStack& stack) {
  Screen beneath = screen;
  for (int n = stack.WindowCount; n >= 1; --n) restoreUnder(beneath, stack, n);
  return beneath;
}

void WINTITLE(Console& con, WindowStack& stack, int position, std::string_view text) {
  const WindowRecord* w = topWindow(stack);
  if (!w) return;
  Screen& s = con.screen();
  const int length = static_cast<int>(text.size());
  const int bottomRow = w->Row + w->Height - 1;
  const int rightCol = w->Col + w->Width - 1;
  switch (position) {
    case 1:
      QPRINT(s, w->Row, w->Col + 2, text, w->Attr);
      break;
    case 2:
      QPRINTC(s, w->Row, w->Col, rightCol, text, w->Attr);
      break;
    case 3:
      QPRINT(s, w->Row, w->Col + w->Width - length - 2, text, w->Attr);
      break;
    case 4:
      QPRINT(s, bottomRow, w->Col + 2, text, w->Attr);
      break;
    case 5:
      QPRINTC(s, bottomRow, w->Col, rightCol, text, w->Attr);
      break;
    case 6:
      QPRINT(s, bottomRow, w->Col + w->Width - length - 2, text, w->Attr);
      break;
    default:
      break;
  }
}

}  // namespace magcircuit
