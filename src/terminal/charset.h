// SPDX-License-Identifier: MIT
#pragma once
// How the code page 866 bytes of the cells reach the terminal: as UTF-8, or
// in the locale's own character set with plain stand-ins for what it lacks.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace magcircuit {

class OutputCharset {
 public:
  // UTF-8 output, every glyph as it is.
  OutputCharset();
  // Output in the named character set (a name iconv knows, as
  // nl_langinfo(CODESET) gives it). Names of UTF-8 mean plain UTF-8.
  static OutputCharset forCodeset(std::string_view codeset);

  // The bytes that show one cell's character; always one column wide.
  const std::string& bytesFor(std::uint8_t code) const { return table_[code]; }
  // A code page 866 text in this character set (messages outside the screen).
  std::string convert(std::string_view cp866text) const;
  // A UTF-8 text for a stream after the screen, in this character set:
  // its control characters (newline, tab) stay themselves, where a cell
  // would show them as glyphs.
  std::string streamText(std::string_view utf8text) const;
  bool isUtf8() const { return utf8_; }

 private:
  std::array<std::string, 256> table_;
  bool utf8_ = true;
};

// One ASCII character that can stand in for a code point: a line for a
// frame piece, a Latin letter for a Cyrillic one, '?' when nothing fits.
char asciiStandIn(char32_t codepoint);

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
