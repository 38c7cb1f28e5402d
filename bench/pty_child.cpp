// SPDX-License-Identifier: MIT
#include "pty_child.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace magcircuit::bench {

PtyChild::PtyChild(const char* binary, const char* argument) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  // No sound card: the beep must not disturb whoever runs the benchmark.
  const std::string term = std::string("TERM=") + kBenchTermType;
  const char* env[] = {term.c_str(), "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=bench",
                       nullptr};
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (pid_ == 0) {
    char* const argv[] = {const_cast<char*>(binary), const_cast<char*>(argument), nullptr};
    execve(binary, argv, const_cast<char* const*>(env));
    _exit(127);
  }
}

PtyChild::~PtyChild() {
  ::kill(pid_, SIGTERM);
  drainFor(Ms(200));
  ::waitpid(pid_, nullptr, 0);
  ::close(master_);
}

void PtyChild::send(std::string_view bytes) {
  (void)!::write(master_, bytes.data(), bytes.size());
}

std::size_t PtyChild::sendWithin(std::string_view bytes, Ms wait) {
  pollfd p{master_, POLLOUT, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0 || !(p.revents & POLLOUT)) return 0;
  // A little at a time: the terminal has room for at least this much.
  const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 512));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string PtyChild::readFor(Ms wait) {
  return readAtMost(65536, wait);
}

std::string PtyChild::readAtMost(std::size_t most, Ms wait) {
  if (closed_) return {};
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return {};
  char buffer[65536];
  const ssize_t n = ::read(master_, buffer, std::min(most, sizeof buffer));
  if (n <= 0) {  // the program has gone and the terminal with it
    closed_ = true;
    return {};
  }
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string PtyChild::settle(Ms quiet) {
  std::string all;
  for (std::string chunk; !(chunk = readFor(quiet)).empty();) all += chunk;
  return all;
}

void PtyChild::drainFor(Ms duration) {
  const auto end = Clock::now() + duration;
  while (!closed_ && Clock::now() < end)
    (void)readFor(std::chrono::duration_cast<Ms>(end - Clock::now()));
}

}  // namespace magcircuit::bench
