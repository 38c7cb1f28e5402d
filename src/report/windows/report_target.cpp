// SPDX-License-Identifier: MIT
// Which file a report name leads to on Windows.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cwctype>
#include <string_view>

#include "messages/messages.h"
#include "report/file_replace.h"
#include "report/report_target.h"
#include "report/windows/wide_path.h"

namespace magcircuit {

namespace {

// Names Windows gives its devices in every folder, with any extension:
// "NUL.txt" is the null device too. COM and LPT take the digits 1 to 9 and
// the superscripts ¹, ² and ³, which Windows counts as digits there; COM0
// and LPT0 are not among the names its naming rules reserve, and a file
// of that name is an ordinary file.
bool isDeviceName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  static const std::array<std::string_view, 6> kPlain = {"NUL", "CON",    "PRN",
                                                         "AUX", "CONIN$", "CONOUT$"};
  if (std::find(kPlain.begin(), kPlain.end(), base) != kPlain.end()) return true;
  if (!base.starts_with("COM") && !base.starts_with("LPT")) return false;
  const std::string_view number = std::string_view(base).substr(3);
  static const std::array<std::string_view, 3> kSuperscripts = {"\u00b9", "\u00b2", "\u00b3"};
  if (number.size() == 1) return number[0] >= '1' && number[0] <= '9';
  return std::find(kSuperscripts.begin(), kSuperscripts.end(), number) != kSuperscripts.end();
}

// A ":" after the drive ("C:") names an alternate data stream of a file
// ("a.txt:notes" is a hidden part of a.txt): never a report file of its
// own. The long forms "\\?\" and "\\.\" come before the drive.
bool namesAStream(const std::string& path) {
  std::string_view rest = path;
  for (std::string_view prefix : {"\\\\?\\", "\\\\.\\", "//?/", "//./"}) {
    if (rest.starts_with(prefix)) rest.remove_prefix(prefix.size());
  }
  const bool drive = rest.size() >= 2 && rest[1] == ':' &&
                     std::isalpha(static_cast<unsigned char>(rest[0])) != 0 &&
                     static_cast<unsigned char>(rest[0]) < 0x80;
  if (drive) rest.remove_prefix(2);
  return rest.find(':') != std::string_view::npos;
}

std::optional<FileIdentity> identityOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

HANDLE openForLooking(const std::wstring& path, DWORD flags) {
  return ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// What a link leads to, as a path of the file system.
std::optional<std::string> finalPath(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return narrowed(path);
    }
    path.resize(length + 1);
  }
}

}  // namespace

std::variant<ReportTarget, std::string> examineReportName(const std::string& name) {
  if (namesAStream(name)) return tr("a ':' after the drive names a stream of another file");
  if (isDeviceName(name)) return tr("it is a device");
  const std::wstring wide = systemPath(name);
  HANDLE file = openForLooking(wide, FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) return ReportTarget{name, std::nullopt, std::nullopt};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(file, &info);
  std::string path = name;
  if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link: the file it leads to is the one replaced.
    ::CloseHandle(file);
    file = openForLooking(wide, 0);
    if (file == INVALID_HANDLE_VALUE) return tr("it is a link that leads nowhere");
    const std::optional<std::string> target = finalPath(file);
    if (!target) {
      ::CloseHandle(file);
      return tr("it is a link that leads nowhere");
    }
    path = *target;
    ::GetFileInformationByHandle(file, &info);
  }
  const DWORD type = ::GetFileType(file);
  const std::optional<FileIdentity> identity = identityOfHandle(file);
  ::CloseHandle(file);
  if (type != FILE_TYPE_DISK) return tr("it is a device");
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return tr("it is a folder");
  return ReportTarget{path, identity, std::nullopt};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  const HANDLE file = openForLooking(systemPath(path), FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identityOfHandle(file);
  ::CloseHandle(file);
  return identity;
}

}  // namespace magcircuit
