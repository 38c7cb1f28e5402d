// SPDX-License-Identifier: MIT
#include "e2e/harness/fd_io.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace magcircuit::e2e {

// Wraps descriptor and wait calls so that callers need not handle interruptions themselves;
// readAvailable relies on the descriptor having been made non-blocking first.
void setNonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  // With -1 stored, a second call closes nothing, and a reused descriptor number is not hit.
  fd = -1;
}

bool readAvailable(int fd, std::string& out, std::size_t& count) {
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      count += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Drained for now but still open, so the caller should poll again.
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // end of file, or EIO once the terminal's other side is gone
  }
}

void waitBlocking(pid_t pid, int& status) {
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace magcircuit::e2e
