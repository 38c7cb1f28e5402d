#pragma once
// What the TERM variable says about the terminal, where more than one part
// of the terminal layer asks.
#include <string_view>

namespace magcircuit {

// The Linux console, by any of its names (linux, linux-16color, ...).
inline bool isLinuxConsoleTerm(std::string_view term) {
  return term.starts_with("linux");
}

}  // namespace magcircuit
