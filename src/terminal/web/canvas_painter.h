// SPDX-License-Identifier: MIT
#pragma once
// Paints the 25 x 80 cells as a VGA text screen does: 9 x 16 pixel cells,
// the sixteen VGA colours, the line-drawing codes stretched into the ninth
// column so that frames join, blinking cells showing only their background
// in the hidden half of the blink.
#include <cstdint>
#include <span>

#include "screen/cells.h"

namespace magcircuit {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kCanvasWidth = kCols * kCellWidth;    // 720
inline constexpr int kCanvasHeight = kRows * kCellHeight;  // 400
inline constexpr int kCanvasPixels = kCanvasWidth * kCanvasHeight;

// One pixel as the canvas's RGBA bytes read as a little-endian word.
std::uint32_t canvasPixel(int color);

// Paints all cells into `pixels` (kCanvasPixels words, row by row). With
// blinkVisible false, the blink's hidden phase.
void paintScreen(const Screen& screen, bool blinkVisible, std::span<std::uint32_t> pixels);

}  // namespace magcircuit
