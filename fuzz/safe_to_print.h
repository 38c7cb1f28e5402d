// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets of --check ask of every answer they make.
#include <cstddef>
#include <string_view>

namespace magcircuit::fuzz {

// Line breaks end the answer's lines; no other control character, C1's
// included, may reach the terminal.
inline bool safeToPrint(std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return false;
    if (byte == 0xC2 && k + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[k + 1]);
      if (next >= 0x80 && next <= 0x9F) return false;
    }
  }
  return true;
}

}  // namespace magcircuit::fuzz
