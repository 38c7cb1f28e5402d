// SPDX-License-Identifier: MIT
#pragma once
// The temporary files that exist at this moment, so that a signal that
// ends the program at once (a fault, a signal nobody catches) removes them
// on its way: no stray ".work.txt.magcircuit-XXXXXX" stays behind a run.
#include <string>

namespace magcircuit {

// Notes a temporary file the program has just created; returns the note's
// place, or -1 when every place is taken (the file is then removed only
// the usual way).
int rememberTemporary(const std::string& path);
// The file was renamed or removed: no handler may remove that name now.
void forgetTemporary(int place);
// Removes every noted file. Safe in a signal handler.
void removeRememberedTemporaries();

// Removes one file by its name, as a signal handler may (each platform's
// own call).
void removeTemporaryNow(const char* path);

}  // namespace magcircuit
