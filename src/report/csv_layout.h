// SPDX-License-Identifier: MIT
#pragma once
// The columns of the table of values, in the order its header names them:
// the writer fills them and the checker reads them by these numbers alone.
#include <cstddef>
#include <string>
#include <vector>

namespace magcircuit::csv {

inline constexpr std::size_t kCalculationColumn = 0;
inline constexpr std::size_t kStateColumn = 1;
inline constexpr std::size_t kRowColumn = 2;

// Branch i (1..3): its MMF and its gap, then its voltage and its flux.
constexpr std::size_t mmfColumn(int i) {
  return kRowColumn + 1 + 2 * static_cast<std::size_t>(i - 1);
}
constexpr std::size_t gapColumn(int i) {
  return mmfColumn(i) + 1;
}
inline constexpr std::size_t kFirstInputColumn = mmfColumn(1);
constexpr std::size_t voltageColumn(int i) {
  return gapColumn(3) + 1 + 2 * static_cast<std::size_t>(i - 1);
}
constexpr std::size_t fluxColumn(int i) {
  return voltageColumn(i) + 1;
}
constexpr std::size_t errorColumn(int i) {
  return fluxColumn(3) + static_cast<std::size_t>(i);
}
inline constexpr std::size_t kEndColumn = errorColumn(3) + 1;
inline constexpr std::size_t kColumns = kEndColumn + 1;

// The header's names, one per column.
std::vector<std::string> columnNames();

}  // namespace magcircuit::csv
