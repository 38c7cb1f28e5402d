// SPDX-License-Identifier: MIT
#include "terminal/web/canvas_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "terminal/web/vga_font.h"

namespace magcircuit {
namespace {

struct Painted {
  explicit Painted(const Screen& screen, bool blinkVisible = true) : pixels(kCanvasPixels) {
    paintScreen(screen, blinkVisible, pixels);
  }
  // Pixel (x, y) of the cell at row, col (from 1).
  std::uint32_t at(int row, int col, int x, int y) const {
    return pixels[static_cast<std::size_t>(((row - 1) * kCellHeight + y) * kCanvasWidth +
                                           (col - 1) * kCellWidth + x)];
  }
  std::vector<std::uint32_t> pixels;
};

bool glyphBit(std::uint8_t code, int x, int y) {
  return (kVgaFont[code * kGlyphHeight + y] & (0x80 >> x)) != 0;
}

constexpr std::uint32_t kBlue = 0xFFAA0000;  // RGBA bytes 00 00 AA FF
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBrown = 0xFF0055AA;

TEST(CanvasPainter, CanvasPixelsAreTheVgaColours) {
  EXPECT_EQ(canvasPixel(1), kBlue);
  EXPECT_EQ(canvasPixel(15), kWhite);
  EXPECT_EQ(canvasPixel(6), kBrown);
  EXPECT_EQ(canvasPixel(0), 0xFF000000);
}

TEST(CanvasPainter, EachCellIsItsGlyphInItsColours) {
  Screen screen;
  screen.at(3, 7) = Cell{'A', 0x1F};  // white on blue
  const Painted painted(screen);
  int lit = 0;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(painted.at(3, 7, x, y), glyphBit('A', x, y) ? kWhite : kBlue) << x << "," << y;
      lit += glyphBit('A', x, y);
    }
    EXPECT_EQ(painted.at(3, 7, 8, y), kBlue);  // a letter leaves the ninth column empty
  }
  EXPECT_GT(lit, 10);                                 // the font has a real glyph there
  EXPECT_EQ(painted.at(3, 8, 0, 0), canvasPixel(0));  // the cell beside is light grey on black
}

TEST(CanvasPainter, LineDrawingReachesIntoTheNinthColumnSoFramesJoin) {
  Screen screen;
  const std::uint8_t horizontal = 0xCD;  // double horizontal line
  const std::uint8_t corner = 0xBB;      // its right end: nothing to join to the right
  screen.at(1, 1) = Cell{horizontal, 0x1F};
  screen.at(1, 2) = Cell{corner, 0x1F};
  const Painted painted(screen);
  for (int y = 0; y < kCellHeight; ++y) {
    EXPECT_EQ(painted.at(1, 1, 8, y), glyphBit(horizontal, 7, y) ? kWhite : kBlue) << y;
    EXPECT_EQ(painted.at(1, 2, 8, y), kBlue) << y;
  }
}

TEST(CanvasPainter, BlinkingCellsHideTheirForegroundInTheHiddenHalf) {
  Screen screen;
  screen.at(25, 1) = Cell{0xDB, 0xA8};  // full block, blinking dark grey on green
  screen.at(25, 2) = Cell{0xDB, 0x28};  // the same without the blink bit
  const Painted shown(screen, true), hidden(screen, false);
  EXPECT_EQ(shown.at(25, 1, 3, 8), canvasPixel(8));
  EXPECT_EQ(hidden.at(25, 1, 3, 8), canvasPixel(2));
  EXPECT_EQ(hidden.at(25, 2, 3, 8), canvasPixel(8));
}

}  // namespace
}  // namespace magcircuit
