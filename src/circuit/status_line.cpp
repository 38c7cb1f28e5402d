// SPDX-License-Identifier: MIT
#include "circuit/status_line.h"

#include <string_view>

#include "screen/cp866.h"

namespace magcircuit {
namespace {

constexpr int kStatusRow = 25;
constexpr int kTableRowOne = 9;

// Input of MMF and magnetic R0
inline constexpr std::string_view kInputTitle =
    "                 В В О Д   М Д С   И   R 0   М А Г Н И Т Н Ы Х                 ";

// Setting the initial approximations
inline constexpr std::string_view kApproxTitle =
    "               З А Д А Н И Е   Н А Ч А Л Ь Н Ы Е   П Р И Б Л И Ж Е Н И Я       ";

// Successive approximations
inline constexpr std::string_view kIterationTitle =
    "               П О С Л Е Д О В А Т Е Л Ь Н Ы Е   П Р И Б Л И Ж Е Н И Я         ";

// An error in the value of Ф: Ф must not be 0
inline constexpr std::string_view kZeroFluxAlert =
    "              О Ш И Б К А   В   З Н А Ч Е Н И И   Ф    ( Ф НЕ = 0 )            ";

// An error in the signs of Ф or Um(i), row 1
inline constexpr std::string_view kSignsAlert =
    "                 О Ш И Б К А   В   З Н А К А Х   Ф   И Л И   Um(i)             ";

// An error in the sign of Ф, rows 2 to 8
inline constexpr std::string_view kFluxSignAlert =
    "                         О Ш И Б К А   В   З Н А К Е   Ф                       ";

// The process diverges: check the data
inline constexpr std::string_view kDivergenceAlert =
    "  П Р О Ц Е С С   Р А С Х О Д И Т С Я  !   П Р О В Е Р Ь Т Е   Д А Н Н Ы Е     ";

// Too many iterations: check the data
inline constexpr std::string_view kTooManyIterationsAlert =
    "  С Л И Ш К О М  М Н О Г О  И Т Е Р А Ц И Й   П Р О В Е Р Ь Т Е  Д А Н Н Ы Е   ";

// The calculation is finished
inline constexpr std::string_view kCalculationEndedAlert =
    "                   Р А С Ч Е Т   О К О Н Ч Е Н   ! ! !                         ";

void writeStatus(Console& con, int foreground, int background, std::string_view text) {
  con.CONMOVE(kStatusRow, 1);
  con.CONCOLOR(foreground, background);
  con.CONWRITE(cp(text));
}

void showTitle(Program& p, std::string_view text) {
  writeStatus(p.con, 0, 6, text);
  p.con.CONCOLOR(15, 1);
}

void showAlert(Program& p, std::string_view text) {
  writeStatus(p.con, 14, 4, text);
  p.con.CONCOLOR(15, 1);
}

void returnToField(Program& p) {
  p.con.CONMOVE(p.state.FieldRow, p.state.FieldCol);
}

}  // namespace

void ShowInputTitle(Program& p) {
  showTitle(p, kInputTitle);
  returnToField(p);
}

void ShowApproxTitle(Program& p) {
  showTitle(p, kApproxTitle);
}

void ShowIterationTitle(Program& p) {
  showTitle(p, kIterationTitle);
  returnToField(p);
}

void ShowZeroFluxError(Program& p) {
  showAlert(p, kZeroFluxAlert);
}

void ShowSignError(Program& p) {
  const int row = p.state.FieldRow;
  showAlert(p, row == kTableRowOne ? kSignsAlert : row > kTableRowOne ? kFluxSignAlert : "");
}

void ShowDivergence(Program& p) {
  p.con.CONBEEP();
  writeStatus(p.con, 14, 4, kDivergenceAlert);
}

void ShowTooManyIterations(Program& p) {
  writeStatus(p.con, 14, 4, kTooManyIterationsAlert);
}

void showCalculationEnded(Program& p) {
  writeStatus(p.con, 24, 10, kCalculationEndedAlert);
}

}  // namespace magcircuit
