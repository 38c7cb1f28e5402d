// SPDX-License-Identifier: MIT
// Reading a regular file on Unix: open(O_NONBLOCK), then fstat of what was
// opened.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "messages/messages.h"
#include "report/regular_file.h"

namespace magcircuit {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path,
                                           const std::function<bool(std::string_view)>& take) {
  // O_NOCTTY: a terminal device named here never becomes ours.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::string(std::strerror(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return std::string(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return tr("not a regular file");
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::string(std::strerror(errno));
    if (got == 0 || !take(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      return std::nullopt;
    }
  }
}

}  // namespace magcircuit
