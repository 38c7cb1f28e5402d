// SPDX-License-Identifier: MIT
#pragma once
// The signals the terminal layer cares about. The handlers only note a
// signal in a self-pipe; the program's thread turns the notes into actions
// when it waits. A fatal signal cannot wait: its handler gives the
// terminal back at once with async-signal-safe calls and lets the signal
// end the program.
#include <termios.h>

#include <string_view>
#include <vector>

namespace magcircuit::signals {

// Catches the signals below, ignores SIGPIPE; creates the self-pipe.
void install();
// Gives every signal caught the handler it had before install() (SIGPIPE
// stays ignored, so that a write after the end to a reader that has gone
// fails instead of ending the program).
void uninstall();

// The pipe end that becomes readable when a signal was caught.
int pipeFd();
// The signals caught since the last call, oldest first.
std::vector<int> takeCaught();

// Signals that end the program once the terminal is restored.
bool isEnding(int sig);
// Those signals, and the signals of a fault in the program itself.
std::vector<int> endingSignals();
std::vector<int> fatalSignals();

// What a fatal signal (or a sanitizer's report) writes to `outFd`, which
// modes it sets on `inFd` and which file status flags on `outFd` (-1: leave
// them) before the program dies.
void armEmergencyRestore(int inFd, int outFd, std::string_view bytes, const termios& modes,
                         int outFlags);
void disarmEmergencyRestore();
// What a fatal signal (or a sanitizer's report) does besides, before the
// terminal is given back: async-signal-safe work of the program's (its
// temporary files removed). Null for nothing.
void setFatalCleanup(void (*cleanup)());

// Lets SIGTSTP stop the program now, as it would without the program's
// handler; returns after the program has been continued.
void stopSelf();

}  // namespace magcircuit::signals
