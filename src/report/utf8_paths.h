// SPDX-License-Identifier: MIT
#pragma once
// File names as the program holds them (UTF-8 strings, as the command line
// gives them on every platform) and as the file system takes them.
#include <filesystem>
#include <string>
#include <string_view>

namespace magcircuit {

inline std::filesystem::path pathOfName(std::string_view name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string nameOfPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace magcircuit
