// SPDX-License-Identifier: MIT
#include "screen/window_text.h"

#include <gtest/gtest.h>

#include "screen/attr.h"
#include "screen/cp866.h"
#include "support/screen_text.h"
#include "support/scripted_terminal.h"

namespace magcircuit {
namespace {

using test::rowAttrIs;
using test::rowText;

class WindowTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con.CONCOLOR(15, 1);
    con.CONCLEAR();
  }
  Screen& screen() { return con.screen(); }

  test::ScriptedTerminal term;
  Console con{term};
  WindowStack stack;
};

TEST_F(WindowTextTest, PrintCountsOffsetsFromTheFrameCorner) {
  WINOPEN(con, stack, 5, 4, 16, 70, 48, 2, 2, 0);
  WINPRINT(con, stack, 2, 7, cp("Для магнитной"));
  EXPECT_EQ(rowText(screen(), 7, 11, 23), "Для магнитной");
  EXPECT_TRUE(rowAttrIs(screen(), 7, 11, 23, 48));
  EXPECT_EQ(screen().at(7, 10), (Cell{' ', 48}));
  EXPECT_EQ(screen().at(7, 24), (Cell{' ', 48}));
}

TEST_F(WindowTextTest, PrintAtRowOffsetZeroOverwritesTheTopFrameLine) {
  WINOPEN(con, stack, 5, 4, 16, 70, 48, 2, 2, 0);
  WINPRINT(con, stack, 0, 0, "ab");
  EXPECT_EQ(screen().at(5, 4), (Cell{'a', 48}));
  EXPECT_EQ(screen().at(5, 5), (Cell{'b', 48}));
  EXPECT_EQ(screen().at(5, 6), (Cell{205, 48}));
}

TEST_F(WindowTextTest, CentredTextInTheAboutWindow) {
  WINOPEN(con, stack, 5, 11, 17, 59, 47, 1, 2, 0);
  WINPRINTC(con, stack, 2, cp("Анализ магнитных цепей"));
  EXPECT_EQ(rowText(screen(), 7, 29, 50), "Анализ магнитных цепей");
  EXPECT_TRUE(rowAttrIs(screen(), 7, 29, 50, 47));
  EXPECT_EQ(screen().at(7, 28), (Cell{' ', 47}));
  EXPECT_EQ(screen().at(7, 51), (Cell{' ', 47}));
  // Odd length: the middle character on the centre column 40.
  WINPRINTC(con, stack, 3, "abcde");
  EXPECT_EQ(rowText(screen(), 8, 38, 42), "abcde");
  EXPECT_EQ(screen().at(8, 40).ch, 'c');
}

TEST_F(WindowTextTest, CentredEmptyTextWritesNothing) {
  WINOPEN(con, stack, 5, 11, 17, 59, 47, 1, 2, 0);
  const Screen framed = screen();
  WINPRINTC(con, stack, 0, "");
  WINPRINT(con, stack, 0, 5, "");
  EXPECT_EQ(screen(), framed);
}

TEST_F(WindowTextTest, TextsFollowTheTopWindowAndItsAttribute) {
  WINOPEN(con, stack, 2, 2, 10, 30, 0x1E, 1, 0, 0);
  WINOPEN(con, stack, 12, 40, 6, 20, 0x4F, 1, 0, 0);
  WINPRINT(con, stack, 1, 1, "top");
  EXPECT_EQ(rowText(screen(), 13, 41, 43), "top");
  EXPECT_TRUE(rowAttrIs(screen(), 13, 41, 43, 0x4F));
  WINCLOSE(con, stack);
  WINPRINT(con, stack, 1, 1, "low");
  EXPECT_EQ(rowText(screen(), 3, 3, 5), "low");
  EXPECT_TRUE(rowAttrIs(screen(), 3, 3, 5, 0x1E));
  EXPECT_EQ(rowText(screen(), 13, 41, 43), "   ");
}

TEST_F(WindowTextTest, WindowTextLeavesTheConsoleAlone) {
  con.CONMOVE(20, 7);
  con.CONCOLOR(14, 4);
  WINOPEN(con, stack, 5, 11, 17, 59, 47, 1, 2, 0);
  WINPRINT(con, stack, 2, 2, "x");
  WINPRINTC(con, stack, 3, "y");
  EXPECT_EQ(con.row(), 20);
  EXPECT_EQ(con.col(), 7);
  EXPECT_EQ(con.attribute(), 78);
}

struct AttrCase {
  int fg, bg, value;
};

TEST(MakeAttr, ColourNumbersBecomeAttributeValues) {
  for (AttrCase c : {AttrCase{15, 0, 15},
                     {16, 0, 128},
                     {20, 1, 148},
                     {0, 8, 128},
                     {15, 5, 95},
                     {0, 7, 112},
                     {15, 2, 47},
                     {0, 3, 48},
                     {31, 7, 255}}) {
    EXPECT_EQ(MAKEATTR(c.fg, c.bg), c.value) << c.fg << " on " << c.bg;
  }
}

}  // namespace
}  // namespace magcircuit
