// SPDX-License-Identifier: MIT
#pragma once
// Signals from outside go to the program's own thread, which acts on them;
// a thread that only writes files keeps them away (Unix). A fault of its
// own still reaches the handlers that give the terminal back.
namespace magcircuit {

void keepOutsideSignalsAway();

}  // namespace magcircuit
