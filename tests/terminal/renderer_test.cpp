// SPDX-License-Identifier: MIT
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "screen/cp866.h"
#include "texts/too_small.h"

namespace magcircuit {
namespace {

// ---------------------------------------------------------------------------
// A small terminal that understands just the sequences a renderer may send
// and fails the test on anything else, so frames can be checked as a person
// would see them.

struct Colour {
  char kind = 'd';  // d: the terminal's default, a: ANSI 0..15, x: 256-colour index, r: RGB
  int value = 0;
};

struct TermCell {
  std::string glyph = " ";
  Colour fg, bg;
  bool bold = false;
};

class MiniTerminal {
 public:
  MiniTerminal(int cols, int rows)
      : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

  void feed(std::string_view bytes) {
    written.clear();
    for (std::size_t i = 0; i < bytes.size();) i = step(bytes, i);
  }
  const TermCell& at(int row, int col) const {
    return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }
  std::string rowText(int row) const {
    std::string text;
    for (int col = 1; col <= cols_; ++col) text += at(row, col).glyph;
    return text;
  }
  std::string allText() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) text += rowText(row) + "\n";
    return text;
  }

  std::set<std::pair<int, int>> written;  // cells the last feed wrote a glyph into
  std::string lastGlyph_;
  // As tmux 3.3a: a repeat after any other character than ASCII does nothing.
  bool repeatsAsciiOnly = false;

 private:
  TermCell& cell(int row, int col) {
    return cells_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
  }

  std::size_t step(std::string_view b, std::size_t i) {
    const auto c = static_cast<unsigned char>(b[i]);
    if (c == 0x1b) return escape(b, i);
    if (c == '\r') {
      col_ = 1, wrapPending_ = false;
      return i + 1;
    }
    if (c == '\n') {
      if (row_ < rows_) ++row_;
      wrapPending_ = false;
      return i + 1;
    }
    if (c == '\b') {
      if (col_ > 1) --col_;
      wrapPending_ = false;
      return i + 1;
    }
    if (c < 0x20 || c == 0x7f) {
      ADD_FAILURE() << "control byte " << int(c) << " at " << i;
      return i + 1;
    }
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    print(std::string(b.substr(i, length)));
    return i + length;
  }

  void print(const std::string& glyph) {
    if (wrapPending_) {
      col_ = 1, wrapPending_ = false;
      if (row_ < rows_) ++row_;
    }
    cell(row_, col_) = TermCell{glyph, pen_.fg, pen_.bg, pen_.bold};
    written.insert({row_, col_});
    lastGlyph_ = glyph;
    if (col_ == cols_) {
      wrapPending_ = true;
    } else {
      ++col_;
    }
  }

  std::size_t escape(std::string_view b, std::size_t i) {
    if (i + 1 >= b.size() || b[i + 1] != '[') {
      ADD_FAILURE() << "escape without CSI at " << i;
      return i + 1;
    }
    std::size_t j = i + 2;
    std::vector<int> params;
    std::string number;
    for (; j < b.size() && (std::isdigit(static_cast<unsigned char>(b[j])) || b[j] == ';'); ++j) {
      if (b[j] == ';') {
        params.push_back(number.empty() ? 0 : std::stoi(number));
        number.clear();
      } else {
        number += b[j];
      }
    }
    if (!number.empty() || !params.empty())
      params.push_back(number.empty() ? 0 : std::stoi(number));
    if (j >= b.size()) {
      ADD_FAILURE() << "sequence cut at the end of the frame";
      return j;
    }
    control(b[j], params);
    return j + 1;
  }

  void control(char final, const std::vector<int>& p) {
    const auto param = [&p](std::size_t k, int fallback) {
      return k < p.size() && p[k] != 0 ? p[k] : fallback;
    };
    wrapPending_ = false;
    switch (final) {
      case 'H':
        row_ = param(0, 1), col_ = param(1, 1);
        break;
      case 'G':
        col_ = param(0, 1);
        break;
      case 'J':
        EXPECT_EQ(param(0, 0), 2);
        // As the erase of cells below: a blank's foreground never shows.
        for (TermCell& c : cells_) c = TermCell{" ", pen_.fg, pen_.bg, pen_.bold};
        break;
      case 'm':
        sgr(p.empty() ? std::vector<int>{0} : p);
        break;
      case 'X':  // erase cells from the cursor on, in the pen's colours
        for (int c = col_; c < col_ + param(0, 1) && c <= cols_; ++c) {
          cell(row_, c) = TermCell{" ", pen_.fg, pen_.bg, pen_.bold};
        }
        break;
      case 'b':  // the last character again
        EXPECT_FALSE(lastGlyph_.empty()) << "a repeat with nothing before it";
        if (repeatsAsciiOnly && (lastGlyph_.size() != 1 || lastGlyph_[0] & 0x80)) return;
        for (int n = param(0, 1); n > 0; --n) print(lastGlyph_);
        return;
      default:
        ADD_FAILURE() << "unexpected sequence ending in " << final;
    }
    EXPECT_TRUE(row_ >= 1 && row_ <= rows_ && col_ >= 1 && col_ <= cols_)
        << "cursor moved off the terminal to " << row_ << ";" << col_;
  }

  void sgr(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v == 0) {
        pen_ = TermCell{};
      } else if (v == 1) {
        pen_.bold = true;
      } else if (v >= 30 && v <= 37) {
        pen_.fg = {'a', v - 30};
      } else if (v >= 90 && v <= 97) {
        pen_.fg = {'a', v - 90 + 8};
      } else if (v >= 40 && v <= 47) {
        pen_.bg = {'a', v - 40};
      } else if ((v == 38 || v == 48) && k + 1 < p.size()) {
        Colour& target = v == 38 ? pen_.fg : pen_.bg;
        if (p[k + 1] == 5 && k + 2 < p.size()) {
          target = {'x', p[k + 2]};
          k += 2;
        } else if (p[k + 1] == 2 && k + 4 < p.size()) {
          target = {'r', (p[k + 2] << 16) | (p[k + 3] << 8) | p[k + 4]};
          k += 4;
        } else {
          ADD_FAILURE() << "bad extended colour";
        }
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;
      }
    }
  }

  int cols_, rows_;
  std::vector<TermCell> cells_;
  TermCell pen_;
  int row_ = 1, col_ = 1;
  bool wrapPending_ = false;
};

// The colour number 0..15 a cell shows, whichever way it was written; -1
// when it is no palette colour.
constexpr std::array<int, 16> kVgaRgb = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The nearest xterm cube or grey entries, worked out by hand.
constexpr std::array<int, 16> kXtermIndex = {16,  19, 34, 37, 124, 127, 130, 248,
                                             240, 63, 83, 87, 203, 207, 227, 231};
// ANSI numbers red-green-blue, the PC's blue-green-red.
constexpr std::array<int, 8> kDosOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

int shownColour(const Colour& c, bool bold) {
  const auto find = [](const std::array<int, 16>& table, int v) {
    for (int i = 0; i < 16; ++i) {
      if (table[static_cast<std::size_t>(i)] == v) return i;
    }
    return -1;
  };
  switch (c.kind) {
    case 'a':
      return kDosOfAnsi[static_cast<std::size_t>(c.value & 7)] + ((c.value & 8) || bold ? 8 : 0);
    case 'x':
      return find(kXtermIndex, c.value);
    case 'r':
      return find(kVgaRgb, c.value);
    default:
      return -1;
  }
}

// Checks that the terminal shows the model's cells, starting at (row0, col0).
void expectShows(const MiniTerminal& term, const Screen& screen, bool blinkVisible = true,
                 int row0 = 1, int col0 = 1) {
  int faults = 0;
  for (int row = 1; row <= kRows && faults < 5; ++row) {
    for (int col = 1; col <= kCols && faults < 5; ++col) {
      const Cell want = screen.at(row, col);
      const TermCell& got = term.at(row + row0 - 1, col + col0 - 1);
      const int bg = (want.attr >> 4) & 7;
      // A blank shows its own colours in both blink phases.
      const bool blank = want.ch == ' ' || want.ch == 0x00 || want.ch == 0xFF;
      const int fg = (want.attr & 0x80) && !blinkVisible && !blank ? bg : want.attr & 15;
      const bool same = got.glyph == utf8(std::string(1, static_cast<char>(want.ch))) &&
                        shownColour(got.fg, got.bold) == fg && shownColour(got.bg, false) == bg;
      if (!same) {
        ++faults;
        ADD_FAILURE() << "cell " << row << "," << col << " shows '" << got.glyph << "' fg "
                      << shownColour(got.fg, got.bold) << " bg " << shownColour(got.bg, false)
                      << ", wanted code " << int(want.ch) << " fg " << fg << " bg " << bg;
      }
    }
  }
}

Screen filled(std::uint8_t attr, std::uint8_t ch = ' ') {
  Screen s;
  for (Cell& c : s.cells) c = Cell{ch, attr};
  return s;
}

Renderer makeRenderer(ColorMode mode, TermSize size = {}) {
  return Renderer(mode, OutputCharset(), size, tooSmallMessage);
}

constexpr std::array kAllModes = {ColorMode::TrueColor, ColorMode::Xterm256, ColorMode::Ansi16,
                                  ColorMode::Ansi16Bold};

// ---------------------------------------------------------------------------

TEST(Renderer, OneChangedCellSendsOneMoveOneColourChangeAndTheGlyph) {
  struct Case {
    ColorMode mode;
    std::string colours;
  };
  const Case cases[] = {
      {ColorMode::TrueColor, "\x1b[38;5;231;48;2;0;0;170m"},  // white by its exact index
      {ColorMode::Xterm256, "\x1b[38;5;231;48;5;19m"},
      {ColorMode::Ansi16, "\x1b[97;44m"},
      {ColorMode::Ansi16Bold, "\x1b[1;37;44m"},
  };
  for (const Case& c : cases) {
    Renderer r = makeRenderer(c.mode);
    Screen screen = filled(0x07);
    (void)r.render(screen);
    screen.at(10, 20) = Cell{'A', 0x1F};
    EXPECT_EQ(r.render(screen), "\x1b[10;20H" + c.colours + "A") << int(c.mode);
  }
}

TEST(Renderer, ATypedDigitAndTheMovedMarkerCostOneMoveAndTwoGlyphs) {
  Renderer r = makeRenderer(ColorMode::Xterm256);
  Screen screen = filled(0x1F);
  screen.at(9, 10) = Cell{220, 0x1F};  // the entry marker
  (void)r.render(screen);
  screen.at(9, 10) = Cell{'5', 0x1F};
  screen.at(9, 11) = Cell{220, 0x1F};
  EXPECT_EQ(r.render(screen), "\x1b[9;10H5\xE2\x96\x84");
  // The next digit goes over the marker, one cell back: a backspace.
  screen.at(9, 11) = Cell{'6', 0x1F};
  screen.at(9, 12) = Cell{220, 0x1F};
  EXPECT_EQ(r.render(screen), "\b6\xE2\x96\x84");
  // Erased, the marker moves back two: still backspaces, but no more than
  // a jump would cost.
  screen.at(9, 11) = Cell{220, 0x1F};
  screen.at(9, 12) = Cell{' ', 0x1F};
  EXPECT_EQ(r.render(screen), "\b\b\xE2\x96\x84 ");
}

TEST(Renderer, NothingIsSentWhenNothingChanged) {
  for (ColorMode mode : kAllModes) {
    Renderer r = makeRenderer(mode);
    Screen screen = filled(0x1F);
    EXPECT_FALSE(r.render(screen).empty());
    EXPECT_EQ(r.render(screen), "");
    screen.at(3, 3).ch = 'x';
    EXPECT_FALSE(r.render(screen).empty());
    EXPECT_EQ(r.render(screen), "");
  }
}

TEST(Renderer, TheCursorTakesTheShortestWayToTheNextChange) {
  struct Case {
    int row, col;
    std::string move;
  };
  const Case cases[] = {
      {3, 6, ""},             // the very next cell
      {3, 8, "  "},           // two unchanged blanks are cheaper than a jump
      {3, 40, "\x1b[40G"},    // same row, far
      {4, 1, "\r\n"},         // start of the next row
      {4, 5, "\n\b"},         // straight down, a cell back
      {4, 20, "\n\x1b[20G"},  // down a row, then along it
      {5, 6, "\n\n"},         // two rows straight down
      {7, 9, "\x1b[7;9H"},    // anywhere else
      {1, 1, "\x1b[H"},       // home, though after the first change: rows come in order
  };
  for (const Case& c : cases) {
    Renderer r = makeRenderer(ColorMode::Ansi16);
    r.setLineFeedsGoDown(true);
    Screen screen = filled(0x07);
    (void)r.render(screen);
    screen.at(3, 5).ch = 'X';
    screen.at(c.row, c.col).ch = 'Y';
    const std::string out = r.render(screen);
    if (c.row == 1) {
      EXPECT_EQ(out, "\x1b[HY\x1b[3;5HX");
    } else {
      EXPECT_EQ(out, "\x1b[3;5HX" + c.move + "Y") << c.row << "," << c.col;
    }
  }
}

TEST(Renderer, UnchangedCellsInOtherColoursAreJumpedNotRewritten) {
  Renderer r = makeRenderer(ColorMode::Ansi16);
  Screen screen = filled(0x07);
  screen.at(3, 6).attr = 0x1F;
  (void)r.render(screen);
  screen.at(3, 5).ch = 'X';
  screen.at(3, 7).ch = 'Y';
  EXPECT_EQ(r.render(screen), "\x1b[3;5HX\x1b[7GY");
}

TEST(Renderer, EveryPaletteColourInEveryModeShowsAsItsColour) {
  for (ColorMode mode : kAllModes) {
    Renderer r = makeRenderer(mode);
    MiniTerminal term(kCols, kRows);
    Screen screen;
    for (int i = 0; i < kCellCount; ++i) {
      const int fg = i % 16, bg = (i / 16) % 8;
      screen.cells[static_cast<std::size_t>(i)] =
          Cell{static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(bg << 4 | fg)};
    }
    term.feed(r.render(screen));
    SCOPED_TRACE(int(mode));
    expectShows(term, screen);
  }
}

TEST(Renderer, FramesAfterFramesLeaveTheTerminalShowingTheLastOne) {
  // Glyphs from every part of the code page, colours in all combinations.
  const std::uint8_t glyphs[] = {' ', 'a', '5', 0x80, 0xA0, 0xC4, 0xCD, 0xBA, 0xDC, 0x11, 0xFF};
  for (ColorMode mode : kAllModes) {
    for (TermSize size : {TermSize{80, 25}, TermSize{100, 30}}) {
      for (bool shortcuts : {false, true}) {
        SCOPED_TRACE(std::to_string(int(mode)) + " at " + std::to_string(size.cols) +
                     (shortcuts ? " with erases and repeats" : ""));
        std::mt19937 random(7);
        Renderer r = makeRenderer(mode, size);
        r.setShortcuts(shortcuts, shortcuts ? RepeatScope::Any : RepeatScope::None);
        MiniTerminal term(size.cols, size.rows);
        Screen screen = filled(0x1F);
        for (int frame = 0; frame < 40; ++frame) {
          const int changes = frame % 5 == 0 ? 600 : 1 + static_cast<int>(random() % 30);
          for (int k = 0; k < changes; ++k) {
            Cell& c = screen.cells[random() % kCellCount];
            c.ch = glyphs[random() % std::size(glyphs)];
            c.attr = static_cast<std::uint8_t>(random() % 128);  // no blinking here
          }
          // A run of one cell along part of a row, to the row's end at times.
          const int start = static_cast<int>(random() % kCellCount);
          const int length = std::min(4 + static_cast<int>(random() % 60), kCols - start % kCols);
          const Cell run{glyphs[random() % std::size(glyphs)],
                         static_cast<std::uint8_t>(random() % 128)};
          for (int i = start; i < start + length; ++i)
            screen.cells[static_cast<std::size_t>(i)] = run;
          term.feed(r.render(screen));
          expectShows(term, screen, true, (size.rows - kRows) / 2 + 1, (size.cols - kCols) / 2 + 1);
        }
      }
    }
  }
}

// Where the terminal erases in the background colour and repeats, blank
// runs go as erases and runs of one character as repeats: the same picture
// in a fraction of the bytes; short runs are written out.
TEST(Renderer, RunsGoAsErasesAndRepeatsWhereTheTerminalHasThem) {
  Screen screen = filled(0x1F);
  for (int col = 1; col <= kCols; ++col) screen.at(5, col) = Cell{0xCD, 0x1F};  // a frame line
  screen.at(7, 3) = Cell{'a', 0x4E};
  for (ColorMode mode : kAllModes) {
    Renderer plain = makeRenderer(mode);
    Renderer quick = makeRenderer(mode);
    quick.setShortcuts(true, RepeatScope::Any);
    MiniTerminal term(kCols, kRows);
    const std::string bytes = quick.render(screen);
    term.feed(bytes);
    expectShows(term, screen);
    EXPECT_LT(bytes.size() * 4, plain.render(screen).size()) << int(mode);
    // Five blanks are cheaper written out than erased.
    Screen next = screen;
    for (int col = 10; col < 15; ++col) next.at(7, col) = Cell{' ', 0x4E};
    const std::string change = quick.render(next);
    EXPECT_EQ(change.find('X'), std::string::npos) << int(mode);
    term.feed(change);
    expectShows(term, next);
  }
}

// Where the terminal repeats only ASCII characters (tmux 3.3a, which claims
// xterm's description with its rep), frame lines are written out, and runs
// of an ASCII character still go as repeats.
TEST(Renderer, OnlyAsciiCharactersAreRepeatedWhereTheTerminalRepeatsNoOther) {
  Screen screen = filled(0x1F);
  for (int col = 1; col <= kCols; ++col) screen.at(5, col) = Cell{0xCD, 0x1F};  // ═
  for (int col = 11; col <= 30; ++col) screen.at(7, col) = Cell{'a', 0x1F};
  for (RepeatScope scope : {RepeatScope::Ascii, RepeatScope::None}) {
    Renderer r = makeRenderer(ColorMode::TrueColor);
    r.setShortcuts(true, scope);
    MiniTerminal term(kCols, kRows);
    term.repeatsAsciiOnly = true;
    const std::string bytes = r.render(screen);
    term.feed(bytes);
    expectShows(term, screen);
    EXPECT_FALSE(std::regex_search(bytes, std::regex("═\x1b\\[[0-9]+b"))) << "═ repeated";
    EXPECT_EQ(bytes.find("a\x1b[19b") != std::string::npos, scope == RepeatScope::Ascii);
  }
  // The same terminal with repeats of any character loses the line.
  Renderer any = makeRenderer(ColorMode::TrueColor);
  any.setShortcuts(true, RepeatScope::Any);
  MiniTerminal term(kCols, kRows);
  term.repeatsAsciiOnly = true;
  term.feed(any.render(screen));
  EXPECT_EQ(term.rowText(5), "═" + std::string(kCols - 1, ' '));
}

TEST(Renderer, BlinkingCellsAloneAreRepaintedHiddenThenShown) {
  Renderer r = makeRenderer(ColorMode::Ansi16);
  MiniTerminal term(kCols, kRows);
  Screen screen = filled(0x1F);
  screen.at(25, 5) = Cell{'E', 0xA8};  // blinking dark grey on green
  screen.at(25, 6) = Cell{'N', 0xA8};
  term.feed(r.render(screen));
  EXPECT_TRUE(r.blinking());
  EXPECT_EQ(shownColour(term.at(25, 5).fg, term.at(25, 5).bold), 8);

  term.feed(r.toggleBlink());
  EXPECT_FALSE(r.blinkVisible());
  EXPECT_EQ(term.written, (std::set<std::pair<int, int>>{{25, 5}, {25, 6}}));
  expectShows(term, screen, false);
  EXPECT_EQ(shownColour(term.at(25, 5).fg, term.at(25, 5).bold), 2) << "hidden in its background";

  // A frame during the hidden phase leaves the blinking cells hidden.
  screen.at(1, 1).ch = 'Q';
  term.feed(r.render(screen));
  EXPECT_EQ(term.written, (std::set<std::pair<int, int>>{{1, 1}}));

  term.feed(r.toggleBlink());
  EXPECT_EQ(term.written, (std::set<std::pair<int, int>>{{25, 5}, {25, 6}}));
  expectShows(term, screen, true);
}

// The final prompt's shape: letters a blank apart, wider gaps, and blinking
// blanks to both sides. A toggle sends the letters; the blanks look the same
// in both phases, so the padding and the wide gap are never sent, and a
// narrow gap only where writing it again is cheaper than jumping over it.
TEST(Renderer, ABlinkToggleSendsTheLettersNotTheBlanksBetweenThem) {
  const std::string text = "          A B   C                    D E          ";
  for (ColorMode mode : kAllModes) {
    for (bool shortcuts : {false, true}) {
      SCOPED_TRACE(std::to_string(int(mode)) + (shortcuts ? " with erases and repeats" : ""));
      Renderer r = makeRenderer(mode);
      r.setShortcuts(shortcuts, shortcuts ? RepeatScope::Any : RepeatScope::None);
      MiniTerminal term(kCols, kRows);
      Screen screen = filled(0x1F);
      for (std::size_t i = 0; i < text.size(); ++i)
        screen.at(25, 2 + static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(text[i]), 0xA8};
      term.feed(r.render(screen));
      std::set<std::pair<int, int>> letters;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') letters.insert({25, 2 + static_cast<int>(i)});
      for (bool visible : {false, true}) {
        const std::string bytes = r.toggleBlink();
        term.feed(bytes);
        ASSERT_EQ(r.blinkVisible(), visible);
        expectShows(term, screen, visible);
        for (const auto& cell : letters) EXPECT_TRUE(term.written.count(cell)) << cell.second;
        for (const auto& [row, col] : term.written) {
          if (letters.count({row, col})) continue;
          int left = col, right = col;
          while (left > 1 && !letters.count({row, left - 1})) --left;
          while (right < kCols && !letters.count({row, right + 1})) ++right;
          // A jump costs at least four bytes ("ESC [ n G").
          const bool narrowGap =
              left > 2 && right - left + 1 < 4 && letters.count({row, right + 1});
          EXPECT_TRUE(narrowGap) << "blank at column " << col;
        }
        EXPECT_EQ(bytes.find("X"), std::string::npos) << "blanks erased";
      }
    }
  }
}

TEST(Renderer, BlanksAloneWithTheBlinkBitDoNotBlink) {
  Renderer r = makeRenderer(ColorMode::Ansi16);
  Screen screen = filled(0x1F);
  screen.at(25, 5) = Cell{' ', 0xA8};
  screen.at(25, 6) = Cell{0xFF, 0xA8};
  (void)r.render(screen);
  EXPECT_FALSE(r.blinking());
  EXPECT_EQ(r.toggleBlink(), "");
}

TEST(Renderer, WithoutBlinkingCellsThereIsNothingToToggle) {
  Renderer r = makeRenderer(ColorMode::Ansi16);
  Screen screen = filled(0x1F);
  screen.at(25, 5) = Cell{'E', 0xA8};
  (void)r.render(screen);
  (void)r.toggleBlink();
  screen.at(25, 5).attr = 0x1F;  // the message is gone
  (void)r.render(screen);
  EXPECT_FALSE(r.blinking());
  EXPECT_TRUE(r.blinkVisible());
  EXPECT_EQ(r.toggleBlink(), "");
}

// Where the terminal erases in the current background, a fresh screen is
// cleared in its commonest blank, and those blanks cost nothing more;
// elsewhere, and around a centred screen, the clear is grey on black and
// every cell is written.
TEST(Renderer, AFreshScreenIsClearedInItsCommonestBlankWhereTheTerminalErasesInTheBackground) {
  Screen screen = filled(0x1F);
  for (int col = 1; col <= kCols; ++col) screen.at(25, col) = Cell{' ', 0x60};
  screen.at(10, 10) = Cell{'a', 0x1F};
  screen.at(12, 40) = Cell{' ', 0x70};
  for (ColorMode mode : kAllModes) {
    Renderer quick = makeRenderer(mode);
    quick.setShortcuts(true, RepeatScope::Ascii);
    MiniTerminal term(kCols, kRows);
    const std::string bytes = quick.render(screen);
    term.feed(bytes);
    expectShows(term, screen);
    EXPECT_LT(bytes.size(), 160u) << int(mode);  // erasing each blue row cost over 200
    EXPECT_EQ(bytes.find("  "), std::string::npos) << "blanks written out";

    Renderer plain = makeRenderer(mode);
    MiniTerminal plainTerm(kCols, kRows);
    const std::string every = plain.render(screen);
    plainTerm.feed(every);
    expectShows(plainTerm, screen);
    EXPECT_GT(every.size(), static_cast<std::size_t>(kCellCount)) << int(mode);
  }
  Renderer centred = makeRenderer(ColorMode::TrueColor, {100, 30});
  centred.setShortcuts(true, RepeatScope::Ascii);
  MiniTerminal wide(100, 30);
  wide.feed(centred.render(screen));
  expectShows(wide, screen, true, 3, 11);
  EXPECT_EQ(shownColour(wide.at(1, 1).bg, false), 0);
  EXPECT_EQ(shownColour(wide.at(15, 5).bg, false), 0);
}

TEST(Renderer, ALargerTerminalShowsTheScreenCentredOnBlack) {
  Renderer r = makeRenderer(ColorMode::TrueColor, {100, 30});
  MiniTerminal term(100, 30);
  Screen screen = filled(0x1F, 'x');
  term.feed(r.render(screen));
  expectShows(term, screen, true, 3, 11);  // 2 rows above, 10 columns left
  for (auto [row, col] : {std::pair{1, 1}, {2, 50}, {3, 10}, {3, 91}, {28, 50}, {30, 100}}) {
    EXPECT_EQ(term.at(row, col).glyph, " ") << row << "," << col;
    EXPECT_EQ(shownColour(term.at(row, col).bg, false), 0) << row << "," << col;
  }
  screen.at(1, 1).ch = 'y';
  EXPECT_EQ(r.render(screen), "\x1b[3;11Hy");
}

TEST(Renderer, ATooSmallTerminalGetsAMessageUntilItIsLargeEnough) {
  Renderer r = makeRenderer(ColorMode::Ansi16, {70, 20});
  MiniTerminal small(70, 20);
  Screen screen = filled(0x1F, 'x');
  EXPECT_TRUE(r.tooSmall());
  small.feed(r.render(screen));
  const std::string text = small.allText();
  EXPECT_NE(text.find("80 x 23"), std::string::npos) << text;
  EXPECT_NE(text.find("70 x 20"), std::string::npos) << text;
  EXPECT_NE(text.find("терминал"), std::string::npos) << text;
  EXPECT_EQ(text.find('x' + std::string("xxxx")), std::string::npos) << "no screen cells shown";

  screen.at(5, 5).ch = 'y';
  EXPECT_EQ(r.render(screen), "") << "the message stays while it is too small";

  MiniTerminal large(80, 25);
  large.feed(r.resize({80, 25}));
  EXPECT_FALSE(r.tooSmall());
  expectShows(large, screen);
}

TEST(Renderer, TheMessageFitsANarrowTerminal) {
  Renderer r = makeRenderer(ColorMode::Ansi16, {30, 12});
  MiniTerminal term(30, 12);
  term.feed(r.render(filled(0x1F)));
  const std::string text = term.allText();
  EXPECT_NE(text.find("80 x 23"), std::string::npos) << text;
  EXPECT_NE(text.find("30 x 12"), std::string::npos) << text;
}

// Every row its own text and colours, so a row shown in the wrong place shows.
Screen rowsOfText() {
  Screen s;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      s.at(row, col) = Cell{static_cast<std::uint8_t>('A' + row - 1),
                            static_cast<std::uint8_t>((row % 8) << 4 | ((row + col) % 16))};
    }
  }
  return s;
}

struct ShortView {
  int rows;
  std::vector<int> shownRows;  // the screen row each terminal row shows
};

// 24 rows leave out screen row 2, 23 rows rows 2 and 3; every other row is
// shown whole, in order, from the top; wider terminals centre the columns.
TEST(Renderer, TwentyFourAndTwentyThreeRowsShowTheScreenWithoutItsSpareRows) {
  std::vector<int> without2{1}, without23{1};
  for (int row = 3; row <= kRows; ++row) without2.push_back(row);
  for (int row = 4; row <= kRows; ++row) without23.push_back(row);
  for (const ShortView& view : {ShortView{24, without2}, ShortView{23, without23}}) {
    for (int cols : {80, 90}) {
      Renderer r = makeRenderer(ColorMode::TrueColor, {cols, view.rows});
      EXPECT_FALSE(r.tooSmall());
      MiniTerminal term(cols, view.rows);
      Screen screen = rowsOfText();
      term.feed(r.render(screen));
      const int col0 = (cols - kCols) / 2 + 1;
      for (int termRow = 1; termRow <= view.rows; ++termRow) {
        const int row = view.shownRows[static_cast<std::size_t>(termRow - 1)];
        for (int col = 1; col <= kCols; ++col) {
          const Cell want = screen.at(row, col);
          const TermCell& got = term.at(termRow, col + col0 - 1);
          ASSERT_EQ(got.glyph, std::string(1, static_cast<char>(want.ch)))
              << view.rows << " rows, terminal row " << termRow << " col " << col;
          ASSERT_EQ(shownColour(got.fg, got.bold), want.attr & 15) << termRow << "," << col;
          ASSERT_EQ(shownColour(got.bg, false), want.attr >> 4) << termRow << "," << col;
        }
      }
      // A change below the spare rows lands on its shown row; a change in a
      // row left out sends nothing.
      screen.at(10, 5).ch = 'y';
      term.feed(r.render(screen));
      EXPECT_EQ(term.written, (std::set<std::pair<int, int>>{{10 - (25 - view.rows), col0 + 4}}));
      screen.at(2, 5).ch = 'z';
      EXPECT_EQ(r.render(screen), "") << view.rows;
    }
  }
}

TEST(Renderer, TwentyTwoRowsAreTooFew) {
  for (TermSize size : {TermSize{80, 22}, TermSize{79, 24}, TermSize{120, 22}}) {
    EXPECT_TRUE(makeRenderer(ColorMode::Ansi16, size).tooSmall()) << size.cols << "x" << size.rows;
  }
  for (TermSize size : {TermSize{80, 23}, TermSize{80, 24}, TermSize{81, 23}}) {
    EXPECT_FALSE(makeRenderer(ColorMode::Ansi16, size).tooSmall()) << size.cols << "x" << size.rows;
  }
}

struct ClickCase {
  TermSize size;
  int termRow, termCol;
  std::optional<std::pair<int, int>> cell;
};

// A click's terminal cell back to the screen cell shown there.
TEST(Renderer, ATerminalCellMapsBackToTheScreenCellItShows) {
  using P = std::pair<int, int>;
  const ClickCase cases[] = {
      {{80, 25}, 1, 1, P{1, 1}},         {{80, 25}, 25, 80, P{25, 80}},
      {{80, 24}, 1, 3, P{1, 3}},         {{80, 24}, 2, 3, P{3, 3}},
      {{80, 24}, 24, 80, P{25, 80}},     {{80, 23}, 2, 1, P{4, 1}},
      {{80, 23}, 10, 30, P{12, 30}},     {{80, 23}, 23, 70, P{25, 70}},
      {{100, 30}, 3, 11, P{1, 1}},       {{100, 30}, 2, 11, std::nullopt},
      {{100, 30}, 3, 10, std::nullopt},  {{100, 30}, 27, 90, P{25, 80}},
      {{100, 30}, 28, 50, std::nullopt}, {{90, 23}, 1, 6, P{1, 1}},
      {{80, 22}, 1, 1, std::nullopt},
  };
  for (const ClickCase& c : cases) {
    const Renderer r = makeRenderer(ColorMode::Ansi16, c.size);
    EXPECT_EQ(r.screenCellAt(c.termRow, c.termCol), c.cell)
        << c.size.cols << "x" << c.size.rows << " at " << c.termRow << "," << c.termCol;
  }
}

TEST(Renderer, RepaintAfterASuspendDrawsEverythingWithFreshColours) {
  Renderer r = makeRenderer(ColorMode::Ansi16);
  Screen screen = filled(0x1F, 'x');
  (void)r.render(screen);
  MiniTerminal term(kCols, kRows);  // the terminal's contents are gone
  const std::string out = r.repaint({80, 25});
  EXPECT_EQ(out.rfind("\x1b[0;", 0), 0u) << "colours set from scratch";
  term.feed(out);
  expectShows(term, screen);
}

TEST(Renderer, AnotherCharsetSendsItsOwnBytesPerCell) {
  OutputCharset::Glyphs asciiStandIns;  // what an ASCII locale shows
  for (int code = 0; code < 256; ++code) {
    asciiStandIns[static_cast<std::size_t>(code)] =
        std::string(1, asciiStandIn(cp866ToUnicode(static_cast<std::uint8_t>(code))));
  }
  Renderer r(ColorMode::Ansi16, OutputCharset(asciiStandIns), {80, 25});
  Screen screen = filled(0x07);
  (void)r.render(screen);
  screen.at(2, 1).ch = 0xC9;  // ╔
  screen.at(2, 2).ch = 0xCD;  // ═
  screen.at(2, 3).ch = 0xA0;  // а
  EXPECT_EQ(r.render(screen), "\x1b[2H+-a");
}

TEST(Palette, OnlyTheColoursThatDifferAreNamed) {
  struct Case {
    Pen from, to;
    ColorMode mode;
    std::string sgr;
  };
  const Case cases[] = {
      {{15, 1}, {7, 1}, ColorMode::Ansi16, "\x1b[37m"},
      {{15, 1}, {15, 4}, ColorMode::Ansi16, "\x1b[41m"},
      {{6, 1}, {6, 1}, ColorMode::Ansi16, ""},
      {{}, {6, 1}, ColorMode::Ansi16, "\x1b[0;33;44m"},
      {{7, 1}, {15, 1}, ColorMode::Ansi16Bold, "\x1b[1;37m"},
      {{14, 1}, {15, 1}, ColorMode::Ansi16Bold, "\x1b[37m"},  // stays bold
      // Leaving bold takes a reset, after which both colours are set again.
      {{15, 1}, {7, 1}, ColorMode::Ansi16Bold, "\x1b[0;37;44m"},
      {{0, 0}, {6, 0}, ColorMode::TrueColor, "\x1b[38;2;170;85;0m"},
      {{7, 1}, {0, 0}, ColorMode::TrueColor, "\x1b[38;5;16;48;5;16m"},
      {{0, 0}, {0, 7}, ColorMode::Xterm256, "\x1b[48;5;248m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sgrChange(c.from, c.to, c.mode), c.sgr)
        << c.from.fg << "/" << c.from.bg << " to " << c.to.fg << "/" << c.to.bg;
  }
}

}  // namespace
}  // namespace magcircuit
