// SPDX-License-Identifier: MIT
#include "terminal/windows/utf16.h"

#include <windows.h>

namespace magcircuit::wincon {

// The first conversion only counts the UTF-16 units and the second fills a string of exactly that
// size; passing the byte length keeps a terminating null out.
std::wstring utf16FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), units);
  return out;
}

}  // namespace magcircuit::wincon
