// SPDX-License-Identifier: MIT
// A slow disk for the end-to-end tests, loaded into the program with
// LD_PRELOAD: every fsync, fdatasync and sync_file_range waits
// MAGCIRCUIT_TEST_SYNC_MS milliseconds (250 when unset) before it does its
// work. With MAGCIRCUIT_TEST_SYNC_AFTER set to a path, the disk is slow
// only once a file of that name exists, so that a test can let the start
// go at full speed and then hang the disk (a long wait) where it wants.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

void waitAsASlowDisk() {
  const char* after = std::getenv("MAGCIRCUIT_TEST_SYNC_AFTER");
  if (after != nullptr && ::access(after, F_OK) != 0) return;
  const char* set = std::getenv("MAGCIRCUIT_TEST_SYNC_MS");
  const long ms = set != nullptr ? std::strtol(set, nullptr, 10) : 250;
  timespec left{ms / 1000, (ms % 1000) * 1000000};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static const auto next = real<int (*)(int)>("fsync");
  waitAsASlowDisk();
  return next(fd);
}

int fdatasync(int fd) {
  static const auto next = real<int (*)(int)>("fdatasync");
  waitAsASlowDisk();
  return next(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t bytes, unsigned int flags) {
  static const auto next = real<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
  waitAsASlowDisk();
  return next(fd, offset, bytes, flags);
}
}
