// SPDX-License-Identifier: MIT
#pragma once
// Ctrl+C and Ctrl+Break. The console calls its handlers on a thread of its
// own; the handler only notes the press and wakes the program, which ends
// on its own thread the way every other end goes: the console given back first.
#include <windows.h>

#include "terminal/windows/console_api.h"

namespace magcircuit::wincon {

// Installs the handler; presses from now on are noted and wake `console`.
void armCtrlEvents(ConsoleApi& console);
// Removes it again (Ctrl+C then ends the program as usual).
void disarmCtrlEvents();
// Whether Ctrl+C or Ctrl+Break was pressed since the handler was armed.
bool ctrlEventNoted();
// The handler itself, as the console calls it.
BOOL WINAPI onCtrlEvent(DWORD event);

}  // namespace magcircuit::wincon
