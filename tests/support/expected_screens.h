// SPDX-License-Identifier: MIT
#pragma once
// The help and about windows cell for cell, drawn here on their own from
// their absolute rows and columns, for comparing with what the program draws
// over a given screen.
#include <string>
#include <string_view>
#include <vector>

#include "screen/cells.h"
#include "screen/cp866.h"

namespace magcircuit::test {

// A UTF-8 text whose first character is at (row, col).
struct PlacedText {
  int row, col;
  std::string_view text;
};

struct ExpectedWindow {
  int row, col, height, width, attr;
  bool doubleFrame;
  std::vector<PlacedText> texts;
};

inline void putCell(Screen& s, int row, int col, int ch, int attr) {
  s.at(row, col) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(attr)};
}

// Rows from firstRow down filled with varied characters and colours, so that
// a cell not put back after a window shows.
inline void fillWithText(Screen& s, int firstRow) {
  for (int row = firstRow; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      s.at(row, col) = Cell{static_cast<std::uint8_t>('0' + (row * 7 + col) % 43),
                            static_cast<std::uint8_t>((row * 13 + col * 7) % 256)};
    }
  }
}

// `under` with the window, its texts and its shadow to the right and below.
inline Screen withWindow(const Screen& under, const ExpectedWindow& w) {
  Screen s = under;
  const int bottom = w.row + w.height - 1;
  const int right = w.col + w.width - 1;
  const int across = w.doubleFrame ? 205 : 196;
  const int down = w.doubleFrame ? 186 : 179;
  for (int row = w.row; row <= bottom; ++row) {
    for (int col = w.col; col <= right; ++col) {
      const bool edgeRow = row == w.row || row == bottom;
      const bool edgeCol = col == w.col || col == right;
      int ch = edgeRow ? across : edgeCol ? down : ' ';
      if (edgeRow && edgeCol) {
        const bool top = row == w.row;
        const bool left = col == w.col;
        if (w.doubleFrame) {
          ch = top ? (left ? 201 : 187) : (left ? 200 : 188);
        } else {
          ch = top ? (left ? 218 : 191) : (left ? 192 : 217);
        }
      }
      putCell(s, row, col, ch, w.attr);
    }
  }
  for (int row = w.row + 1; row <= bottom; ++row) {
    putCell(s, row, right + 1, ' ', 0);
    putCell(s, row, right + 2, ' ', 0);
  }
  for (int col = w.col + 2; col <= right + 2; ++col) putCell(s, bottom + 1, col, ' ', 0);
  for (const PlacedText& t : w.texts) {
    int col = t.col;
    for (char ch : cp(t.text)) putCell(s, t.row, col++, static_cast<unsigned char>(ch), w.attr);
  }
  return s;
}

inline ExpectedWindow inputHelp() {
  return {5,
          4,
          16,
          70,
          48,
          true,
          {
              {5, 25, "╡  Ввод МДС и Rмагнитных  ╞"},
              {20, 6, "═╡  F5 - о программе ╞"},
              {20, 65, " <Esc> "},
              {7, 11, "Для магнитной цепи, содержащей три ветви, согласно схеме"},
              {8, 11, "замещения, вводим значения МДС (IW) и постоянных магнит-"},
              {9, 11, "ных сопротивлений (воздушного зазора) - R0магнитные."},
              {10, 11, "Зачения  R0магнитных вводят деленными на 100 000."},
              {14, 7, "Данные вводятся в ячейку, помеченную знаком ▄, обычным способом"},
              {15, 7, "(клавиши 1234567890 - .    и [ <- ] - стирание последней цифры)"},
              {16, 7, "не более 5 символов.  Ввод завершается клавишей <Enter>"},
          }};
}

inline ExpectedWindow approximationHelp() {
  return {5,
          4,
          15,
          70,
          48,
          true,
          {
              {5, 21, "╡  Задание начальных приближений  ╞"},
              {19, 6, "═╡  F5 - о программе ╞"},
              {19, 54, " <Esc> для выхода "},
              {7, 9, "Задайтесь начальными значениями магнитных напряжений в ветвях"},
              {8, 9, "и, пользуясь ВЕБЕР-АМПЕРНЫМИ характеристиками ветвей,"},
              {9, 9, "введите начальные значения магнитных потоков в ветвях,"},
              {10, 9, "умноженные на 1000."},
              {14, 8, "Данные вводятся в клетку помеченную знаком ▄ обычным способом"},
              {15, 8, "(клавиши 1234567890 - .   и [ <- ] - стирание последней цифры)"},
              {16, 8, "не более 5 символов.  Ввод завершается клавишей <Enter>"},
          }};
}

inline ExpectedWindow iterationHelp() {
  return {5,
          4,
          17,
          70,
          48,
          true,
          {
              {5, 28, "╡  Метод итераций  ╞"},
              {21, 6, "═╡  F5 - о программе ╞"},
              {21, 54, " <Esc> для выхода "},
              {7, 9, "По вычисленным значениям магнитных напряжений в ветвях,"},
              {8, 9, "пользуясь ВЕБЕР-АМПЕРНЫМИ характеристиками ветвей,"},
              {9, 9, "вводите значения магнитных потоков в ветвях, умноженные на 1000."},
              {11, 8, "Для ОКОНЧАНИЯ вычислений (все погрешности <5%) нажмите ПРОБЕЛ"},
              {15, 7, "Данные вводятся в клетку помеченную знаком ▄ обычным способом"},
              {16, 7, "(клавиши 1234567890 - .    и [ <─ ] - стирание последней цифры)"},
              {17, 7, "не более 5 символов.  Ввод завершается клавишей <Enter>"},
          }};
}

// The about window without its six credit lines (rows 13 to 15 and 17 to 19),
// whose wording is free; see creditRowFault.
inline ExpectedWindow aboutWindow() {
  return {5,
          11,
          17,
          59,
          47,
          false,
          {
              {21, 59, " < Esc > "},
              {7, 29, "Анализ магнитных цепей"},
              {9, 14, "Программа для выполнения расчетно-графической работы"},
              {10, 15, "по дисциплине теоретические основы электротехники."},
              {11, 35, "Версия 1.4 "},
          }};
}

// The finish menu, without its bar.
inline ExpectedWindow finishMenu() {
  return {10,
          20,
          4,
          37,
          95,
          true,
          {
              {10, 30, "  Что делать ?  "},
              {11, 34, "Закончить"},
              {12, 31, "Повторить ввод"},
          }};
}

// The menu's bar, black on light grey, over the inside of one of its rows.
inline Screen withMenuBar(Screen s, int row) {
  for (int col = 21; col <= 55; ++col) s.at(row, col).attr = 112;
  return s;
}

inline constexpr int kCreditRows[] = {13, 14, 15, 17, 18, 19};

// Empty when the row holds, between the about window's single frame lines, a
// text centred on column 40 in white on green; else what is wrong.
inline std::string creditRowFault(const Screen& s, int row) {
  if (s.at(row, 11) != Cell{179, 47} || s.at(row, 69) != Cell{179, 47}) return "frame";
  int first = 0;
  int last = 0;
  for (int col = 12; col <= 68; ++col) {
    if (s.at(row, col).attr != 47) return "colour at " + std::to_string(col);
    if (s.at(row, col).ch == ' ') continue;
    if (!first) first = col;
    last = col;
  }
  if (!first) return "blank";
  const int length = last - first + 1;
  if (first != 40 - length / 2)
    return "not centred: " + std::to_string(first) + ".." + std::to_string(last);
  return {};
}

}  // namespace magcircuit::test
