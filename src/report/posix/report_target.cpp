// SPDX-License-Identifier: MIT
// Which file a report name leads to on Unix.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "messages/messages.h"
#include "report/file_replace.h"
#include "report/report_target.h"

namespace magcircuit {

namespace {

FileIdentity identityOfStat(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// What a file is, for a sentence: "a FIFO", "a device", "a folder".
std::string kindOf(const struct stat& info) {
  if (S_ISFIFO(info.st_mode)) return tr("a FIFO");
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return tr("a device");
  if (S_ISDIR(info.st_mode)) return tr("a folder");
  if (S_ISSOCK(info.st_mode)) return tr("a socket");
  if (S_ISLNK(info.st_mode)) return tr("a symbolic link");
  return tr("not a regular file");
}

// A link in a folder where anyone may put one but only its owner remove
// it (/tmp): one of another user's may lead anywhere that user chose.
bool foreignLinkInSharedFolder(const std::string& name, const struct stat& link) {
  struct stat folder {};
  if (::stat(folderOf(name).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid();
}

std::optional<std::string> linkText(const std::string& name) {
  std::vector<char> text(PATH_MAX + 1);
  const ssize_t length = ::readlink(name.c_str(), text.data(), text.size());
  if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return std::nullopt;
  return std::string(text.data(), static_cast<std::size_t>(length));
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The regular file at `path` seen through a descriptor that no open can
// block on or follow a link with, so that it is the file lstat saw.
std::variant<ReportTarget, std::string> confirmedRegular(const std::string& path,
                                                         const struct stat& seen) {
#ifdef O_PATH
  constexpr int kLookOnly = O_PATH;
#else
  constexpr int kLookOnly = O_RDONLY;
#endif
  const int fd = ::open(path.c_str(), kLookOnly | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info = seen;
  if (fd >= 0) {
    const bool looked = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!looked) return systemReason(errno);
  } else if (errno != EACCES) {
    return systemReason(errno);
  }
  if (!S_ISREG(info.st_mode)) return fill(tr("it is %s"), kindOf(info));
  if (identityOfStat(info) != identityOfStat(seen))
    return tr("it was replaced while it was looked at");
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
  const std::string target = text->starts_with('/') || name.find('/') == std::string::npos
                                 ? *text
                                 : folderOf(name) + "/" + *text;
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno != ENOENT) return systemReason(errno);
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
  if (::lstat(name.c_str(), &info) != 0) {
    // A new name; a folder that does not exist is told when the file is made.
    if (errno == ENOENT) return ReportTarget{name, std::nullopt, std::nullopt};
    return systemReason(errno);
  }
  if (S_ISLNK(info.st_mode)) return throughLink(name, info);
  if (!S_ISREG(info.st_mode)) return fill(tr("it is %s"), kindOf(info));
  return confirmedRegular(name, info);
}

std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOfStat(info);
}

}  // namespace magcircuit
