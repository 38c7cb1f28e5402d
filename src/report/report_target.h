// SPDX-License-Identifier: MIT
#pragma once
// Where a report file named by the user is written. Only a regular file,
// or a name that does not exist yet, may take a report: anything else (a
// FIFO, a device, a folder) would hang the program, fill the disk, swallow
// what the user types, or be replaced by a plain file. A symbolic link is
// resolved once, and the file it leads to is replaced in its own folder,
// so the link stays.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace magcircuit {

// Which file a name leads to: the device (volume) and the file's number on it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct ReportTarget {
  std::string path;  // the file replaced: the name itself, or what its link leads to
  // The file there now; none for a new name.
  std::optional<FileIdentity> existing;
  // Its permission bits, which the new versions keep (Unix); none for a
  // new name, which gets what the umask leaves of rw-rw-rw-.
  std::optional<unsigned> mode;
};

// The target of `name`, or why it cannot take a report, as the end of a
// sentence ("it is a FIFO"). Nothing is opened that could block, and no
// file's contents are read.
std::variant<ReportTarget, std::string> examineReportName(const std::string& name);

// The file `path` names now, followed through no link; none when there is
// none or it cannot be looked at.
std::optional<FileIdentity> identityOf(const std::string& path);

}  // namespace magcircuit
