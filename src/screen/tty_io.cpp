/*
 * Wraps the system calls a terminal descriptor needs: complete writes, the window size, the input
 * modes and the modifier state of a Linux console. The functions share no state and work on what
 * the caller passes in. rawModes only computes a set of modes, so the caller has to apply it and
 * keep the saved one for the way back.
 */
#include "screen/tty_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#ifdef __linux__
#include <linux/tiocl.h>
#endif

namespace magcircuit {
namespace {

// How long a terminal that accepts no output is waited for before the
// frame is given up.
constexpr int kBlockedWriteMs = 2000;

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      // The kernel may take only part of the bytes; the next round sends the remainder.
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the descriptor non-blocking: wait until it drains.
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, kBlockedWriteMs) > 0 && (p.revents & POLLOUT)) continue;
    }
    return false;
  }
  return true;
}

TermSize terminalSize(int fd) {
  winsize ws{};
  // A terminal may answer the call yet report zero columns or rows; that counts as no answer.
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
  // With both values at 0 a read returns at once, with 0 bytes when nothing has been typed.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

std::function<int()> linuxModifierProbe(int fd) {
#if defined(__linux__) && defined(TIOCL_GETSHIFTSTATE)
  const auto read = [fd]() -> int {
    // The byte carries the request in and the answer out, so it is set afresh for each call.
    char request = TIOCL_GETSHIFTSTATE;
    if (::ioctl(fd, TIOCLINUX, &request) != 0) return 0;
    return static_cast<unsigned char>(request);
  };
  char request = TIOCL_GETSHIFTSTATE;
  // One trial call decides whether the caller gets a probe or an empty function.
  if (::ioctl(fd, TIOCLINUX, &request) != 0) return {};
  return read;
#else
  (void)fd;
  return {};
#endif
}

}  // namespace magcircuit
