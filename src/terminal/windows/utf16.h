// SPDX-License-Identifier: MIT
#pragma once
// UTF-8, as the shared terminal parts make it, into the UTF-16 the console takes.
#include <string>
#include <string_view>

namespace magcircuit::wincon {

std::wstring utf16FromUtf8(std::string_view utf8);

}  // namespace magcircuit::wincon
