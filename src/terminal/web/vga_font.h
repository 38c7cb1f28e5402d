// SPDX-License-Identifier: MIT
#pragma once
// The 8 x 16 glyphs of the 256 code page 866 codes, one byte per pixel row,
// the leftmost pixel in the top bit. The table is generated at build time
// (web/make_font.py) from a console font of the system.
#include <array>
#include <cstdint>

namespace magcircuit {

inline constexpr int kGlyphCount = 256;
inline constexpr int kGlyphHeight = 16;

extern const std::array<std::uint8_t, kGlyphCount * kGlyphHeight> kVgaFont;

}  // namespace magcircuit
