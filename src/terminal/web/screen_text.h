// SPDX-License-Identifier: MIT
#pragma once
// The text of the cells as the user reads it, for copying and saving.
#include <string>

#include "screen/cells.h"

namespace magcircuit {

// The 25 rows in UTF-8; spaces at the ends of rows and empty rows above and
// below the text are left out.
std::string screenText(const Screen& screen);

}  // namespace magcircuit
