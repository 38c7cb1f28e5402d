// SPDX-License-Identifier: MIT
#pragma once
// The home folder the programs a test starts get: a scratch folder of the
// test process's own (ctest runs each test in a process of its own), made
// on first use under TMPDIR and removed when the process ends. HOME, the
// XDG folders and Documents all point into it, so nothing a program keeps
// there reaches the home folder of whoever runs the tests.
#include <map>
#include <string>

namespace magcircuit::e2e {

// The variables that point into the scratch home; throws
// std::runtime_error when it cannot be made.
const std::map<std::string, std::string>& scratchHomeEnvironment();

}  // namespace magcircuit::e2e
