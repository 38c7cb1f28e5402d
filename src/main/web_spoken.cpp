// SPDX-License-Identifier: MIT
#include "main/web_spoken.h"

#include <string>

#include "circuit/table_lines.h"
#include "screen/window_stack.h"
#include "terminal/web/screen_text.h"

namespace magcircuit {
namespace {

// The widths of a data row's value cells.
constexpr int kVoltageWidth = 7;
constexpr int kFluxWidth = 8;
constexpr int kErrorWidth = 5;

// A cell's number as it is read aloud: a decimal comma, and "0,6" for ".6".
std::string spokenNumber(const Screen& screen, int row, int col, int width) {
  std::string number;
  for (int c = col; c < col + width; ++c) {
    const char ch = static_cast<char>(screen.at(row, c).ch);
    if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '>') number += ch;
    if (ch == '.') number += ',';
  }
  const std::size_t digitsAt = number.starts_with('-') ? 1 : 0;
  if (number.size() > digitsAt && number[digitsAt] == ',') number.insert(digitsAt, "0");
  return number;
}

std::string branch(int i) {
  return "ветвь " + std::to_string(i);
}

// The table row (1 to 8) a screen row holds, or 0.
int tableRowAt(int screenRow) {
  for (int n = 1; n <= kTableRows; ++n) {
    if (tableScreenRow(n) == screenRow) return n;
  }
  return 0;
}

// The value the field at (FieldRow, FieldCol) takes: "ветвь 2, поток Ф,
// строка 3, при Um 11 А", with the voltage its flux is read at.
std::string fieldName(const Program& p) {
  const int row = p.state.FieldRow;
  const int col = p.state.FieldCol;
  for (int i = 1; i <= 3; ++i) {
    if (row == kInputEntryRow && col == 15 * i + 2) return branch(i) + ", МДС IW";
    if (row == kInputEntryRow && col == 15 * i + 10) return branch(i) + ", Rm0 / 100 000";
  }
  const int n = tableRowAt(row);
  if (n == 0) return {};
  const std::string rowName = ", строка " + std::to_string(n);
  for (int i = 1; i <= 3; ++i) {
    if (col == voltageCol(i)) return branch(i) + ", напряжение Um" + rowName;
    if (col == fluxCol(i)) {
      const std::string um = spokenNumber(p.con.screen(), row, voltageCol(i), kVoltageWidth);
      return branch(i) + ", поток Ф" + rowName + ", при Um " + um + " А";
    }
  }
  return {};
}

// The last completed row of the calculation on the screen, as the table
// shows it: "строка 2: Um1 110 А, Ф1 1,015; …; погрешности 26, 44, 9 %".
std::string lastRow(const Program& p) {
  const CalculationLog* calculation = p.log.current();
  if (calculation == nullptr || calculation->rows.empty()) return {};
  const int n = calculation->rows.back().number;
  const int row = tableScreenRow(n);
  const Screen& screen = p.con.screen();
  std::string text = "строка " + std::to_string(n) + ":";
  for (int i = 1; i <= 3; ++i) {
    const std::string index = std::to_string(i);
    text += (i > 1 ? "; Um" : " Um") + index + " " +
            spokenNumber(screen, row, voltageCol(i), kVoltageWidth) + " А, Ф" + index + " " +
            spokenNumber(screen, row, fluxCol(i), kFluxWidth);
  }
  if (n > 1) {
    text += "; погрешности ";
    for (int i = 1; i <= 3; ++i) {
      text += (i > 1 ? ", " : "") + spokenNumber(screen, row, errorCol(i), kErrorWidth);
    }
    text += " %";
  }
  return text;
}

// The choice menu is the top window while it runs.
bool menuOpen(const Program& p) {
  const WindowRecord* top = topWindow(p.windows);
  const MenuSettings& m = p.menu;
  return top != nullptr && m.MenuItemCount > 0 && top->Row == m.MenuRow && top->Col == m.MenuCol &&
         top->Height == m.MenuItemCount + 2 && top->Width == m.MenuWidth;
}

}  // namespace

WebTerminal::Spoken spokenState(const Program& p) {
  WebTerminal::Spoken spoken;
  spoken.field = fieldName(p);
  spoken.row = lastRow(p);
  if (menuOpen(p)) {
    spoken.menu.push_back(spokenLine(p.menu.MenuTitle));
    for (int i = 1; i <= p.menu.MenuItemCount; ++i) {
      spoken.menu.push_back(spokenLine(p.menu.MenuItems[static_cast<std::size_t>(i)]));
    }
    spoken.menuSelected = p.menu.MenuChoice;
  }
  return spoken;
}

}  // namespace magcircuit
