// SPDX-License-Identifier: MIT
#pragma once
// The built program started in a pseudo-terminal of 80 x 25 with the
// environment of an xterm-like terminal, read and typed at from outside.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "color_naming.h"

namespace magcircuit::bench {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

class PtyChild {
 public:
  // Exits the benchmark when the program cannot be started. Another binary
  // (a yardstick) may be started the same way, with one argument.
  explicit PtyChild(const char* binary = MAGCIRCUIT_BINARY, const char* argument = nullptr);
  ~PtyChild();  // ends the program
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t pid() const { return pid_; }
  // Taken just before the program was started.
  Clock::time_point started() const { return started_; }

  void send(std::string_view bytes);
  // Sends what the terminal takes within `wait` (from a thread of its own
  // while another reads); returns the bytes sent. Never blocks for longer,
  // so a writer can stop when the program has gone.
  std::size_t sendWithin(std::string_view bytes, Ms wait);
  // What comes within `wait`, at most one read's worth; empty when nothing came.
  std::string readFor(Ms wait);
  // Like readFor, but never more than `most` bytes: the rest stays in the
  // terminal for a later read, as on a line slower than the program.
  std::string readAtMost(std::size_t most, Ms wait);
  bool closed() const { return closed_; }
  // Reads until nothing has come for `quiet`; returns all of it.
  std::string settle(Ms quiet);
  void drainFor(Ms duration);

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool closed_ = false;
  Clock::time_point started_;
};

}  // namespace magcircuit::bench
