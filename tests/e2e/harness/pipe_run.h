// SPDX-License-Identifier: MIT
#pragma once
// The program run with no terminal at all: stdin from /dev/null, no
// controlling terminal, stdout and stderr on pipes.
#include <optional>
#include <string>

#include "e2e/harness/exit_status.h"
#include "e2e/harness/run_options.h"
#include "e2e/harness/timeouts.h"

namespace magcircuit::e2e {

struct PipeRun {
  std::string out;
  std::string err;
  std::optional<ExitStatus> status;  // nullopt when it had to be killed
};
// Kills the program when it has not ended within the timeout.
PipeRun runWithoutTerminal(const RunOptions& options = {}, Ms timeout = kDefaultTimeout);

}  // namespace magcircuit::e2e
