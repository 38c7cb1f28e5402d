// SPDX-License-Identifier: MIT
#include "support/screen_text.h"

#include "screen/cp866.h"

namespace magcircuit::test {

std::string rowText(const Screen& screen, int row, int first, int last) {
  std::string bytes;
  for (int col = first; col <= last; ++col) bytes += static_cast<char>(screen.at(row, col).ch);
  return utf8(bytes);
}

bool rowAttrIs(const Screen& screen, int row, int first, int last, int attr) {
  for (int col = first; col <= last; ++col) {
    if (screen.at(row, col).attr != attr) return false;
  }
  return true;
}

std::string dump(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += rowText(screen, row) + "\n";
  return out;
}

}  // namespace magcircuit::test
