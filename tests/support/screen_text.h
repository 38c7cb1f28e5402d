// SPDX-License-Identifier: MIT
#pragma once
// Reading the cell model back in tests.
#include <string>

#include "screen/cells.h"

namespace magcircuit::test {

// Columns first..last of a row as UTF-8.
std::string rowText(const Screen& screen, int row, int first = 1, int last = kCols);
// True when every cell of columns first..last of the row has this attribute.
bool rowAttrIs(const Screen& screen, int row, int first, int last, int attr);
// The whole screen as 25 lines of UTF-8, for failure messages.
std::string dump(const Screen& screen);

}  // namespace magcircuit::test
