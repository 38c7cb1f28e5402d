// SPDX-License-Identifier: MIT
#pragma once
// The help screens, one per phase; each runs as F1's handler.
#include "core/program.h"

namespace magcircuit {

void HELPSCREEN1(Program& p);  // input phase
void HELPSCREEN2(Program& p);  // approximation phase
void HELPSCREEN3(Program& p);  // iteration phase

}  // namespace magcircuit
