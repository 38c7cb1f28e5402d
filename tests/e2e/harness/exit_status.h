// SPDX-License-Identifier: MIT
#pragma once
// How a child ended: a normal exit with its code, or death by a signal.
#include <optional>
#include <ostream>

namespace magcircuit::e2e {

struct ExitStatus {
  bool exited = false;
  int code = 0;    // when exited
  int signal = 0;  // when killed by a signal

  static ExitStatus exitedWith(int code) { return {true, code, 0}; }
  static ExitStatus killedBy(int signal) { return {false, 0, signal}; }
  // From the status waitpid gives.
  static ExitStatus fromWaitStatus(int status);
  bool operator==(const ExitStatus&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ExitStatus& status);
std::ostream& operator<<(std::ostream& os, const std::optional<ExitStatus>& status);

}  // namespace magcircuit::e2e
