// SPDX-License-Identifier: MIT
#pragma once
// How the code page 866 bytes of the cells reach the terminal: as UTF-8, or
// in the locale's own character set with plain stand-ins for what it lacks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace magcircuit {

class OutputCharset {
 public:
  // The bytes of each of the 256 codes in a character set other than UTF-8.
  using Glyphs = std::array<std::string, 256>;

  // UTF-8 output, every glyph as it is.
  OutputCharset();
  // Output in another character set: the bytes each code shows as, one
  // column wide (the Unix backend reads them from the locale).
  explicit OutputCharset(Glyphs glyphs);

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
  Glyphs table_;
  bool utf8_ = true;
};

// One ASCII character that can stand in for a code point: a line for a
// frame piece, a Latin letter for a Cyrillic one, '?' when nothing fits.
char asciiStandIn(char32_t codepoint);

}  // namespace magcircuit
