// SPDX-License-Identifier: MIT
#include "e2e/harness/exit_status.h"

#include <sys/wait.h>

#include <cstring>

namespace magcircuit::e2e {

// Decodes a raw wait status into an ExitStatus and prints it in words; an empty optional stands
// for a child that has not ended.
ExitStatus ExitStatus::fromWaitStatus(int status) {
  if (WIFEXITED(status)) return exitedWith(WEXITSTATUS(status));
  // A status that is neither an exit nor a death by signal becomes signal 0.
  return killedBy(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::ostream& operator<<(std::ostream& os, const ExitStatus& status) {
  if (status.exited) return os << "exit code " << status.code;
  return os << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
}

std::ostream& operator<<(std::ostream& os, const std::optional<ExitStatus>& status) {
  if (!status) return os << "still running";
  return os << *status;
}

}  // namespace magcircuit::e2e
