// SPDX-License-Identifier: MIT
#pragma once
// Where the Unix build finds its message catalogues.
#include <string>

namespace magcircuit {

// The build folder's locale/ when the program runs from there (make run),
// else share/locale beside the program's bin/ folder, so an installed copy
// finds its own catalogues under any prefix, a scratch root included.
std::string localeDirBesideProgram();

}  // namespace magcircuit
