// SPDX-License-Identifier: MIT
#pragma once
// The two calls the Unix report files take from Linux alone, with what
// other systems (the browser's file system among them) do instead: a
// rename with flags, and a file's attributes.
#include <sys/types.h>

#include <optional>

namespace magcircuit {

// renameat2's flags: trade the two names' files, or refuse a name that exists.
inline constexpr unsigned kRenameExchange = 1u << 1;
inline constexpr unsigned kRenameNoReplace = 1u << 0;

// renameat2 on Linux; elsewhere -1 with errno ENOSYS, so the caller takes
// the plain rename.
int renameWithFlags(int folder, const char* from, const char* to, unsigned flags);

struct FileFlags {
  bool immutable = false;   // chattr +i
  bool appendOnly = false;  // chattr +a
  bool mountRoot = false;   // a mount point (a bind-mounted file)
  uid_t owner = 0;
};

// The file's own flags, followed through no link; none when it cannot be
// looked at. Where the system keeps no such flags they are all false.
std::optional<FileFlags> fileFlagsOf(const char* path);

}  // namespace magcircuit
