// SPDX-License-Identifier: MIT
#include "report/file_replace.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace magcircuit {

#ifdef _WIN32
namespace {

std::wstring widened(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string reason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// A new file of the program's own beside the target: a file of the user's
// that has the name is never taken over.
HANDLE createTemporary(const std::wstring& target, std::wstring& name) {
  const std::wstring stem = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-";
  for (int n = 0; n < 1000; ++n) {
    name = stem + std::to_wstring(n) + L".new";
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view contents) {
  const std::wstring target = widened(path);
  std::wstring temporary;
  const HANDLE file = createTemporary(target, temporary);
  if (file == INVALID_HANDLE_VALUE) return reason(::GetLastError());
  DWORD written = 0;
  const DWORD size = static_cast<DWORD>(contents.size());
  const bool ok = ::WriteFile(file, contents.data(), size, &written, nullptr) && written == size &&
                  ::FlushFileBuffers(file);
  const DWORD error = ::GetLastError();
  ::CloseHandle(file);
  if (ok && ::MoveFileExW(temporary.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return std::nullopt;
  }
  const DWORD failure = ok ? ::GetLastError() : error;
  ::DeleteFileW(temporary.c_str());
  return reason(failure);
}

#else
namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string reason(int error) {
  return std::strerror(error);
}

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

// New files get the permissions the user's umask leaves of rw-rw-rw-, as
// any file the user's programs create.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The rename is kept on the disk too once the folder is flushed.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& path, std::string_view contents) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return reason(errno);
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // An existing file keeps its permissions; a new one gets the usual ones.
  struct stat old {};
  const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
  const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, contents) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    return reason(!written ? writeError : closeError);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return reason(error);
  }
  flushFolder(folderOf(path));
  return std::nullopt;
}
#endif

}  // namespace magcircuit
