// SPDX-License-Identifier: MIT
#pragma once
// The Windows program under Wine, as the Wine tests start it: through
// scripts/wine-run.sh, with the prefix of the tests' own.
#include <string>
#include <vector>

#include "e2e/harness.h"

#ifndef MAGCIRCUIT_WINDOWS_EXE
#error "the Wine tests need MAGCIRCUIT_WINDOWS_EXE"
#endif

namespace magcircuit::e2e {

// Wine takes a few seconds to start a program, more in a fresh prefix.
inline constexpr Ms kWineStartTimeout{60000};

// magcircuit.exe with `args`, with no console: stdin from /dev/null,
// stdout and stderr on pipes.
inline PipeRun runUnderWine(const std::vector<std::string>& args) {
  RunOptions options;
  options.program = MAGCIRCUIT_WINE_RUN;
  options.args = {MAGCIRCUIT_WINDOWS_EXE};
  options.args.insert(options.args.end(), args.begin(), args.end());
  return runWithoutTerminal(options, kWineStartTimeout);
}

}  // namespace magcircuit::e2e
