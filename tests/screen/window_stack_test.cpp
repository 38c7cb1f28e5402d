// SPDX-License-Identifier: MIT
#include "screen/window_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/primitives.h"
#include "screen/window_text.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::dump;
using test::rowText;

// Every cell different from its neighbours, characters and attributes both.
void fillPattern(Screen& s) {
  for (int i = 0; i < kCellCount; ++i) {
    s.cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>(33 + (i * 37) % 200),
                                                static_cast<std::uint8_t>((i * 11 + 5) % 256)};
  }
}

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillPattern(con.screen());
    before = con.screen();
  }
  Screen& screen() { return con.screen(); }
  void open(int row, int col, int height, int width, int attr, int style, int shadow,
            int grow = 0) {
    WINOPEN(con, stack, row, col, height, width, attr, style, shadow, grow);
  }
  void close() { WINCLOSE(con, stack); }

  test::ScriptedTerminal term{{.keepFrames = true}};
  Console con{term};
  WindowStack stack;
  Screen before;
};

const Cell kShadowCell{' ', 0};

struct OpenCase {
  int shadow, grow;
};

TEST_F(WindowsTest, OpenThenCloseRestoresEveryCell) {
  for (OpenCase c : {OpenCase{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}, {7, 0}}) {
    con.CONCOLOR(14, 4);
    con.CONMOVE(3, 17);
    open(6, 12, 9, 30, 47, 2, c.shadow, c.grow);
    ASSERT_EQ(stack.WindowCount, 1);
    EXPECT_EQ(screen().at(6, 12), (Cell{201, 47}));
    EXPECT_EQ(screen().at(14, 41), (Cell{188, 47}));
    close();
    EXPECT_EQ(stack.WindowCount, 0);
    EXPECT_EQ(screen(), before) << "shadow " << c.shadow << " grow " << c.grow << "\n"
                                << dump(screen());
    // The console's own state is neither used nor changed.
    EXPECT_EQ(con.row(), 3);
    EXPECT_EQ(con.col(), 17);
    EXPECT_EQ(con.attribute(), 78);
  }
}

struct ShadowCase {
  int shadow;
  int sideCol;                  // first of the two black columns beside rows 6..10
  int stripFirst, stripLast;    // the black strip on row 11
  std::pair<int, int> bare[4];  // saved cells the shadow leaves as they were
};

// A window at row 5, column 10, 6 rows by 20 columns.
TEST_F(WindowsTest, ShadowsAreBlackAndShiftedTowardsTheirSide) {
  const ShadowCase cases[] = {
      {2, 30, 12, 31, {{5, 30}, {5, 31}, {11, 10}, {11, 11}}},
      {1, 8, 8, 27, {{5, 8}, {5, 9}, {11, 28}, {11, 29}}},
  };
  for (const ShadowCase& c : cases) {
    open(5, 10, 6, 20, 31, 1, c.shadow);
    for (int row = 6; row <= 10; ++row) {
      EXPECT_EQ(screen().at(row, c.sideCol), kShadowCell) << c.shadow << " row " << row;
      EXPECT_EQ(screen().at(row, c.sideCol + 1), kShadowCell) << c.shadow << " row " << row;
    }
    for (int col = c.stripFirst; col <= c.stripLast; ++col) {
      EXPECT_EQ(screen().at(11, col), kShadowCell) << c.shadow << " col " << col;
    }
    EXPECT_EQ(screen().at(11, c.stripFirst - 1), before.at(11, c.stripFirst - 1)) << c.shadow;
    EXPECT_EQ(screen().at(11, c.stripLast + 1), before.at(11, c.stripLast + 1)) << c.shadow;
    for (auto [row, col] : c.bare) {
      EXPECT_EQ(screen().at(row, col), before.at(row, col)) << c.shadow << " " << row << "," << col;
    }
    close();
    EXPECT_EQ(screen(), before) << c.shadow;
  }
}

TEST_F(WindowsTest, NestedWindowsRestoreOneStepAtATime) {
  std::vector<Screen> under;
  under.push_back(screen());
  open(3, 5, 10, 40, 48, 2, 2);
  under.push_back(screen());
  open(6, 20, 8, 30, 95, 1, 1);
  under.push_back(screen());
  open(9, 15, 12, 50, 47, 3, 0);
  ASSERT_EQ(stack.WindowCount, 3);
  for (int depth = 2; depth >= 0; --depth) {
    close();
    EXPECT_EQ(stack.WindowCount, depth);
    EXPECT_EQ(screen(), under[static_cast<std::size_t>(depth)])
        << "after closing window " << depth + 1;
  }
}

TEST_F(WindowsTest, SaveStartFollowsTheSavedRectangles) {
  open(2, 5, 4, 10, 7, 1, 0);   // saved 4 x 10
  open(3, 6, 5, 12, 7, 1, 2);   // saved 6 x 14
  open(4, 9, 3, 7, 7, 1, 1);    // saved 4 x 9
  open(20, 30, 3, 3, 7, 1, 0);  // saved 3 x 3
  ASSERT_EQ(stack.WindowCount, 4);
  EXPECT_EQ(stack.records[1].SaveStart, 0);
  EXPECT_EQ(stack.records[2].SaveStart, 81);   // 0 + 2*40 + 1
  EXPECT_EQ(stack.records[3].SaveStart, 250);  // 81 + 2*84 + 1
  EXPECT_EQ(stack.records[4].SaveStart, 323);  // 250 + 2*36 + 1
  const WindowRecord& third = stack.records[3];
  EXPECT_EQ(
      (std::vector{third.Row, third.Col, third.Height, third.Width, third.Attr, third.Shadow}),
      (std::vector{4, 9, 3, 7, 7, 1}));
  for (int i = 0; i < 4; ++i) close();
  EXPECT_EQ(screen(), before);
}

// The glyphs of one frame style, in code page 866.
struct FrameCase {
  int style;
  int topLeft, top, topRight, side, bottomLeft, bottom, bottomRight;
};

TEST_F(WindowsTest, DrawBoxFramesInEveryStyle) {
  const FrameCase cases[] = {
      {1, 218, 196, 191, 179, 192, 196, 217}, {2, 201, 205, 187, 186, 200, 205, 188},
      {3, 214, 196, 183, 186, 211, 196, 189}, {4, 213, 205, 184, 179, 212, 205, 190},
      {5, 17, 205, 187, 186, 200, 205, 188},
  };
  for (const FrameCase& c : cases) {
    fillPattern(screen());
    DRAWBOX(screen(), 4, 10, 4, 6, 0x5E, c.style);
    const Screen& s = screen();
    auto glyph = [](int ch) { return Cell{static_cast<std::uint8_t>(ch), 0x5E}; };
    EXPECT_EQ(s.at(4, 10), glyph(c.topLeft)) << c.style;
    EXPECT_EQ(s.at(4, 15), glyph(c.topRight)) << c.style;
    EXPECT_EQ(s.at(7, 10), glyph(c.bottomLeft)) << c.style;
    EXPECT_EQ(s.at(7, 15), glyph(c.bottomRight)) << c.style;
    for (int col = 11; col <= 14; ++col) {
      EXPECT_EQ(s.at(4, col), glyph(c.top)) << c.style << " col " << col;
      EXPECT_EQ(s.at(7, col), glyph(c.bottom)) << c.style << " col " << col;
      for (int row = 5; row <= 6; ++row) EXPECT_EQ(s.at(row, col), glyph(' ')) << c.style;
    }
    for (int row = 5; row <= 6; ++row) {
      EXPECT_EQ(s.at(row, 10), glyph(c.side)) << c.style;
      EXPECT_EQ(s.at(row, 15), glyph(c.side)) << c.style;
    }
    // Nothing outside the box.
    for (auto [row, col] : {std::pair{3, 10}, {4, 9}, {4, 16}, {8, 15}}) {
      EXPECT_EQ(s.at(row, col), before.at(row, col)) << c.style;
    }
  }
}

TEST_F(WindowsTest, DrawBoxOfTwoOrFewerRowsOrColumnsDrawsNothing) {
  for (int style : {0, 1, 2, 3, 4, 5, 6, -1}) {
    for (auto [height, width] : {std::pair{2, 10}, {10, 2}, {1, 1}, {2, 2}, {0, 5}, {-3, 5}}) {
      DRAWBOX(screen(), 5, 5, height, width, 0x70, style);
      ASSERT_EQ(screen(), before) << "style " << style << " " << height << "x" << width;
    }
  }
}

TEST_F(WindowsTest, DrawBoxWithAnyOtherStyleIsAPlainFilledBox) {
  for (int style : {0, 6, -2}) {
    fillPattern(screen());
    DRAWBOX(screen(), 10, 30, 3, 4, 0x2F, style);
    for (int row = 9; row <= 13; ++row) {
      for (int col = 29; col <= 34; ++col) {
        const bool inside = row >= 10 && row <= 12 && col >= 30 && col <= 33;
        EXPECT_EQ(screen().at(row, col), (inside ? Cell{' ', 0x2F} : before.at(row, col)))
            << "style " << style << " at " << row << "," << col;
      }
    }
  }
}

// Rows first..last and columns first..last hold a single-line box in attr,
// and every other cell is as it was.
void expectOnlyBox(const Screen& s, const Screen& under, int top, int bottom, int left, int right,
                   int attr) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const bool inBox = row >= top && row <= bottom && col >= left && col <= right;
      if (!inBox) {
        ASSERT_EQ(s.at(row, col), under.at(row, col)) << row << "," << col;
        continue;
      }
      const bool edgeRow = row == top || row == bottom;
      const bool edgeCol = col == left || col == right;
      int ch = ' ';
      if (edgeRow && edgeCol) {
        ch = row == top ? (col == left ? 218 : 191) : (col == left ? 192 : 217);
      } else if (edgeRow) {
        ch = 196;
      } else if (edgeCol) {
        ch = 179;
      }
      ASSERT_EQ(s.at(row, col),
                (Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)}))
          << row << "," << col;
    }
  }
}

TEST_F(WindowsTest, AboutWindowGrowsInEightPassesFromTheCentre) {
  open(5, 11, 17, 59, 47, 1, 2, 1);
  EXPECT_EQ(term.pauses, 8);
  ASSERT_EQ(term.frames.size(), 8u);
  expectOnlyBox(term.frames.front(), before, 12, 14, 36, 44, 47);
  expectOnlyBox(term.frames.back(), before, 5, 21, 11, 69, 47);
}

TEST_F(WindowsTest, FirstHelpWindowGrowsInNinePassesTheFirstDrawingNothing) {
  open(5, 4, 16, 70, 48, 2, 2, 1);
  EXPECT_EQ(term.pauses, 9);
  ASSERT_EQ(term.frames.size(), 9u);
  EXPECT_EQ(term.frames.front(), before);
  EXPECT_EQ(screen().at(5, 4), (Cell{201, 48}));
  EXPECT_EQ(screen().at(20, 73), (Cell{188, 48}));
  close();
  EXPECT_EQ(screen(), before);
}

struct GrowCase {
  int height, width, passes;
};

TEST_F(WindowsTest, GrowingEndsForNarrowFlatAndEmptyWindows) {
  const GrowCase cases[] = {
      {10, 3, 5},               // narrower than high: one column per side and pass
      {1, 10, 2},               // one row high: only the sides grow
      {3, 3, 1},   {0, 10, 0},  // nothing to grow towards: drawn at once, which draws nothing
      {-3, 10, 0}, {5, -4, 0},
  };
  for (const GrowCase& c : cases) {
    term.pauses = 0;
    open(8, 20, c.height, c.width, 0x1E, 4, 0, 1);
    EXPECT_EQ(term.pauses, c.passes) << c.height << "x" << c.width;
    ASSERT_EQ(stack.WindowCount, 1);
    close();
    EXPECT_EQ(screen(), before) << c.height << "x" << c.width;
  }
}

struct TitleCase {
  int position;
  int row, first;  // where the 10 characters land; row 0: nowhere
};

TEST_F(WindowsTest, TitlesAtTheirSixPositionsAndNowhereElse) {
  const TitleCase cases[] = {
      {1, 3, 13},  {2, 3, 35},  {3, 3, 58}, {4, 10, 13},
      {5, 10, 35}, {6, 10, 58}, {0, 0, 0},  {7, 0, 0},
  };
  for (const TitleCase& c : cases) {
    open(3, 11, 8, 59, 47, 2, 0);
    const Screen framed = screen();
    WINTITLE(con, stack, c.position, "0123456789");
    if (c.row == 0) {
      EXPECT_EQ(screen(), framed) << "position " << c.position;
    } else {
      EXPECT_EQ(rowText(screen(), c.row, c.first, c.first + 9), "0123456789") << c.position;
      EXPECT_TRUE(test::rowAttrIs(screen(), c.row, c.first, c.first + 9, 47)) << c.position;
      // One frame cell at least stays on either side.
      EXPECT_EQ(screen().at(c.row, c.first - 1), framed.at(c.row, c.first - 1)) << c.position;
      EXPECT_EQ(screen().at(c.row, c.first + 10), framed.at(c.row, c.first + 10)) << c.position;
    }
    close();
  }
  // Right title: column 68 keeps its frame line, column 69 its corner.
  open(3, 11, 8, 59, 47, 2, 0);
  WINTITLE(con, stack, 3, "0123456789");
  EXPECT_EQ(screen().at(3, 68), (Cell{205, 47}));
  EXPECT_EQ(screen().at(3, 69), (Cell{187, 47}));
}

TEST_F(WindowsTest, ClosingWithNoWindowOpenSaysSoAtTheCursor) {
  con.CONCOLOR(14, 4);
  con.CONMOVE(7, 3);
  close();
  EXPECT_EQ(stack.WindowCount, 0);
  EXPECT_EQ(rowText(screen(), 7, 3, 21), "NO WINDOW TO REMOVE");
  EXPECT_TRUE(test::rowAttrIs(screen(), 7, 3, 21, 78));
  EXPECT_EQ(screen().at(7, 22), before.at(7, 22));
  EXPECT_EQ(con.row(), 8);
  EXPECT_EQ(con.col(), 1);
}

TEST_F(WindowsTest, TitlesAndTextsWithNoWindowOpenWriteNothing) {
  WINTITLE(con, stack, 2, "title");
  WINPRINT(con, stack, 1, 1, "text");
  WINPRINTC(con, stack, 1, "text");
  EXPECT_EQ(screen(), before);
}

TEST_F(WindowsTest, AThirtiethWindowIsRefusedAndItsCloseKeepsTheStack) {
  for (int i = 1; i <= kMaxWindows; ++i) open(2 + i % 20, 2 + i, 3, 5, i, 1, 0);
  ASSERT_EQ(stack.WindowCount, 29);
  const Screen withTwentyNine = screen();
  open(1, 60, 5, 10, 0x4F, 2, 2);
  EXPECT_EQ(stack.WindowCount, 29);
  EXPECT_EQ(screen(), withTwentyNine);
  // Nothing goes into a window that was not opened, nor into the one beneath.
  WINTITLE(con, stack, 2, "title");
  WINPRINT(con, stack, 1, 1, "x");
  EXPECT_EQ(screen(), withTwentyNine);
  // Its close only forgets the refusal; the next closes window 29.
  close();
  EXPECT_EQ(stack.WindowCount, 29);
  EXPECT_EQ(screen(), withTwentyNine);
  while (stack.WindowCount > 0) close();
  EXPECT_EQ(screen(), before);
}

TEST_F(WindowsTest, AWindowWhoseBlockDoesNotFitThePoolIsRefused) {
  open(1, 1, 25, 80, 0x1F, 0, 0);  // 2000 cells from element 0
  open(1, 1, 25, 80, 0x2F, 0, 0);  // 2000 cells from element 4001
  ASSERT_EQ(stack.WindowCount, 2);
  EXPECT_EQ(stack.records[2].SaveStart, 4001);
  const Screen second = screen();
  open(1, 1, 25, 80, 0x4F, 0, 0);  // would start at 8002
  open(5, 5, 3, 3, 0x5F, 1, 0);    // small, but above a refused window
  EXPECT_EQ(stack.WindowCount, 2);
  EXPECT_EQ(screen(), second);
  close();
  close();
  EXPECT_EQ(stack.WindowCount, 2);
  EXPECT_EQ(screen(), second);
  close();
  EXPECT_EQ(screen().at(1, 1), (Cell{' ', 0x1F}));
  close();
  EXPECT_EQ(screen(), before);
}

}  // namespace
}  // namespace magcircuit
