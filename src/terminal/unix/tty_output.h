// SPDX-License-Identifier: MIT
#pragma once
// The bytes to the terminal. Writes never block the program: a terminal
// that stops reading (Scroll Lock, a stalled connection) is waited for only
// until a signal comes, and an ending signal then ends the program.
#include <string_view>
#include <vector>

namespace magcircuit {

class TtyOutput {
 public:
  // Writes through a descriptor of its own for the terminal on `fd`: it is
  // made non-blocking, which must not reach the shell's descriptors.
  explicit TtyOutput(int fd);
  ~TtyOutput();
  TtyOutput(const TtyOutput&) = delete;
  TtyOutput& operator=(const TtyOutput&) = delete;

  int fd() const { return fd_; }
  // Makes writes non-blocking, and gives the descriptor its own flags back.
  void makeNonBlocking();
  void restoreFlags();
  // The file status flags as they were before (-1 when unknown).
  int savedFlags() const { return savedFlags_; }

  // Sends bytes; an ending signal that arrives while the terminal takes no
  // output ends the wait (TerminalEnd) unless `whileLeaving`. Other signals
  // caught meanwhile wait in takeDeferredSignals().
  void send(std::string_view bytes, bool whileLeaving = false);
  std::vector<int> takeDeferredSignals();
  bool hasDeferredSignals() const { return !deferred_.empty(); }

  // The terminal hung up or stopped taking output for good.
  bool gone() const { return gone_; }
  void setGone() { gone_ = true; }

  // Closes the descriptor of its own; later writes go to the original one.
  void close();

 private:
  int original_;
  int fd_;
  int savedFlags_ = -1;
  bool gone_ = false;
  std::vector<int> deferred_;
};

}  // namespace magcircuit
