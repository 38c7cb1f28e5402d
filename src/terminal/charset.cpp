#include "terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <cerrno>

#include "screen/cp866.h"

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

// Single letters, so that every cell stays one column wide: а..я, then ё.
constexpr std::string_view kCyrillicLower = "abvgdezzijklmnoprstufhccss'y'eua";

char cyrillicStandIn(char32_t cp) {
  if (cp >= 0x0430 && cp <= 0x044F) return kCyrillicLower[cp - 0x0430];
  if (cp >= 0x0410 && cp <= 0x042F) {
    const char c = kCyrillicLower[cp - 0x0410];
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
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

// Converts one code page 866 glyph through an open converter; empty when the target
// character set has no such character.
std::string throughIconv(iconv_t cd, std::uint8_t code) {
  std::string in = glyphUtf8(code);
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

char asciiStandIn(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  for (char c : {cyrillicStandIn(cp), boxStandIn(cp), symbolStandIn(cp)}) {
    if (c != 0) return c;
  }
  return '?';
}

OutputCharset::OutputCharset() {
  for (int code = 0; code < 256; ++code) {
    table_[static_cast<std::size_t>(code)] = glyphUtf8(static_cast<std::uint8_t>(code));
  }
}

OutputCharset OutputCharset::forCodeset(std::string_view codeset) {
  OutputCharset charset;
  if (namesUtf8(codeset)) return charset;
  charset.utf8_ = false;
  const iconv_t cd = iconv_open(std::string(codeset).c_str(), "UTF-8");
  const bool opened = cd != reinterpret_cast<iconv_t>(-1);
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    std::string& entry = charset.table_[byte];
    entry = opened ? throughIconv(cd, byte) : std::string();
    if (entry.empty()) entry = std::string(1, asciiStandIn(cp866ToUnicode(byte)));
  }
  if (opened) iconv_close(cd);
  return charset;
}

OutputCharset OutputCharset::fromLocale() {
  return forCodeset(localeCodeset());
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

std::string OutputCharset::convert(std::string_view cp866text) const {
  std::string out;
  for (char c : cp866text) out += bytesFor(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace magcircuit
