// SPDX-License-Identifier: MIT
#include "report/shown_name.h"

#include <cstdio>

namespace magcircuit {
namespace {

std::string hexEscape(const char* form, unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, form, value);
  return text;
}

// The length of the UTF-8 sequence at the start of `rest`, 0 when it is none.
std::size_t sequenceLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const std::size_t length = lead < 0xC2   ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
  if (length == 0 || rest.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(rest[k]) & 0xC0) != 0x80) return 0;
  }
  const auto second = static_cast<unsigned char>(rest[1]);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // a surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

}  // namespace

std::string shownName(std::string_view name) {
  std::string shown = "'";
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += hexEscape("\\x%02x", byte);
    } else if (byte < 0x80) {
      shown += static_cast<char>(byte);
    } else if (const std::size_t length = sequenceLength(name); length == 0) {
      shown += hexEscape("\\x%02x", byte);
    } else {
      const auto second = static_cast<unsigned char>(name[1]);
      if (byte == 0xC2 && second < 0xA0) {
        shown += hexEscape("\\u%04x", second);  // a C1 control, U+0080 to U+009F
      } else {
        shown += name.substr(0, length);
      }
      name.remove_prefix(length);
      continue;
    }
    name.remove_prefix(1);
  }
  return shown + "'";
}

}  // namespace magcircuit
