// SPDX-License-Identifier: MIT
#include "terminal/windows/console_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace magcircuit::wincon {
namespace {

struct FitCase {
  const char* text;
  int columns;
  const char* fitted;
};

TEST(ConsoleLines, LongLinesBreakAtTheirLastBlankThatFitsOrElseAtTheColumn) {
  const FitCase cases[] = {
      {"", 10, ""},
      {"fits", 10, "fits"},
      {"exactly 10", 10, "exactly 10"},
      {"one two three", 10, "one two\nthree"},
      {"one two three\n", 10, "one two\nthree\n"},
      // The blank just past the last column is the break, and is dropped.
      {"0123456789 next", 10, "0123456789\nnext"},
      // No blank: the break falls at the column.
      {"C:\\a\\long\\path.txt", 8, "C:\\a\\lon\ng\\path.t\nxt"},
      // Characters, not bytes, are counted.
      {"Отчет: сохранён", 8, "Отчет:\nсохранён"},
      {"ЖЖЖЖЖЖЖЖЖ", 4, "ЖЖЖЖ\nЖЖЖЖ\nЖ"},
      // Each line on its own; lines that fit stay as they are.
      {"short\na longer line\nend", 8, "short\na longer\nline\nend"},
      {"a  b", 2, "a \nb"},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(fittedToColumns(c.text, c.columns), c.fitted) << c.text << " in " << c.columns;
  }
}

TEST(ConsoleLines, TheSameFileMessageFitsEightyColumnsAndKeepsEveryWord) {
  const std::string message =
      "magcircuit: cannot create the report file 'Z:\\tmp\\magcircuit-e2e-Ab12Cd\\r.txt': it is "
      "the same file as 'Z:\\tmp\\magcircuit-e2e-Ab12Cd\\R.txt'\n";
  const std::string fitted = fittedToColumns(message, 80);
  std::string rejoined;
  std::size_t start = 0;
  while (start < fitted.size()) {
    const std::size_t end = fitted.find('\n', start);
    const std::string line = fitted.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    rejoined += (rejoined.empty() ? "" : " ") + line;
    start = end + 1;
  }
  EXPECT_EQ(rejoined + "\n", message);
}

}  // namespace
}  // namespace magcircuit::wincon
