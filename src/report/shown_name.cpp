// SPDX-License-Identifier: MIT
#include "report/shown_name.h"

#include <cstdio>

#include "report/text_encoding.h"

namespace magcircuit {
namespace {

std::string hexEscape(const char* form, unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, form, value);
  return text;
}

// The code point of a well-formed sequence of two or three bytes.
char32_t codePointOf(std::string_view sequence) {
  const auto byte = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(sequence[k]));
  };
  if (sequence.size() == 2) return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
  if (sequence.size() == 3)
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  return 0;
}

bool escapedCodePoint(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string shownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += hexEscape("\\x%02x", byte);
    } else if (byte < 0x80) {
      shown += static_cast<char>(byte);
    } else if (const std::size_t length = utf8SequenceLength(text); length == 0) {
      shown += hexEscape("\\x%02x", byte);
    } else {
      const std::string_view sequence = text.substr(0, length);
      const char32_t c = codePointOf(sequence);
      if (escapedCodePoint(c)) {
        shown += hexEscape("\\u%04x", static_cast<unsigned>(c));
      } else {
        shown += sequence;
      }
      text.remove_prefix(length);
      continue;
    }
    text.remove_prefix(1);
  }
  return shown;
}

std::string shownName(std::string_view name) {
  return "'" + shownText(name) + "'";
}

}  // namespace magcircuit
