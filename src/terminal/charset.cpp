// SPDX-License-Identifier: MIT
#include "terminal/charset.h"

#include <algorithm>

#include <cctype>

#include "screen/cp866.h"

namespace magcircuit {
namespace {

// Single letters, so that every cell stays one column wide: а..я, then ё.
constexpr std::string_view kCyrillicLower = "abvgdezzijklmnoprstufhccss'y'eua";

// Returns 0 for a code point it doesn't know, which tells asciiStandIn to go on to the next table.
char cyrillicStandIn(char32_t cp) {
  if (cp >= 0x0430 && cp <= 0x044F) return kCyrillicLower[cp - 0x0430];
  if (cp >= 0x0410 && cp <= 0x042F) {
    // Both cases share the lower-case table: U+0416 is at index 6, giving 'z', then 'Z'. The
    // apostrophes for the hard and soft signs have no upper case and pass through toupper
    // unchanged.
    const char c = kCyrillicLower[cp - 0x0410];
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // These letters lie outside the two runs of 32 handled above, so the table can't be indexed for
  // them.
  switch (cp) {
    case 0x0401:
      return 'E';  // Ё
    case 0x0451:
      return 'e';
    case 0x0404:
      return 'E';  // Є
    case 0x0454:
      return 'e';
    case 0x0407:
      return 'I';  // Ї
    case 0x0457:
      return 'i';
    case 0x040E:
      return 'U';  // Ў
    case 0x045E:
      return 'u';
    default:
      return 0;
  }
}

// Only plain single or double lines keep their direction; every other piece of the block, such as
// the corner U+2554, becomes '+'.
char boxStandIn(char32_t cp) {
  if (cp < 0x2500 || cp > 0x257F) return 0;
  if (cp == 0x2500 || cp == 0x2550) return '-';
  if (cp == 0x2502 || cp == 0x2551) return '|';
  return '+';
}

char symbolStandIn(char32_t cp) {
  switch (cp) {
    case 0x00A0:
      return ' ';
    case 0x2591:
      return '.';  // light shade
    case 0x2592:
      return ':';
    case 0x2593:
    case 0x2588:
    case 0x25A0:
    case 0x25AC:
      return '#';
    case 0x2584:
      return '_';  // lower half block: the entry marker
    case 0x2580:
      return '~';
    case 0x258C:
    case 0x2590:
    case 0x2195:
    case 0x21A8:
      return '|';
    case 0x25BA:
    case 0x2192:
      return '>';
    case 0x25C4:
    case 0x2190:
      return '<';
    case 0x25B2:
    case 0x2191:
      return '^';
    case 0x25BC:
    case 0x2193:
      return 'v';
    case 0x2194:
      return '-';
    case 0x2022:
    case 0x00A4:
    case 0x263C:
      return '*';
    case 0x2219:
    case 0x00B7:
      return '.';
    case 0x00B0:
    case 0x25CB:
    case 0x25D8:
    case 0x25D9:
      return 'o';
    case 0x221A:
      return 'v';
    case 0x2116:
      return 'N';
    case 0x203C:
      return '!';
    case 0x00B6:
      return 'P';
    case 0x00A7:
      return 'S';
    case 0x221F:
      return 'L';
    case 0x2302:
      return '^';
    default:
      return 0;
  }
}

std::string glyphUtf8(std::uint8_t code) {
  return utf8(std::string(1, static_cast<char>(code)));
}

}  // namespace

// Printable ASCII stands for itself. The three helpers cover separate code points, so their order
// doesn't affect the result; control characters and 0x7F end up as '?'.
char asciiStandIn(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  for (char c : {cyrillicStandIn(cp), boxStandIn(cp), symbolStandIn(cp)}) {
    if (c != 0) return c;
  }
  return '?';
}

OutputCharset::OutputCharset() {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    table_[static_cast<std::size_t>(code)] = glyphUtf8(static_cast<std::uint8_t>(code));
  }
}

// Clearing utf8_ is what makes streamText convert its text instead of passing it through.
OutputCharset::OutputCharset(Glyphs glyphs) : table_(std::move(glyphs)), utf8_(false) {}

std::string OutputCharset::convert(std::string_view cp866text) const {
  std::string out;
  for (char c : cp866text) out += bytesFor(static_cast<std::uint8_t>(c));
  return out;
}

// Cuts the text at each control character and converts the stretches between them through code
// page 866. Bytes below 0x20 never occur inside a multi-byte UTF-8 sequence, so no character is
// split.
std::string OutputCharset::streamText(std::string_view utf8text) const {
  if (utf8_) return std::string(utf8text);
  std::string out;
  while (!utf8text.empty()) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // count as controls.
    const auto control = std::find_if(utf8text.begin(), utf8text.end(),
                                      [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    const auto textLength = static_cast<std::size_t>(control - utf8text.begin());
    out += convert(cp(utf8text.substr(0, textLength)));
    if (control != utf8text.end()) out += *control;
    // Drops the stretch and its control character. With "ab\ncd" 3 bytes go first; then no control
    // is left, and min keeps the removal at 2 instead of 3, past the end.
    utf8text.remove_prefix(std::min(textLength + 1, utf8text.size()));
  }
  return out;
}

}  // namespace magcircuit
