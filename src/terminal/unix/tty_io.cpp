// SPDX-License-Identifier: MIT
#include "terminal/unix/tty_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#ifdef __linux__
#include <linux/kd.h>
#include <linux/tiocl.h>
#endif

namespace magcircuit {
namespace {

// How long a terminal that accepts no output is waited for when no signal
// could end the wait, before the bytes are given up.
constexpr int kBlockedWriteMs = 2000;

}  // namespace

WriteResult writeWatching(int fd, std::string_view bytes, int wakeFd, std::size_t& written) {
  // Counted from zero on each call and valid on every return, so after Interrupted the caller can
  // go on with the bytes that are left.
  written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
      // With a wakeFd the poll has no timeout. Without one, a timeout gives 0, which passes both
      // checks below and ends as Gone.
      const int ready = wakeFd >= 0 ? ::poll(fds, 2, -1) : ::poll(fds, 1, kBlockedWriteMs);
      if (ready < 0 && errno == EINTR) continue;
      // Looked at before POLLOUT, so a pending signal wins when the terminal has become writable
      // too.
      if (ready > 0 && wakeFd >= 0 && (fds[1].revents & POLLIN)) return WriteResult::Interrupted;
      if (ready > 0 && (fds[0].revents & POLLOUT)) continue;
    }
    return WriteResult::Gone;
  }
  return WriteResult::Done;
}

int ownTerminalDescriptor(int fd) {
  const char* name = ::ttyname(fd);
  if (name == nullptr) return fd;
  // A new open has file status flags of its own, where dup() would share them. O_NOCTTY keeps the
  // terminal from becoming the controlling one through this open.
  const int own = ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  return own >= 0 ? own : fd;
}

std::optional<std::string_view> readTerminal(int fd, short revents, char* buffer,
                                             std::size_t size) {
  ssize_t n = 0;
  do {
    n = ::read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  if (n > 0) return std::string_view(buffer, static_cast<std::size_t>(n));
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::string_view();
  // With VMIN and VTIME at 0 a read without input returns 0, so 0 means the end only when poll()
  // also reported a hang-up or an error.
  if (n == 0 && !(revents & (POLLHUP | POLLERR))) return std::string_view();
  return std::nullopt;
}

TermSize terminalSize(int fd) {
  winsize ws{};
  // A size with a zero in it counts as unknown and gives the default, so callers never get an
  // empty screen from here.
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return TermSize{};
  return TermSize{ws.ws_col, ws.ws_row};
}

termios rawModes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                        PARMRK | INPCK);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Both zero: a read returns at once with whatever is there, even nothing, and the waiting is
  // left to poll().
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::function<int()> linuxModifierProbe(int fd) {
#if defined(__linux__) && defined(TIOCL_GETSHIFTSTATE)
  const auto read = [fd]() -> int {
    // The byte carries the request in and the modifier state out, so it has to be set afresh for
    // each call.
    char request = TIOCL_GETSHIFTSTATE;
    if (::ioctl(fd, TIOCLINUX, &request) != 0) return 0;
    return static_cast<unsigned char>(request);
  };
  char request = TIOCL_GETSHIFTSTATE;
  // One trial call decides: where the kernel refuses it, the caller gets an empty function, which
  // it can test for.
  if (::ioctl(fd, TIOCLINUX, &request) != 0) return {};
  return read;
#else
  (void)fd;
  return {};
#endif
}

std::optional<bool> linuxConsoleInUtf8(int fd) {
#if defined(__linux__) && defined(KDGKBMODE)
  int mode = 0;
  if (::ioctl(fd, KDGKBMODE, &mode) != 0) return std::nullopt;
  return mode == K_UNICODE;
#else
  (void)fd;
  return std::nullopt;
#endif
}

int unsentOutput(int fd) {
  int unsent = 0;
  // A failed query looks the same as an empty queue.
  if (::ioctl(fd, TIOCOUTQ, &unsent) != 0 || unsent < 0) return 0;
  return unsent;
}

}  // namespace magcircuit
