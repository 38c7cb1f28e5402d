// SPDX-License-Identifier: MIT
#pragma once
// The program's UTF-8 paths and the system's UTF-16 ones.
#include <string>

namespace magcircuit {

std::wstring widened(const std::string& utf8);
// A path as the file functions take it: widened, and in the long form
// ("\\?\C:\...", "\\?\UNC\server\...") when it is longer than the short
// form allows, so that a temporary's longer name beside a long one works.
std::wstring systemPath(const std::string& utf8);
std::string narrowed(const std::wstring& wide);

}  // namespace magcircuit
