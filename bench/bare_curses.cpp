// SPDX-License-Identifier: MIT
// A bare curses program, the yardstick for the program's start-up: it sets
// up the terminal, draws one full screen of coloured text read from a file
// (a code point and an attribute byte a cell, as the benchmark wrote them)
// and waits for a key. Nothing else, so its time to the first frame is what
// curses itself costs on this machine.
#include <clocale>
#include <cstdint>
#include <cstdio>

#include <curses.h>

#include "curses_colours.h"
#include "screen/cells.h"

using namespace magcircuit;
using namespace magcircuit::bench;

int main(int argc, char** argv) {
  struct Record {
    std::uint32_t codePoint;
    std::uint8_t attr;
  };
  Record cells[kCellCount];
  std::FILE* file = argc == 2 ? std::fopen(argv[1], "rb") : nullptr;
  if (!file || std::fread(cells, sizeof cells, 1, file) != 1) return 2;
  std::fclose(file);
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  use_default_colors();
  initCursesPairs(ColorNaming::Cube256);
  curs_set(0);
  leaveok(stdscr, TRUE);
  for (int i = 0; i < kCellCount; ++i) {
    const wchar_t text[2] = {static_cast<wchar_t>(cells[i].codePoint), L'\0'};
    const Cell cell{0, cells[i].attr};
    cchar_t out{};
    setcchar(&out, text, (cell.attr & 0x80) ? A_BLINK : A_NORMAL,
             cursesPairOf(cell.attr & 0x0F, (cell.attr >> 4) & 0x07), nullptr);
    mvadd_wch(i / kCols, i % kCols, &out);
  }
  refresh();
  getch();
  endwin();
  return 0;
}
