// SPDX-License-Identifier: MIT
#include "texts/about.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/attr.h"
#include "screen/cp866.h"
#include "screen/window_text.h"
#include "texts/credits.h"
#include "texts/popup.h"

namespace magcircuit {
namespace {

constexpr PopupFrame kFrame{5, 11, 17, 59, MAKEATTR(15, 2), 1};  // single frame

// Centred lines by row offset from the top frame line; UTF-8. The version
// line is built from kVersion.
struct CentredLine {
  int rowOffset;
  std::string_view text;
};

constexpr std::array<CentredLine, 3> kPurpose = {{
    {2, "Анализ магнитных цепей"},
    {4, "Программа для выполнения расчетно-графической работы"},
    {5, "по дисциплине теоретические основы электротехники."},
}};
constexpr int kVersionRow = 6;

// Two groups of three, a blank row between them; each fits inside the frame.
constexpr std::array<CentredLine, 6> kCredits = {{
    {8, "Разработчики magcircuit"},
    {9, "Учебный тренажер расчета магнитной цепи"},
    {10, "методом последовательных приближений"},
    {12, "Для студентов электротехнических специальностей"},
    {13, "Помощь - F1, о программе - F5, выход - F10"},
    {14, "2026"},
}};

std::string versionLine() {
  return "Версия " + std::string(kVersion) + " ";
}

}  // namespace

void ABOUTSCREEN(Program& p) {
  showUntilKey(p, TrapKey::F5, kFrame, {}, [&p] {
    WINTITLE(p.con, p.windows, 6, cp(" < Esc > "));
    for (const CentredLine& line : kPurpose)
      WINPRINTC(p.con, p.windows, line.rowOffset, cp(line.text));
    WINPRINTC(p.con, p.windows, kVersionRow, cp(versionLine()));
    for (const CentredLine& line : kCredits)
      WINPRINTC(p.con, p.windows, line.rowOffset, cp(line.text));
  });
}

}  // namespace magcircuit
