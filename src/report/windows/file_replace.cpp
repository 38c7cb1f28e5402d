// SPDX-License-Identifier: MIT
// Files written whole on Windows: a temporary created new, held open while
// it is written and flushed, and moved over the old file with its rename
// written through. Paths go in the long form where they need it.
#include <windows.h>

#include <system_error>
#include <utility>

#include "messages/messages.h"
#include "report/file_replace.h"
#include "report/temporary_registry.h"
#include "report/unique_name.h"
#include "report/windows/wide_path.h"

namespace magcircuit {
namespace {

std::string reason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// Every rename of a file goes through here, where a test can make one fail.
bool moveFile(const std::string& from, const std::string& to, DWORD flags) {
  if (const int fault = injectedRenameFault(); fault != 0) {
    ::SetLastError(static_cast<DWORD>(fault));
    return false;
  }
  return ::MoveFileExW(systemPath(from).c_str(), systemPath(to).c_str(),
                       flags | MOVEFILE_WRITE_THROUGH);
}

std::string leafOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Opened for no one else, so a later start cannot remove it while it is
// written.
std::optional<std::string> NewVersion::write(const std::string& target, std::optional<unsigned>,
                                             std::string_view contents) {
  discard();
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string name;
  for (int n = 0; n < kTemporaryTries && file == INVALID_HANDLE_VALUE; ++n) {
    name = temporaryNameFor(target, uniqueLetters());
    file = ::CreateFileW(systemPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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

void NewVersion::release() {
  forgetTemporary(std::exchange(noted_, -1));
  temporary_.clear();
}

std::optional<std::string> NewVersion::putInPlace() {
  if (moveFile(temporary_, target_, MOVEFILE_REPLACE_EXISTING)) {
    release();
    return std::nullopt;
  }
  const DWORD error = ::GetLastError();
  discard();
  return reason(error);
}

// The old file is first moved aside under a temporary name of its own.
std::optional<std::string> NewVersion::putInPlaceKeeping(ReplacedFile& replaced) {
  replaced.drop();
  const std::string kept = temporaryNameFor(target_, uniqueLetters());
  if (!moveFile(target_, kept, 0)) {
    const DWORD error = ::GetLastError();
    discard();
    return reason(error);
  }
  if (!moveFile(temporary_, target_, 0)) {
    const DWORD error = ::GetLastError();
    moveFile(kept, target_, MOVEFILE_REPLACE_EXISTING);
    discard();
    return reason(error);
  }
  replaced.target_ = target_;
  replaced.kept_ = kept;
  replaced.noted_ = rememberTemporary(kept);
  release();
  return std::nullopt;
}

void NewVersion::discard() {
  if (temporary_.empty()) return;
  ::DeleteFileW(systemPath(temporary_).c_str());
  release();
}

void ReplacedFile::release() {
  forgetTemporary(std::exchange(noted_, -1));
  kept_.clear();
}

std::optional<ReplacedFile::NotPutBack> ReplacedFile::putBack() {
  if (kept_.empty()) return std::nullopt;
  if (!moveFile(kept_, target_, MOVEFILE_REPLACE_EXISTING)) {
    NotPutBack failure{reason(::GetLastError()), kept_};
    const std::string earlier = earlierVersionNameFor(target_, uniqueLetters());
    if (moveFile(kept_, earlier, 0)) failure.keptAt = earlier;
    release();
    return failure;
  }
  release();
  return std::nullopt;
}

void ReplacedFile::drop() {
  if (kept_.empty()) return;
  ::DeleteFileW(systemPath(kept_).c_str());
  release();
}

void flushFolderOf(const std::string&) {}

void removeFile(const std::string& path) {
  ::DeleteFileW(systemPath(path).c_str());
}

std::optional<std::string> whyNotReplaceable(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return tr("it is read-only");
  }
  return std::nullopt;
}

// A temporary a live run is writing is open for no one else, so it cannot
// be removed; one that was left can.
void removeStaleTemporariesOf(const std::string& target) {
  const std::string folder = folderOf(target);
  const std::string leaf = leafOf(target);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(systemPath(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = narrowed(found.cFileName);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (isTemporaryNameOf(name, leaf)) ::DeleteFileW(systemPath(folder + "\\" + name).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

}  // namespace magcircuit
