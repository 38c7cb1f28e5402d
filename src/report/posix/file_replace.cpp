// SPDX-License-Identifier: MIT
// Files written whole on Unix: a temporary created new beside the file,
// locked, flushed and renamed over the old file, and the folder flushed.
// Every name is taken relative to the folder's descriptor, so the
// temporary's longer name works beside a file whose path is as long as the
// system takes.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "messages/messages.h"
#include "report/file_replace.h"
#include "report/posix/linux_calls.h"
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

std::string leafOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder `path` names its file in, open only to take names relative to.
int openFolderOf(const std::string& path) {
  return ::open(folderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Every rename of a file goes through here, where a test can make one fail.
int renameIn(int folder, const std::string& from, const std::string& to, unsigned flags = 0) {
  if (const int fault = injectedRenameFault(); fault != 0) {
    errno = fault;
    return -1;
  }
  return flags == 0 ? ::renameat(folder, from.c_str(), folder, to.c_str())
                    : renameWithFlags(folder, from.c_str(), to.c_str(), flags);
}

// A file of the program's own: created new, never a file or a link that
// happens to have the name, and locked at once, so that a later start
// leaves it alone while this run lives. A new file gets what the umask
// leaves of rw-rw-rw-, as any file the user's programs create; a file that
// replaces one keeps that one's permission bits only (no set-user-ID,
// set-group-ID or sticky bit).
int createTemporary(int folder, const std::string& target, std::optional<unsigned> mode,
                    std::string& name) {
  const mode_t created = mode ? 0600 : 0666;
  for (int n = 0; n < kTemporaryTries; ++n) {
    name = temporaryNameFor(leafOf(target), uniqueLetters());
    const int fd = ::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

std::string besideTarget(const std::string& target, const std::string& leaf) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string::npos ? leaf : target.substr(0, slash + 1) + leaf;
}

}  // namespace

std::optional<std::string> NewVersion::write(const std::string& target,
                                             std::optional<unsigned> mode,
                                             std::string_view contents) {
  discard();
  folder_ = openFolderOf(target);
  if (folder_ < 0) return systemReason(errno);
  std::string name;
  file_ = createTemporary(folder_, target, mode, name);
  if (file_ < 0) {
    const int error = errno;
    closeIfOpen(folder_);
    return systemReason(error);
  }
  target_ = target;
  temporary_ = besideTarget(target, name);
  noted_ = rememberTemporary(temporary_, folder_);
  const bool written = (!mode || ::fchmod(file_, static_cast<mode_t>(*mode & 0777)) == 0) &&
                       writeAll(file_, contents) && ::fsync(file_) == 0;
  if (written) return std::nullopt;
  const int error = errno;
  discard();
  return systemReason(error);
}

// The temporary is gone by now (renamed, or removed): its note first, so
// that no handler uses the folder's descriptor after it is closed.
void NewVersion::release() {
  forgetTemporary(std::exchange(noted_, -1));
  temporary_.clear();
  closeIfOpen(file_);
  closeIfOpen(folder_);
}

std::optional<std::string> NewVersion::putInPlace() {
  if (renameIn(folder_, leafOf(temporary_), leafOf(target_)) == 0) {
    release();
    return std::nullopt;
  }
  const int error = errno;
  discard();
  return systemReason(error);
}

// The two names trade their files in one step where the file system can;
// elsewhere the old file is first renamed aside.
std::optional<std::string> NewVersion::putInPlaceKeeping(ReplacedFile& replaced) {
  replaced.drop();
  const std::string temporary = leafOf(temporary_);
  const std::string target = leafOf(target_);
  std::string kept = temporary;
  if (renameIn(folder_, temporary, target, kRenameExchange) != 0) {
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      const int error = errno;
      discard();
      return systemReason(error);
    }
    kept = temporaryNameFor(target, uniqueLetters());
    int aside = renameIn(folder_, target, kept, kRenameNoReplace);
    // Where a name that exists cannot be refused, the random name is as good.
    if (aside != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
      aside = renameIn(folder_, target, kept);
    }
    if (aside != 0) {
      const int error = errno;
      discard();
      return systemReason(error);
    }
    if (renameIn(folder_, temporary, target) != 0) {
      const int error = errno;
      renameIn(folder_, kept, target);
      discard();
      return systemReason(error);
    }
  }
  replaced.target_ = target_;
  replaced.kept_ = besideTarget(target_, kept);
  replaced.folder_ = std::exchange(folder_, -1);
  replaced.noted_ = rememberTemporary(replaced.kept_, replaced.folder_);
  release();
  return std::nullopt;
}

void NewVersion::discard() {
  if (!temporary_.empty()) {
    ::unlinkat(folder_, leafOf(temporary_).c_str(), 0);
    release();
  }
  closeIfOpen(file_);
  closeIfOpen(folder_);
}

void ReplacedFile::release() {
  forgetTemporary(std::exchange(noted_, -1));
  kept_.clear();
  closeIfOpen(folder_);
}

std::optional<ReplacedFile::NotPutBack> ReplacedFile::putBack() {
  if (kept_.empty()) return std::nullopt;
  if (renameIn(folder_, leafOf(kept_), leafOf(target_)) != 0) {
    NotPutBack failure{systemReason(errno), kept_};
    const std::string earlier = earlierVersionNameFor(leafOf(target_), uniqueLetters());
    int moved = renameIn(folder_, leafOf(kept_), earlier, kRenameNoReplace);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
      moved = renameIn(folder_, leafOf(kept_), earlier);
    }
    if (moved == 0) failure.keptAt = besideTarget(target_, earlier);
    release();
    return failure;
  }
  release();
  return std::nullopt;
}

void ReplacedFile::drop() {
  if (kept_.empty()) return;
  ::unlinkat(folder_, leafOf(kept_).c_str(), 0);
  release();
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

std::optional<std::string> whyNotReplaceable(const std::string& path) {
  const std::optional<FileFlags> file = fileFlagsOf(path.c_str());
  if (!file) return std::nullopt;  // the rename tells what is wrong
  if (file->immutable) return tr("it is immutable (chattr +i)");
  if (file->appendOnly) return tr("it may only be appended to (chattr +a)");
  if (file->mountRoot) return tr("it is a mount point");
  struct stat folder {};
  if (::stat(folderOf(path).c_str(), &folder) != 0) return std::nullopt;
  // Only a file's owner, the folder's owner or root may replace a file in
  // a folder with the sticky bit (/tmp).
  const uid_t user = ::geteuid();
  if ((folder.st_mode & S_ISVTX) != 0 && user != 0 && file->owner != user &&
      folder.st_uid != user) {
    return tr("it belongs to another user in a folder where only a file's owner may replace it");
  }
  return std::nullopt;
}

// A temporary is stale when no run holds its lock; only the user's own
// regular files are looked at.
void removeStaleTemporariesOf(const std::string& target) {
  const int listing = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return;
  }
  const std::string leaf = leafOf(target);
  while (const dirent* entry = ::readdir(folder)) {
    if (!isTemporaryNameOf(entry->d_name, leaf)) continue;
    int fd = ::openat(listing, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
      fd = ::openat(listing, entry->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    const bool own = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    if (own && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(listing, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(folder);
}

}  // namespace magcircuit
