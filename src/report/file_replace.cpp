// SPDX-License-Identifier: MIT
#include "report/file_replace.h"

#include <chrono>
#include <random>
#include <system_error>
#include <utility>

#include "report/temporary_registry.h"

#ifdef _WIN32
#include <windows.h>

#include "report/wide_path.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace magcircuit {
namespace {

// The longest file name the file systems take: 255 bytes on Linux, 255
// UTF-16 units (never fewer than the bytes of UTF-8) on Windows.
constexpr std::size_t kLongestName = 255;
constexpr std::string_view kMark = ".magcircuit-";
constexpr int kTries = 100;

#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

// Six letters or digits, different in every call and every process.
std::string uniqueLetters() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random = [] {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                       static_cast<unsigned>(now >> 32)};
    return std::mt19937_64(seed);
  }();
  std::string letters;
  for (int k = 0; k < 6; ++k) letters += kAlphabet[random() % kAlphabet.size()];
  return letters;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string systemReason(int error) {
  return std::generic_category().message(error);
}

std::string temporaryNameFor(const std::string& target, std::string_view unique) {
  const std::size_t slash = target.find_last_of(kSeparators);
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::size_t room = kLongestName - 1 - kMark.size() - unique.size();
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return folder + "." + name + std::string(kMark) + std::string(unique);
}

NewVersion::NewVersion(NewVersion&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      noted_(std::exchange(other.noted_, -1)) {}

NewVersion& NewVersion::operator=(NewVersion&& other) noexcept {
  if (this != &other) {
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    noted_ = std::exchange(other.noted_, -1);
  }
  return *this;
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view contents,
                                       std::optional<unsigned> mode) {
  NewVersion version;
  if (auto reason = version.write(path, mode, contents)) return reason;
  if (auto reason = version.putInPlace()) return reason;
  flushFolderOf(path);
  return std::nullopt;
}

#ifdef _WIN32
namespace {

std::string reason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

}  // namespace

std::optional<std::string> NewVersion::write(const std::string& target, std::optional<unsigned>,
                                             std::string_view contents) {
  discard();
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string name;
  for (int n = 0; n < kTries && file == INVALID_HANDLE_VALUE; ++n) {
    name = temporaryNameFor(target, uniqueLetters());
    file = ::CreateFileW(widened(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return reason(::GetLastError());
  target_ = target;
  temporary_ = name;
  noted_ = rememberTemporary(name);
  DWORD written = 0;
  const DWORD size = static_cast<DWORD>(contents.size());
  const bool ok = ::WriteFile(file, contents.data(), size, &written, nullptr) && written == size &&
                  ::FlushFileBuffers(file);
  const DWORD error = ::GetLastError();
  ::CloseHandle(file);
  if (ok) return std::nullopt;
  discard();
  return reason(error);
}

std::optional<std::string> NewVersion::putInPlace() {
  if (::MoveFileExW(widened(temporary_).c_str(), widened(target_).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    forgetTemporary(std::exchange(noted_, -1));
    temporary_.clear();
    return std::nullopt;
  }
  const DWORD error = ::GetLastError();
  discard();
  return reason(error);
}

void NewVersion::discard() {
  if (temporary_.empty()) return;
  ::DeleteFileW(widened(temporary_).c_str());
  forgetTemporary(std::exchange(noted_, -1));
  temporary_.clear();
}

void flushFolderOf(const std::string&) {}

void removeFile(const std::string& path) {
  ::DeleteFileW(widened(path).c_str());
}

#else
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
  for (int n = 0; n < kTries; ++n) {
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
#endif

}  // namespace magcircuit
