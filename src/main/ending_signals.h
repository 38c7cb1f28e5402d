// SPDX-License-Identifier: MIT
#pragma once
// Signals outside the terminal's time (Unix). Before the terminal is taken
// and after it is given back, a signal that would end the program at once
// first removes the report files' temporary files; and from the terminal's
// restore to the program's end an ending signal waits, so that the last
// write of the report files and the record's printing are never cut short;
// a second one ends the program at once, as on a disk that hangs.
#ifndef _WIN32
#include <termios.h>

#include <string>
#include <vector>

namespace magcircuit {

// A write past the file-size limit (ulimit -f) fails and is told, instead
// of ending the program.
void letOversizedWritesFail();

// Every signal in `ending` and `fatal` removes the temporary files and
// then ends the program as it would have.
void removeTemporariesOnSignals(const std::vector<int>& ending, const std::vector<int>& fatal);

// Until forgetModesToRestore(), a signal that removeTemporariesOnSignals()
// set up also gives the terminal on `fd` back its `modes` on its way.
void restoreModesOnSignals(int fd, const termios& modes);
void forgetModesToRestore();

// Blocks the `ending` signals in this thread until holdEndingSignals().
void blockEndingSignals(const std::vector<int>& ending);
// The `ending` signals are noted from now on, not acted on; unblocks them.
void holdEndingSignals(const std::vector<int>& ending);
// The first ending signal noted since holdEndingSignals(), or 0.
int heldSignal();

// Until stopEndingAtOnce(), a second ending signal (`first`, when not 0,
// is one the program already acts on) ends the program at once: it
// writes `lastWords` to `fd` (-1: nowhere) without waiting, removes the
// temporary files and ends the way the signal would. A second signal
// that came before this call ends the program here.
void endAtOnceOnSecondSignal(int first, const std::string& lastWords, int fd);
void stopEndingAtOnce();

// Ends the program the way `sig` would, whether it is held or not; returns
// only if the signal is blocked from outside.
int endBySignal(int sig);

// The program's last step: with the ending signals blocked from here on,
// one that came before (held, or waiting) ends the program by that signal;
// otherwise `status` is returned.
int lastStatus(int status, const std::vector<int>& ending);

}  // namespace magcircuit
#endif
