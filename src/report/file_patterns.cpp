// SPDX-License-Identifier: MIT
#include "report/file_patterns.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "report/text_encoding.h"
#include "report/utf8_paths.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the character at the start of `text` (a stray byte is one).
std::size_t characterLength(std::string_view text) {
  return std::max<std::size_t>(1, utf8SequenceLength(text));
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::string_view rest = name;; rest.remove_prefix(characterLength(rest))) {
      if (matchesPattern(pattern.substr(1), rest)) return true;
      if (rest.empty()) return false;
    }
  }
  if (name.empty()) return false;
  if (pattern[0] == '?') {
    return matchesPattern(pattern.substr(1), name.substr(characterLength(name)));
  }
  return folded(pattern[0]) == folded(name[0]) && matchesPattern(pattern.substr(1), name.substr(1));
}

std::vector<std::string> expandedPatterns(const std::vector<std::string>& arguments) {
  std::vector<std::string> expanded;
  for (const std::string& argument : arguments) {
    // The folder as the argument writes it, so the names found read as the
    // user wrote them.
    const std::size_t cut = argument.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? "" : argument.substr(0, cut + 1);
    const std::string pattern = argument.substr(folder.size());
    std::vector<std::string> matches;
    if (pattern.find_first_of("*?") != std::string::npos) {
      std::error_code error;
      for (fs::directory_iterator it(pathOfName(folder.empty() ? "." : folder), error), end;
           !error && it != end; it.increment(error)) {
        const std::string name = nameOfPath(it->path().filename());
        if (name.starts_with('.') && !pattern.starts_with('.')) continue;
        if (matchesPattern(pattern, name)) matches.push_back(folder + name);
      }
      std::sort(matches.begin(), matches.end());
    }
    if (matches.empty()) {
      expanded.push_back(argument);
    } else {
      expanded.insert(expanded.end(), matches.begin(), matches.end());
    }
  }
  return expanded;
}

}  // namespace magcircuit
