// SPDX-License-Identifier: MIT
#pragma once
// Answers to a flux that cannot be taken: an alert on the status line, a
// beep, and blanks over the places the student types again. Branch i (1..3)
// of the table row at FieldRow.
#include "core/program.h"

namespace magcircuit {

// The flux is 0: only the flux is typed again.
void rejectZeroFlux(Program& p, int i);

enum class Reentry {
  Flux,            // rows 2 to 8: the voltage is the computed one
  VoltageAndFlux,  // row 1: the student typed both
};
// The flux's sign contradicts the voltage's.
void rejectWrongSign(Program& p, int i, Reentry reentry);

}  // namespace magcircuit
