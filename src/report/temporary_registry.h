// SPDX-License-Identifier: MIT
#pragma once
// The temporary files that exist at this moment, so that a signal that
// ends the program at once (a fault, a signal nobody catches) removes them
// on its way: no stray ".work.txt.magcircuit-XXXXXX" stays behind a run.
#include <string>

namespace magcircuit {

// Notes a temporary file the program has just created, by its path and,
// on Unix, by the descriptor of its folder, which stays open until the
// note is forgotten (-1: none); returns the note's place, or -1 when every
// place is taken (the file is then removed only the usual way).
int rememberTemporary(const std::string& path, int folder = -1);
// The file was renamed or removed: no handler may remove that name now.
void forgetTemporary(int place);
// Removes every noted file. Safe in a signal handler.
void removeRememberedTemporaries();

// Removes one file by its path, or by its name `leaf` in the folder open as
// `folder` where that is not -1, as a signal handler may (each platform's
// own call).
void removeTemporaryNow(const char* path, int folder, const char* leaf);

}  // namespace magcircuit
