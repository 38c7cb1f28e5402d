// SPDX-License-Identifier: MIT
#pragma once
// The sixteen colours of the attribute byte and how a terminal is told to
// show them. The colours are the VGA text-mode palette.
#include <string>
#include <string_view>

namespace magcircuit {

// How colours are written, from the most faithful to the most widely understood.
enum class ColorMode {
  TrueColor,   // 38;2;r;g;b: the exact palette
  Xterm256,    // 38;5;n: the nearest entries of the xterm 256-colour cube and greys
  Ansi16,      // 30..37 and 90..97 for the bright foregrounds
  Ansi16Bold,  // 30..37, bright foregrounds as bold (the Linux console, old terminals)
};

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};
// The VGA colour of a colour number 0..15.
Rgb vgaColor(int color);
// The xterm 256-colour index (16..255) nearest to a colour number 0..15.
int xtermIndexFor(int color);

// The colours a terminal is drawing with. -1 means not known: the next
// change sets everything afresh.
struct Pen {
  int fg = -1;  // 0..15
  int bg = -1;  // 0..7
  bool operator==(const Pen&) const = default;
  bool known() const { return fg >= 0 && bg >= 0; }
};

// The SGR sequence that turns pen `from` into `to`, naming only what
// differs; empty when they are the same.
std::string sgrChange(const Pen& from, const Pen& to, ColorMode mode);

}  // namespace magcircuit
