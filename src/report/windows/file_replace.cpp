// SPDX-License-Identifier: MIT
// Files written whole on Windows: a temporary created new, flushed, and
// moved over the old file with its rename written through.
#include <windows.h>

#include <system_error>
#include <utility>

#include "report/file_replace.h"
#include "report/temporary_registry.h"
#include "report/unique_name.h"
#include "report/windows/wide_path.h"

namespace magcircuit {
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
  for (int n = 0; n < kTemporaryTries && file == INVALID_HANDLE_VALUE; ++n) {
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

}  // namespace magcircuit
