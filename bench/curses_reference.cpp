// SPDX-License-Identifier: MIT
#include "curses_reference.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>

#include <curses.h>

#include "curses_colours.h"
#include "screen/cp866.h"

namespace magcircuit::bench {
namespace {

constexpr std::uint8_t kBlinkBit = 0x80;

cchar_t cursesCell(Cell cell) {
  wchar_t text[2] = {static_cast<wchar_t>(cp866ToUnicode(cell.ch)), L'\0'};
  const attr_t attrs = (cell.attr & kBlinkBit) ? A_BLINK : A_NORMAL;
  cchar_t out{};
  setcchar(&out, text, attrs, cursesPairOf(cell.attr & 0x0F, (cell.attr >> 4) & 0x07), nullptr);
  return out;
}

}  // namespace

CursesReference::CursesReference(const char* termType, ColorNaming colors) {
  // curses writes UTF-8 only in a UTF-8 locale, and learns the size from
  // the environment since a pipe has none.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) throw std::runtime_error("no C.UTF-8 locale");
  ::setenv("LINES", std::to_string(kRows).c_str(), 1);
  ::setenv("COLUMNS", std::to_string(kCols).c_str(), 1);
  if (::pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  ::fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
  ::fcntl(pipe_[1], F_SETPIPE_SZ, 1 << 20);  // a whole frame fits without a reader
  out_ = ::fdopen(pipe_[1], "w");
  in_ = std::fopen("/dev/null", "r");
  screen_ = out_ && in_ ? newterm(termType, out_, in_) : nullptr;
  if (!screen_) throw std::runtime_error(std::string("curses cannot set up ") + termType);
  set_term(screen_);
  start_color();
  // curses at its leanest: pair 0 is the terminal's own colours, so the
  // reset that ends every refresh is short.
  use_default_colors();
  initCursesPairs(colors);
  // Like the program: the cursor hidden, never parked after a frame.
  curs_set(0);
  leaveok(stdscr, TRUE);
  std::fflush(out_);
  setupBytes_ = drain();
}

CursesReference::~CursesReference() {
  endwin();
  delscreen(screen_);
  std::fclose(out_);
  std::fclose(in_);
  ::close(pipe_[0]);
}

std::string CursesReference::draw(const Screen& screen) {
  std::array<cchar_t, kCols + 1> row{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      row[static_cast<std::size_t>(c)] =
          cursesCell(screen.cells[static_cast<std::size_t>(r * kCols + c)]);
    }
    // Writes the row without moving curses' cursor, so the last cell of the
    // screen is no special case.
    mvadd_wchnstr(r, 0, row.data(), kCols);
  }
  refresh();
  std::fflush(out_);
  return drain();
}

std::string CursesReference::drain() {
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) {
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace magcircuit::bench
