// SPDX-License-Identifier: MIT
#pragma once
// The two ends of the program: the finish-or-repeat menu on F10, and the
// final prompt with the exit screen after the calculation.
#include "core/program.h"

namespace magcircuit {

// Written at every restart point.
void writeFinishMenuSettings(MenuSettings& menu);

// F10's handler: "Закончить" leaves by FinishUnwind, "Повторить ввод" raises
// the restart request, Esc changes nothing.
void finishOrRepeatHandler(Program& p);

// The entry on the status line after the calculation has ended. Returns when
// Enter ends the program; leaves by RestartUnwind on a restart request.
void runFinalPrompt(Program& p);

// Clears the screen to white on black and writes the credit line on row 2.
void showExitScreen(Program& p);

}  // namespace magcircuit
