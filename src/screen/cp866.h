// SPDX-License-Identifier: MIT
#pragma once
// Code page 866: the program's own character set. Every text on the screen is
// held as these bytes; the terminal shows them as Unicode.
#include <cstdint>
#include <string>
#include <string_view>

namespace magcircuit {

// Unicode code point of a code page 866 byte, with the PC glyphs for 1..31 and 127.
char32_t cp866ToUnicode(std::uint8_t code);

// The code page 866 byte for a code point, or -1 when the code page has none.
int unicodeToCp866(char32_t codepoint);

// Converts UTF-8 source text into code page 866 bytes. Used to write the
// program's Russian texts readably in the source; characters the code page
// lacks become '?'.
std::string cp(std::string_view utf8);

// Converts code page 866 bytes back to UTF-8 (tests and diagnostics).
std::string utf8(std::string_view cp866text);

// Appends a code point of the Basic Multilingual Plane to `out` as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace magcircuit
