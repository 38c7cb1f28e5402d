// SPDX-License-Identifier: MIT
#pragma once
// The program's UTF-8 paths and the system's UTF-16 ones.
#include <string>

namespace magcircuit {

std::wstring widened(const std::string& utf8);
std::string narrowed(const std::wstring& wide);

}  // namespace magcircuit
