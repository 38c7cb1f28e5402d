// SPDX-License-Identifier: MIT
#include "terminal/windows/console_lines.h"

#include <cstddef>
#include <vector>

namespace magcircuit::wincon {
namespace {

bool continuesCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where each character of a line starts, in bytes.
std::vector<std::size_t> characterStarts(std::string_view line) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!continuesCharacter(line[i])) starts.push_back(i);
  }
  return starts;
}

void appendFitted(std::string& out, std::string_view line, std::size_t columns) {
  for (;;) {
    const std::vector<std::size_t> starts = characterStarts(line);
    if (starts.size() <= columns) {
      out += line;
      return;
    }
    // The last blank at which the part before it fits: the blank may be
    // the first character past the last column.
    std::size_t cut = starts[columns];
    std::size_t next = cut;
    for (std::size_t n = columns; n > 0; --n) {
      if (line[starts[n]] == ' ') {
        cut = starts[n];
        next = cut + 1;
        break;
      }
    }
    out += line.substr(0, cut);
    out += '\n';
    line.remove_prefix(next);
  }
}

}  // namespace

std::string fittedToColumns(std::string_view utf8, int columns) {
  if (columns <= 0) return std::string(utf8);
  std::string out;
  for (;;) {
    const std::size_t end = utf8.find('\n');
    appendFitted(out, utf8.substr(0, end), static_cast<std::size_t>(columns));
    if (end == std::string_view::npos) return out;
    out += '\n';
    utf8.remove_prefix(end + 1);
  }
}

}  // namespace magcircuit::wincon
