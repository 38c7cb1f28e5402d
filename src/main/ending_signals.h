// SPDX-License-Identifier: MIT
#pragma once
// Signals outside the terminal's time (Unix). Before the terminal is taken
// and after it is given back, a signal that would end the program at once
// first removes the report files' temporary files; and from the terminal's
// restore to the program's end an ending signal waits, so that the last
// write of the report files and the record's printing are never cut short.
#ifndef _WIN32
#include <vector>

namespace magcircuit {

// A write past the file-size limit (ulimit -f) fails and is told, instead
// of ending the program.
void letOversizedWritesFail();

// Every signal in `ending` and `fatal` removes the temporary files and
// then ends the program as it would have.
void removeTemporariesOnSignals(const std::vector<int>& ending, const std::vector<int>& fatal);

// Blocks the `ending` signals in this thread until holdEndingSignals().
void blockEndingSignals(const std::vector<int>& ending);
// The `ending` signals are noted from now on, not acted on; unblocks them.
void holdEndingSignals(const std::vector<int>& ending);
// The first ending signal noted since holdEndingSignals(), or 0.
int heldSignal();

}  // namespace magcircuit
#endif
