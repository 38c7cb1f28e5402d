// SPDX-License-Identifier: MIT
#include "terminal/web/canvas_painter.h"

#include <algorithm>

#include "screen/blink.h"
#include "terminal/palette.h"
#include "terminal/web/vga_font.h"

namespace magcircuit {
namespace {

// The VGA repeats the eighth pixel column in the ninth for these codes,
// the box-drawing pieces that reach the right edge of their cell.
bool stretchesToNinthColumn(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

void paintCell(int row, int col, Cell cell, bool blinkVisible, std::span<std::uint32_t> pixels) {
  const Cell shown = blinkPhaseCell(cell, blinkVisible);
  const std::uint32_t bg = canvasPixel((shown.attr >> 4) & 7);
  const std::uint32_t fg = canvasPixel(shown.attr & 15);
  const bool stretch = stretchesToNinthColumn(cell.ch);
  const auto glyph = kVgaFont.begin() + cell.ch * kGlyphHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint8_t bits = glyph[y];
    std::uint32_t* out = &pixels[static_cast<std::size_t>(((row * kCellHeight) + y) * kCanvasWidth +
                                                          col * kCellWidth)];
    // Most rows of a screen are background alone (spaces, the empty rows
    // above and below a glyph): they are filled at once.
    if (bits == 0) {
      std::fill(out, out + kCellWidth, bg);
      continue;
    }
    for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
    out[8] = (stretch && (bits & 1)) ? fg : bg;
  }
}

}  // namespace

std::uint32_t canvasPixel(int color) {
  const Rgb rgb = vgaColor(color);
  // Red 170, green 85, blue 0 give 0xFF0055AA, the top byte being full opacity.
  return 0xFF000000u | static_cast<std::uint32_t>(rgb.blue) << 16 |
         static_cast<std::uint32_t>(rgb.green) << 8 | static_cast<std::uint32_t>(rgb.red);
}

void paintScreen(const Screen& screen, bool blinkVisible, std::span<std::uint32_t> pixels) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      paintCell(row, col, screen.cells[static_cast<std::size_t>(row * kCols + col)], blinkVisible,
                pixels);
    }
  }
}

}  // namespace magcircuit
