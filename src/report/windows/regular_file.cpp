// SPDX-License-Identifier: MIT
// Reading a regular file on Windows: the handle opened first, then its type
// and attributes asked of it.
#include <windows.h>

#include <system_error>
#include <vector>

#include "messages/messages.h"
#include "report/regular_file.h"
#include "report/windows/wide_path.h"

namespace magcircuit {
namespace {

std::string reason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path,
                                           const std::function<bool(std::string_view)>& take) {
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder too, to be told apart below.
  const Handle file(::CreateFileW(widened(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return reason(::GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return tr("not a regular file");
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
      return reason(::GetLastError());
    }
    if (got == 0 || !take(std::string_view(buffer.data(), got))) return std::nullopt;
  }
}

}  // namespace magcircuit
