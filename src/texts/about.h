// SPDX-License-Identifier: MIT
#pragma once
#include "core/program.h"

namespace magcircuit {

// F5's handler: the window about the program.
void ABOUTSCREEN(Program& p);

}  // namespace magcircuit
