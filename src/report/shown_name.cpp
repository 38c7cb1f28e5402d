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
    } else if (const std::size_t length = utf8SequenceLength(name); length == 0) {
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
