// SPDX-License-Identifier: MIT
#pragma once
// A terminal's size in character cells.
#include "screen/cells.h"

namespace magcircuit {

struct TermSize {
  int cols = kCols;
  int rows = kRows;
  bool operator==(const TermSize&) const = default;
};

}  // namespace magcircuit
