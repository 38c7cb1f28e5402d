// SPDX-License-Identifier: MIT
#include "terminal/unix/tty_output.h"

#include <fcntl.h>
#include <unistd.h>

#include "screen/terminal.h"
#include "terminal/unix/signals.h"
#include "terminal/unix/tty_io.h"

namespace magcircuit {

// Sends bytes through a descriptor opened for this object, or through the original when none could
// be opened. send() repeats writeWatching() until all is out or the terminal is gone, and keeps
// signals that do not end the program in deferred_ for a later takeDeferredSignals().
TtyOutput::TtyOutput(int fd) : original_(fd), fd_(ownTerminalDescriptor(fd)) {}

TtyOutput::~TtyOutput() {
  close();
}

void TtyOutput::makeNonBlocking() {
  // Read only once, so that a repeated call cannot save O_NONBLOCK as one of the flags to restore.
  if (savedFlags_ < 0) savedFlags_ = ::fcntl(fd_, F_GETFL);
  if (savedFlags_ >= 0) ::fcntl(fd_, F_SETFL, savedFlags_ | O_NONBLOCK);
}

void TtyOutput::restoreFlags() {
  if (savedFlags_ >= 0) ::fcntl(fd_, F_SETFL, savedFlags_);
}

void TtyOutput::send(std::string_view bytes, bool whileLeaving) {
  while (!bytes.empty() && !gone_) {
    std::size_t written = 0;
    const int wakeFd = whileLeaving ? -1 : signals::pipeFd();
    const WriteResult result = writeWatching(fd_, bytes, wakeFd, written);
    bytes.remove_prefix(written);
    if (result == WriteResult::Gone) gone_ = true;
    // Done has emptied `bytes` and Gone has set gone_, so the loop condition ends both.
    if (result != WriteResult::Interrupted) continue;
    // Ending signals end the program now; the others wait for the next pass.
    std::vector<int> caught = signals::takeCaught();
    for (int sig : caught) {
      if (signals::isEnding(sig)) throw TerminalEnd{sig};
    }
    deferred_.insert(deferred_.end(), caught.begin(), caught.end());
  }
}

std::vector<int> TtyOutput::takeDeferredSignals() {
  std::vector<int> taken = std::move(deferred_);
  deferred_.clear();
  return taken;
}

void TtyOutput::close() {
  // Equal after a fallback or an earlier close(): the caller's descriptor is never closed, and a
  // repeat does nothing.
  if (fd_ == original_) return;
  ::close(fd_);
  fd_ = original_;
}

}  // namespace magcircuit
