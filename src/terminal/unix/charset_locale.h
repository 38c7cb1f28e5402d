// SPDX-License-Identifier: MIT
#pragma once
// The character sets of the locale, read through iconv: how the cells reach
// a terminal in an 8-bit locale, and how its keys' bytes are read back.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/charset.h"

namespace magcircuit {

// Output in the named character set (a name iconv knows, as
// nl_langinfo(CODESET) gives it). Names of UTF-8 mean plain UTF-8.
OutputCharset outputCharsetFor(std::string_view codeset);

// What the bytes 0x80..0xFF of a single-byte character set stand for, as
// code points (0 where a byte stands for nothing): a terminal in such a
// locale types one byte per key.
using SingleByteTable = std::array<char32_t, 128>;
// The table of an eight-bit character set (KOI8-R, CP1251, ...). Empty for
// UTF-8, for ASCII and for multibyte sets: upper bytes there are UTF-8,
// the likeliest thing a terminal sends.
std::optional<SingleByteTable> singleByteInput(std::string_view codeset);
// The character set of the current LC_CTYPE locale.
std::string localeCodeset();

}  // namespace magcircuit
