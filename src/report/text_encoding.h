// SPDX-License-Identifier: MIT
#pragma once
// The character sets a table of values comes back in: UTF-8 as the program
// writes it (with or without the byte order mark a spreadsheet may add), or
// CP1251, which a spreadsheet in a Russian Windows locale saves a CSV in.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace magcircuit {

// What a spreadsheet may put at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence at the start of `rest` (1
// for an ASCII byte), 0 when it starts none: a stray or cut sequence, an
// overlong form, a surrogate or a code point beyond U+10FFFF.
std::size_t utf8SequenceLength(std::string_view rest);

// Whether the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

// The text as UTF-8 without a leading byte order mark: as it is when it is
// UTF-8, else read as CP1251; none when it is neither (CP1251 leaves 0x98
// unused).
std::optional<std::string> utf8FromTableText(std::string_view bytes);

// The CP1251 text as UTF-8; none when it holds 0x98, which stands for
// nothing in CP1251.
std::optional<std::string> utf8FromCp1251(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 but for a sequence cut short at
// their end, as a file cut inside a character ends.
bool endsInsideASequence(std::string_view bytes);

// The CP1251 byte for a code point, or -1 when CP1251 has none.
int cp1251FromUnicode(char32_t codepoint);

}  // namespace magcircuit
