// SPDX-License-Identifier: MIT
#include "report/report_target.h"

#include "messages/messages.h"
#include "report/file_replace.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>

#include "report/wide_path.h"
#else
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>
#endif

namespace magcircuit {

#ifdef _WIN32
namespace {

// Names Windows gives its devices in every folder, with any extension:
// "NUL.txt" is the null device too.
bool isDeviceName(const std::string& path) {
  // The colon counts as a separator too, so the drive in "C:NUL" does not hide the device name.
  const std::size_t slash = path.find_last_of("\\/:");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // The cut is at the first dot, and trailing spaces go after it: "C:/x/nul .txt" gives "nul
  // .txt", then "nul ", then "nul", which is compared in capitals.
  base = base.substr(0, base.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::transform(base.begin(), base.end(), base.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  static const std::array<std::string_view, 6> kPlain = {"NUL", "CON",    "PRN",
                                                         "AUX", "CONIN$", "CONOUT$"};
  if (std::find(kPlain.begin(), kPlain.end(), base) != kPlain.end()) return true;
  // The length is tested first, so base[3] exists when it is read. COM1 to COM9 match; COM10 is
  // too long.
  const bool numbered = base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT"));
  return numbered && base[3] >= '1' && base[3] <= '9';
}

std::optional<FileIdentity> identityOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return std::nullopt;
  // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
  // undefined. High 1 and low 2 give 4294967298.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Asks for attributes only and shares everything, so other programs using the file are not
// disturbed, and OPEN_EXISTING creates nothing. The backup flag is what lets a folder be opened.
// The caller must close the handle.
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
    // On success the length leaves out the terminator, so it is below the buffer size. Otherwise
    // it is the size needed, and the loop asks again with a larger buffer.
    if (length < path.size()) {
      path.resize(length);
      return narrowed(path);
    }
    path.resize(length + 1);
  }
}

}  // namespace

std::variant<ReportTarget, std::string> examineReportName(const std::string& name) {
  // The name is judged as text before anything is opened, so a device is refused without being
  // touched.
  if (isDeviceName(name)) return tr("it is a device");
  const std::wstring wide = widened(name);
  HANDLE file = openForLooking(wide, FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) return ReportTarget{name, std::nullopt, std::nullopt};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(file, &info);
  std::string path = name;
  if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A link: the file it leads to is the one replaced.
    ::CloseHandle(file);
    // Without the reparse flag the same name now opens what the link leads to.
    file = openForLooking(wide, 0);
    if (file == INVALID_HANDLE_VALUE) return tr("it is a link that leads nowhere");
    const std::optional<std::string> target = finalPath(file);
    if (!target) {
      ::CloseHandle(file);
      return tr("it is a link that leads nowhere");
    }
    // From here on the path, the attributes and the identity all describe the file behind the
    // link.
    path = *target;
    ::GetFileInformationByHandle(file, &info);
  }
  // Type and identity need the open handle, so both are taken before it is closed; the refusals
  // come after, and one close serves them all.
  const DWORD type = ::GetFileType(file);
  const std::optional<FileIdentity> identity = identityOfHandle(file);
  ::CloseHandle(file);
  if (type != FILE_TYPE_DISK) return tr("it is a device");
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return tr("it is a folder");
  return ReportTarget{path, identity, std::nullopt};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  // The reparse flag makes a link answer with its own identity, not that of its target.
  const HANDLE file = openForLooking(widened(path), FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identityOfHandle(file);
  ::CloseHandle(file);
  return identity;
}

#else
namespace {

// An inode number is unique only within its device, so the two are kept together.
FileIdentity identityOfStat(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// What a file is, for a sentence: "a FIFO", "a device", "a folder".
std::string kindOf(const struct stat& info) {
  if (S_ISFIFO(info.st_mode)) return tr("a FIFO");
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return tr("a device");
  if (S_ISDIR(info.st_mode)) return tr("a folder");
  if (S_ISSOCK(info.st_mode)) return tr("a socket");
  // Reached for a link that leads to another link, since throughLink looks at the target with
  // lstat.
  if (S_ISLNK(info.st_mode)) return tr("a symbolic link");
  return tr("not a regular file");
}

// A link in a folder where anyone may put one but only its owner remove
// it (/tmp): one of another user's may lead anywhere that user chose.
bool foreignLinkInSharedFolder(const std::string& name, const struct stat& link) {
  struct stat folder {};
  if (::stat(folderOf(name).c_str(), &folder) != 0) return false;
  // Both bits are needed: the sticky bit limits removal, the other lets anyone write. Mode 1777
  // has both.
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid();
}

std::optional<std::string> linkText(const std::string& name) {
  std::vector<char> text(PATH_MAX + 1);
  const ssize_t length = ::readlink(name.c_str(), text.data(), text.size());
  // readlink neither ends the text with a zero nor reports a cut, so a result that fills the whole
  // buffer is taken as cut off and refused.
  if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(length));
}

bool isFolder(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as a folder.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The regular file at `path` seen through a descriptor that no open can
// block on or follow a link with, so that it is the file lstat saw.
std::variant<ReportTarget, std::string> confirmedRegular(const std::string& path,
                                                         const struct stat& seen) {
#ifdef O_PATH
  // O_PATH gives a descriptor for looking only, which needs no read permission on the file itself.
  constexpr int kLookOnly = O_PATH;
#else
  constexpr int kLookOnly = O_RDONLY;
#endif
  // O_NOFOLLOW keeps a link put there since lstat from being followed, O_NONBLOCK keeps a FIFO
  // from waiting for a writer, and O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), kLookOnly | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info = seen;
  if (fd >= 0) {
    const bool looked = ::fstat(fd, &info) == 0;
    ::close(fd);
    // A file that may not be read can still be a target, so EACCES is no refusal: info then keeps
    // what lstat saw.
    if (!looked) return systemReason(errno);
  } else if (errno != EACCES) {
    return systemReason(errno);
  }
  // The type is tested again because the name may have come to mean something else between lstat
  // and open.
  if (!S_ISREG(info.st_mode)) return fill(tr("it is %s"), kindOf(info));
  if (identityOfStat(info) != identityOfStat(seen))
    return tr("it was replaced while it was looked at");
  // Only the nine permission bits are kept: 0100644 becomes 0644, without the file type or the
  // set-user-ID bit.
  return ReportTarget{path, identityOfStat(info), static_cast<unsigned>(info.st_mode & 0777)};
}

// A link is followed once: to a regular file, or to a new name in a
// folder that exists.
std::variant<ReportTarget, std::string> throughLink(const std::string& name,
                                                    const struct stat& link) {
  if (foreignLinkInSharedFolder(name, link)) {
    return tr("it is a symbolic link of another user in a shared folder");
  }
  const std::optional<std::string> text = linkText(name);
  if (!text) return systemReason(errno);
  // A relative link counts from the folder of the link, not from the current one: "out/r.txt"
  // leading to "../a.txt" gives "out/../a.txt". A name without a slash lies in the current folder,
  // so its text serves as it is.
  const std::string target = text->starts_with('/') || name.find('/') == std::string::npos
                                 ? *text
                                 : folderOf(name) + "/" + *text;
  struct stat info {};
  // lstat stops at a second link, which the test for a regular file then refuses, so a chain is
  // never followed.
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return systemReason(errno);
    // ENOENT means either a missing file or a missing folder on the way; only the first can become
    // a new report.
    if (!isFolder(folderOf(target)))
      return tr("it is a symbolic link into a folder that does not exist");
    return ReportTarget{target, std::nullopt, std::nullopt};
  }
  if (!S_ISREG(info.st_mode)) return fill(tr("it is a symbolic link to %s"), kindOf(info));
  return confirmedRegular(target, info);
}

}  // namespace

std::variant<ReportTarget, std::string> examineReportName(const std::string& name) {
  struct stat info {};
  // lstat, not stat, so that a link is seen as a link and goes through the checks of throughLink.
  if (::lstat(name.c_str(), &info) != 0) {
    // A new name; a folder that does not exist is told when the file is made.
    if (errno == ENOENT) return ReportTarget{name, std::nullopt, std::nullopt};
    return systemReason(errno);
  }
  if (S_ISLNK(info.st_mode)) return throughLink(name, info);
  // FIFOs, devices and folders are refused here, before confirmedRegular opens anything.
  if (!S_ISREG(info.st_mode)) return fill(tr("it is %s"), kindOf(info));
  return confirmedRegular(name, info);
}

// ReportFiles::create calls this once the new files are in place, because a name that did not
// exist had no identity to compare.
std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOfStat(info);
}

#endif

}  // namespace magcircuit
