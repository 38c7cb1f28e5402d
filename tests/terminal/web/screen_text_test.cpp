// SPDX-License-Identifier: MIT
#include "terminal/web/screen_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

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

TEST(ScreenText, StatusLineAsItIsReadAloud) {
  Screen screen;
  put(screen, 25, 18, "В В О Д   М Д С   И   R 0");
  put(screen, 24, 1, "not the status line");
  EXPECT_EQ(statusLineText(screen), "ВВОД МДС И R0");
  EXPECT_EQ(statusLineText(Screen{}), "");
}

// What a screen reader reads: words, not a letter at a time, and no marker.
TEST(ScreenText, SpokenLinesJoinLetterSpacedWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"  З А Д А Н И Е   Н А Ч А Л Ь Н Ы Е  ", "ЗАДАНИЕ НАЧАЛЬНЫЕ"},
      {"О Ш И Б К А   В   З Н А Ч Е Н И И   Ф    ( Ф НЕ = 0 )", "ОШИБКА В ЗНАЧЕНИИ Ф ( Ф НЕ = 0 )"},
      {"З Н А К А Х   Ф   И Л И   Um(i)", "ЗНАКАХ Ф ИЛИ Um(i)"},
      {"С Л И Ш К О М  М Н О Г О  И Т Е Р А Ц И Й", "СЛИШКОМ МНОГО ИТЕРАЦИЙ"},
      {"Р А С Ч Е Т   О К О Н Ч Е Н   ! ! !", "РАСЧЕТ ОКОНЧЕН !!!"},
      {"Ввод завершается клавишей <Enter> и в таблицу",
       "Ввод завершается клавишей <Enter> и в таблицу"},
      {"  800   3  ▄", "800 3"},
      {"▄", ""},
  };
  for (const auto& [shown, spoken] : cases) EXPECT_EQ(spokenLine(cp(shown)), spoken) << shown;
}

TEST(ScreenText, EntryFieldIsTheNumberLeftOfTheMarker) {
  struct Case {
    const char* name;
    const char* row;  // row 15 from column 1
    std::optional<EntryField> expected;
  };
  const Case cases[] = {
      {"empty field after a frame", "║ ▄     │", EntryField{15, 3, 3, ""}},
      {"typed number", "║ -1.2▄  │", EntryField{15, 3, 7, "-1.2"}},
      {"five characters at most", "║123456▄│", EntryField{15, 3, 8, "23456"}},
      {"number at the row's start", "12▄", EntryField{15, 1, 3, "12"}},
      {"no marker", "║ 800   │", std::nullopt},
  };
  for (const Case& c : cases) {
    Screen screen;
    put(screen, 15, 1, c.row);
    const std::optional<EntryField> field = entryField(screen);
    ASSERT_EQ(field.has_value(), c.expected.has_value()) << c.name;
    if (!field) continue;
    EXPECT_EQ(field->row, c.expected->row) << c.name;
    EXPECT_EQ(field->firstCol, c.expected->firstCol) << c.name;
    EXPECT_EQ(field->markerCol, c.expected->markerCol) << c.name;
    EXPECT_EQ(field->text, c.expected->text) << c.name;
  }
}

TEST(ScreenText, BoxTextLeavesOutFramesAndEmptyRows) {
  Screen screen;
  put(screen, 5, 10, "╔═ Помощь ═╗");
  put(screen, 6, 10, "║ F1 - это ║x");
  put(screen, 7, 10, "║          ║");
  put(screen, 8, 10, "║ ▄ знак   ║");
  put(screen, 9, 10, "╚══════════╝");
  put(screen, 10, 10, "beneath");
  EXPECT_EQ(boxText(screen, {5, 10, 5, 12}), "Помощь\nF1 - это\nзнак\n");
  // A box reaching past the screen's edge is cut at it.
  EXPECT_EQ(boxText(screen, {24, 70, 5, 20}), "");
}

}  // namespace
}  // namespace magcircuit
