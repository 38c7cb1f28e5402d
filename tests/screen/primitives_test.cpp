// SPDX-License-Identifier: MIT
#include "screen/primitives.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/cp866.h"
#include "support/screen_text.h"

namespace magcircuit {
namespace {

using test::rowText;

// No two cells are alike: the character repeats every 26 cells and the attribute every 256, so the
// pair recurs only after 3328, more than the screen holds. A misplaced write or copy therefore
// shows.
Screen patterned() {
  Screen s;
  for (int i = 0; i < kCellCount; ++i) {
    s.cells[static_cast<std::size_t>(i)] =
        Cell{static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(i % 256)};
  }
  return s;
}

TEST(Primitives, EmptyTextChangesNothing) {
  Screen s = patterned();
  const Screen before = s;
  QPRINT(s, 3, 5, "", 0x1F);
  QPRINTC(s, 3, 1, 80, "", 0x1F);
  EXPECT_EQ(s, before);
}

TEST(Primitives, PrintWrapsLinearlyPastColumn80) {
  Screen s;
  QPRINT(s, 3, 78, "abcde", 0x4E);
  EXPECT_EQ(rowText(s, 3, 78, 80), "abc");
  EXPECT_EQ(rowText(s, 4, 1, 2), "de");
  EXPECT_EQ(s.at(4, 3), Cell{});
  for (int col : {78, 79, 80}) EXPECT_EQ(s.at(3, col).attr, 0x4E);
  EXPECT_EQ(s.at(4, 2).attr, 0x4E);
}

TEST(Primitives, PrintUsesOnlyLowByteOfAttributeAndKeepsCodepageBytes) {
  Screen s;
  // Only 0x2F of 0x12F is kept. The characters are stored as their codepage bytes, even 17, which
  // lies in the range of control codes.
  QPRINT(s, 1, 1, cp("◄╔"), 0x12F);
  EXPECT_EQ(s.at(1, 1), (Cell{17, 0x2F}));
  EXPECT_EQ(s.at(1, 2), (Cell{201, 0x2F}));
}

struct CentreCase {
  int left, right;
  int length;
  int firstCol;
  friend void PrintTo(const CentreCase& c, std::ostream* os) {
    *os << c.length << " characters between columns " << c.left << " and " << c.right
        << " from column " << c.firstCol;
  }
};

std::string centreCaseName(const ::testing::TestParamInfo<CentreCase>& info) {
  const CentreCase& c = info.param;
  return "Length" + std::to_string(c.length) + "InColumns" + std::to_string(c.left) + "To" +
         std::to_string(c.right);
}

class PrintCentred : public ::testing::TestWithParam<CentreCase> {};

// The first column is (left + right) / 2 - length / 2, both divisions rounding down: columns 20 to
// 57 and length 9 give 38 - 4 = 34. Text may be longer than its space: 5 characters centred in
// column 40 alone start at 38.
TEST_P(PrintCentred, StartsAtCentreMinusHalfLength) {
  const CentreCase c = GetParam();
  Screen s;
  QPRINTC(s, 7, c.left, c.right, std::string(static_cast<std::size_t>(c.length), 'x'), 9);
  EXPECT_EQ(s.at(7, c.firstCol - 1).ch, ' ');
  EXPECT_EQ(s.at(7, c.firstCol).ch, 'x');
  EXPECT_EQ(s.at(7, c.firstCol + c.length - 1).ch, 'x');
  EXPECT_EQ(s.at(7, c.firstCol + c.length).ch, ' ');
}

INSTANTIATE_TEST_SUITE_P(Examples, PrintCentred,
                         ::testing::Values(CentreCase{20, 56, 16, 30}, CentreCase{11, 69, 22, 29},
                                           CentreCase{40, 40, 5, 38}, CentreCase{11, 69, 3, 39},
                                           CentreCase{20, 57, 9, 34}),
                         centreCaseName);

TEST(Primitives, FillAndAttrCoverExactlyTheRectangle) {
  Screen s = patterned();
  const Screen before = s;
  // The sizes are rows, then columns: 3 by 4 from row 5, column 10 ends at row 7, column 13. Only
  // the low byte 0xDB of the character is used.
  QFILL(s, 5, 10, 3, 4, 0x1DB, 0x70);
  QATTR(s, 10, 20, 2, 3, 0x1E);
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const bool inFill = row >= 5 && row <= 7 && col >= 10 && col <= 13;
      const bool inAttr = row >= 10 && row <= 11 && col >= 20 && col <= 22;
      Cell expected = before.at(row, col);
      if (inFill) expected = Cell{0xDB, 0x70};
      if (inAttr) expected.attr = 0x1E;
      ASSERT_EQ(s.at(row, col), expected) << row << "," << col;
    }
  }
}

TEST(Primitives, SaveThenRestoreFromAnElementGivesBackEveryCell) {
  Screen s = patterned();
  const Screen before = s;
  std::vector<SavedCell> pool(100, 0xBEEF);
  // The 33 cells go row by row into elements 7 to 39, so row 5 starts at 7 + 11. Elements 6 and 40
  // must still hold 0xBEEF afterwards.
  QSAVE(s, 4, 70, 3, 11, std::span(pool).subspan(7));
  EXPECT_EQ(pool[6], 0xBEEF);
  EXPECT_EQ(pool[7], packCell(before.at(4, 70)));
  EXPECT_EQ(pool[7 + 11], packCell(before.at(5, 70)));
  EXPECT_EQ(pool[7 + 33], 0xBEEF);
  // Blank the whole screen first, so that the cells compared below can only come from the pool.
  QFILL(s, 1, 1, 25, 80, ' ', 0);
  QREST(s, 4, 70, 3, 11, std::span<const SavedCell>(pool).subspan(7));
  for (int row = 4; row <= 6; ++row) {
    for (int col = 70; col <= 80; ++col) EXPECT_EQ(s.at(row, col), before.at(row, col));
  }
  EXPECT_EQ(s.at(4, 69), (Cell{' ', 0}));
}

TEST(Primitives, CellsOutsideTheScreenAreSkipped) {
  Screen s;
  QPRINT(s, 25, 79, "abcd", 7);
  // Rows 24 to 28 are asked for; 24 and 25 are filled and the rest skipped.
  QFILL(s, 24, 1, 5, 2, 'z', 7);
  EXPECT_EQ(rowText(s, 25, 79, 80), "ab");
  EXPECT_EQ(s.at(25, 1).ch, 'z');
}

}  // namespace
}  // namespace magcircuit
