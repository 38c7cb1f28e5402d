// SPDX-License-Identifier: MIT
#pragma once
// Signals from outside go to the program's own thread, which acts on them;
// a thread that only writes files keeps them away (Unix). A fault of its
// own still reaches the handlers that give the terminal back.
#include <functional>

namespace magcircuit {

void keepOutsideSignalsAway();

// Runs `work` with the signals from outside waiting in this thread (Unix),
// so that the renames of a start and their undoing are never cut in two;
// they are acted on once it returns.
void withOutsideSignalsWaiting(const std::function<void()>& work);

}  // namespace magcircuit
