// SPDX-License-Identifier: MIT
// The character sets of the locale, through iconv: what the Unix-like
// systems offer. A console that takes UTF-16 (Windows) needs none of this.
#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cerrno>
#include <utility>

#include "screen/cp866.h"
#include "terminal/unix/charset_locale.h"

namespace magcircuit {
namespace {

bool namesUtf8(std::string_view codeset) {
  std::string lower;
  for (char c : codeset) {
    if (c != '-' && c != '_')
      lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower == "utf8";
}

// Converts one glyph, as UTF-8, through an open converter; empty when the
// target character set has no such character.
std::string throughIconv(iconv_t cd, std::string in) {
  char out[16];
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char* outPtr = out;
  std::size_t outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state per character
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
  // Stateful encodings may owe a reset sequence; one more call flushes it.
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
  return std::string(out, static_cast<std::size_t>(outPtr - out));
}

}  // namespace

OutputCharset outputCharsetFor(std::string_view codeset) {
  if (namesUtf8(codeset)) return OutputCharset();
  OutputCharset::Glyphs glyphs;
  const iconv_t cd = iconv_open(std::string(codeset).c_str(), "UTF-8");
  const bool opened = cd != reinterpret_cast<iconv_t>(-1);
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    std::string& entry = glyphs[byte];
    entry =
        opened ? throughIconv(cd, utf8(std::string(1, static_cast<char>(byte)))) : std::string();
    if (entry.empty()) entry = std::string(1, asciiStandIn(cp866ToUnicode(byte)));
  }
  if (opened) iconv_close(cd);
  return OutputCharset(std::move(glyphs));
}

std::string localeCodeset() {
  return nl_langinfo(CODESET);
}

std::optional<SingleByteTable> singleByteInput(std::string_view codeset) {
  if (namesUtf8(codeset)) return std::nullopt;
  const iconv_t cd = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  SingleByteTable table{};
  bool anyDefined = false;
  bool multibyte = false;
  for (int byte = 0x80; byte <= 0xFF && !multibyte; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[8];
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      multibyte = errno == EINVAL;  // the byte begins a longer character
      continue;
    }
    if (sizeof out - outLeft != 4) continue;  // not one character
    table[static_cast<std::size_t>(byte - 0x80)] =
        static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    anyDefined = true;
  }
  iconv_close(cd);
  if (multibyte || !anyDefined) return std::nullopt;
  return table;
}

}  // namespace magcircuit
