// SPDX-License-Identifier: MIT
#include "terminal/palette.h"

#include <array>
#include <climits>

namespace magcircuit {
namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// The colour of an xterm palette entry 16..255: a 6x6x6 cube, then 24 greys.
Rgb xtermColor(int index) {
  static constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kLevels[cube / 36], kLevels[(cube / 6) % 6], kLevels[cube % 6]};
}

int distance(const Rgb& a, const Rgb& b) {
  const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  return dr * dr + dg * dg + db * db;
}

void appendParam(std::string& params, const std::string& p) {
  if (!params.empty()) params += ';';
  params += p;
}

std::string rgbParam(int base, const Rgb& c) {
  // Black and white are entries of the 256-colour cube, exactly; naming
  // them by index says the same colour in half the bytes.
  if (c == Rgb{0, 0, 0}) return std::to_string(base) + ";5;16";
  if (c == Rgb{255, 255, 255}) return std::to_string(base) + ";5;231";
  return std::to_string(base) + ";2;" + std::to_string(c.red) + ';' + std::to_string(c.green) +
         ';' + std::to_string(c.blue);
}

std::string fgParam(int fg, ColorMode mode) {
  switch (mode) {
    case ColorMode::TrueColor:
      return rgbParam(38, kVga[fg]);
    case ColorMode::Xterm256:
      return "38;5;" + std::to_string(xtermIndexFor(fg));
    case ColorMode::Ansi16:
      return std::to_string((fg >= 8 ? 90 : 30) + kAnsiOf[fg & 7]);
    case ColorMode::Ansi16Bold:
      return std::to_string(30 + kAnsiOf[fg & 7]);
  }
  return {};
}

std::string bgParam(int bg, ColorMode mode) {
  switch (mode) {
    case ColorMode::TrueColor:
      return rgbParam(48, kVga[bg]);
    case ColorMode::Xterm256:
      return "48;5;" + std::to_string(xtermIndexFor(bg));
    case ColorMode::Ansi16:
    case ColorMode::Ansi16Bold:
      return std::to_string(40 + kAnsiOf[bg & 7]);
  }
  return {};
}

}  // namespace

Rgb vgaColor(int color) {
  return kVga[static_cast<std::size_t>(color & 15)];
}

int xtermIndexFor(int color) {
  // Entries 0..15 are left out: terminals let users change them.
  int best = 16, bestDistance = INT_MAX;
  for (int index = 16; index < 256; ++index) {
    const int d = distance(xtermColor(index), vgaColor(color));
    if (d < bestDistance) best = index, bestDistance = d;
  }
  return best;
}

std::string sgrChange(const Pen& from, const Pen& to, ColorMode mode) {
  if (from == to) return {};
  std::string params;
  Pen base = from;
  const bool boldMode = mode == ColorMode::Ansi16Bold;
  // Bold cannot be switched off everywhere without a reset (SGR 22 is not
  // universal), so leaving a bright foreground starts from scratch.
  const bool dropBold = boldMode && from.fg >= 8 && to.fg < 8;
  if (!from.known() || dropBold) {
    params = "0";
    base = Pen{};
  }
  if (to.fg != base.fg) {
    if (boldMode && to.fg >= 8 && !(base.fg >= 8)) appendParam(params, "1");
    appendParam(params, fgParam(to.fg, mode));
  }
  if (to.bg != base.bg) appendParam(params, bgParam(to.bg, mode));
  return "\x1b[" + params + 'm';
}

}  // namespace magcircuit
