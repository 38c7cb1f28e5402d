// SPDX-License-Identifier: MIT
#include "e2e/harness/process_info.h"

#include <signal.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace magcircuit::e2e {

// Answers questions about a process by parsing its /proc files, or by probing with signal 0, and
// returns a fallback value when there is nothing to read.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name in parentheses may itself contain ')', so the last one counts: "7 (a) b) S" gives S.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
}

pid_t childOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  pid_t child = -1;
  // An empty or unopened file leaves child at -1.
  children >> child;
  return child;
}

bool groupGone(pid_t leader) {
  // Signal 0 delivers nothing; a failure other than ESRCH, such as EPERM, means the group still
  // exists.
  return ::kill(-leader, 0) != 0 && errno == ESRCH;
}

long descriptorFlags(pid_t pid, int fd) {
  std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd));
  std::string key;
  std::string value;
  while (info >> key >> value) {
    // The kernel prints the flags in octal: "04002" is 2050.
    if (key == "flags:") return std::stol(value, nullptr, 8);
  }
  return -1;
}

}  // namespace magcircuit::e2e
