// SPDX-License-Identifier: MIT
// Files written whole on Unix: a temporary created new, flushed, renamed
// over the old file, and the folder flushed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "report/file_replace.h"
#include "report/temporary_registry.h"
#include "report/unique_name.h"

namespace magcircuit {
namespace {

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A file of the program's own: created new, never a file or a link that
// happens to have the name. A new file gets what the umask leaves of
// rw-rw-rw-, as any file the user's programs create; a file that replaces
// one keeps that one's permission bits only (no set-user-ID, set-group-ID
// or sticky bit).
int createTemporary(const std::string& target, std::optional<unsigned> mode, std::string& name) {
  const mode_t created = mode ? 0600 : 0666;
  for (int n = 0; n < kTemporaryTries; ++n) {
    name = temporaryNameFor(target, uniqueLetters());
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::optional<std::string> NewVersion::write(const std::string& target,
                                             std::optional<unsigned> mode,
                                             std::string_view contents) {
  discard();
  std::string name;
  const int fd = createTemporary(target, mode, name);
  if (fd < 0) return systemReason(errno);
  target_ = target;
  temporary_ = name;
  noted_ = rememberTemporary(name);
  const bool written = (!mode || ::fchmod(fd, static_cast<mode_t>(*mode & 0777)) == 0) &&
                       writeAll(fd, contents) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (written && closed) return std::nullopt;
  discard();
  return systemReason(!written ? writeError : closeError);
}

std::optional<std::string> NewVersion::putInPlace() {
  if (::rename(temporary_.c_str(), target_.c_str()) == 0) {
    forgetTemporary(std::exchange(noted_, -1));
    temporary_.clear();
    return std::nullopt;
  }
  const int error = errno;
  discard();
  return systemReason(error);
}

void NewVersion::discard() {
  if (temporary_.empty()) return;
  ::unlink(temporary_.c_str());
  forgetTemporary(std::exchange(noted_, -1));
  temporary_.clear();
}

void removeFile(const std::string& path) {
  ::unlink(path.c_str());
}

void flushFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace magcircuit
