// SPDX-License-Identifier: MIT
#include "terminal/web/screen_text.h"

#include <gtest/gtest.h>

#include "screen/cp866.h"

namespace magcircuit {
namespace {

void put(Screen& screen, int row, int col, std::string_view utf8Text) {
  for (char ch : cp(utf8Text)) screen.at(row, col++).ch = static_cast<std::uint8_t>(ch);
}

TEST(ScreenText, RowsInUtf8WithoutTheBlankEdges) {
  Screen screen;
  put(screen, 2, 1, "magcircuit - анализ");
  put(screen, 4, 3, "╔═╗");
  EXPECT_EQ(screenText(screen), "magcircuit - анализ\n\n  ╔═╗\n");
  EXPECT_EQ(screenText(Screen{}), "");
}

}  // namespace
}  // namespace magcircuit
