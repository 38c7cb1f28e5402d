// SPDX-License-Identifier: MIT
#include "main/student_name.h"

#include <cstddef>

#include "report/text_encoding.h"

namespace magcircuit {
namespace {

// Whether `text` holds a control character: C0, DEL or, in UTF-8, C1.
bool holdsControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool isStudentName(std::string_view name) {
  std::size_t characters = 0;
  for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return !name.empty() && isUtf8(name) && !holdsControl(name) && characters <= 100;
}

}  // namespace magcircuit
