// SPDX-License-Identifier: MIT
#include "report/posix/linux_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

namespace magcircuit {

#ifdef __linux__
static_assert(kRenameExchange == RENAME_EXCHANGE && kRenameNoReplace == RENAME_NOREPLACE);

int renameWithFlags(int folder, const char* from, const char* to, unsigned flags) {
  return ::renameat2(folder, from, folder, to, flags);
}

std::optional<FileFlags> fileFlagsOf(const char* path) {
  struct statx file {};
  if (::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &file) != 0) {
    return std::nullopt;
  }
  const auto has = [&file](std::uint64_t attribute) {
    return (file.stx_attributes_mask & attribute) != 0 && (file.stx_attributes & attribute) != 0;
  };
  return FileFlags{has(STATX_ATTR_IMMUTABLE), has(STATX_ATTR_APPEND), has(STATX_ATTR_MOUNT_ROOT),
                   static_cast<uid_t>(file.stx_uid)};
}
#else
int renameWithFlags(int, const char*, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}

std::optional<FileFlags> fileFlagsOf(const char* path) {
  struct stat file {};
  if (::lstat(path, &file) != 0) return std::nullopt;
  return FileFlags{false, false, false, file.st_uid};
}
#endif

}  // namespace magcircuit
