// SPDX-License-Identifier: MIT
#include "screen/cp866.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace magcircuit {
namespace {

// Every code's glyph leads back to the code (the reverse lookup is a
// search in a table sorted at compile time).
TEST(Cp866, EveryGlyphLeadsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp866(cp866ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
}

TEST(Cp866, CharactersOutsideTheCodePage) {
  EXPECT_EQ(unicodeToCp866(U'€'), -1);
  EXPECT_EQ(unicodeToCp866(U'\u2501'), -1);  // a heavy line, between the code page's lines
  EXPECT_EQ(unicodeToCp866(0x10FFFF), -1);
  EXPECT_EQ(cp("В ╔═╗ €"), std::string("\x82 \xC9\xCD\xBB ?"));
}

}  // namespace
}  // namespace magcircuit
