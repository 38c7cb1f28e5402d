// SPDX-License-Identifier: MIT
#pragma once
// The character sets a table of values comes back in: UTF-8 as the program
// writes it (with or without the byte order mark a spreadsheet may add), or
// CP1251, which a spreadsheet in a Russian Windows locale saves a CSV in.
#include <optional>
#include <string>
#include <string_view>

namespace magcircuit {

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The text as UTF-8 without a leading byte order mark: as it is when it is
// UTF-8, else read as CP1251; none when it is neither (CP1251 leaves 0x98
// unused).
std::optional<std::string> utf8FromTableText(std::string_view bytes);

// The CP1251 byte for a code point, or -1 when CP1251 has none.
int cp1251FromUnicode(char32_t codepoint);

}  // namespace magcircuit
