// SPDX-License-Identifier: MIT
#pragma once
// Writing a file whole, so that a reader (or a power cut) never finds half
// of it: the new contents go to a temporary file in the same folder
// (".NAME.magcircuit-XXXXXX", so a person can tell whose it is), are
// flushed to the disk and then renamed over the old file.
#include <optional>
#include <string>
#include <string_view>

namespace magcircuit {

// The folder a path names a file in ("." for a bare name).
std::string folderOf(const std::string& path);

// The system's words for an error number ("No space left on device").
std::string systemReason(int error);

// A new version of one file, written and flushed beside it under a
// temporary name, until it is put in place or given up. A version that is
// neither is given up when it goes.
class NewVersion {
 public:
  NewVersion() = default;
  NewVersion(NewVersion&& other) noexcept;
  NewVersion& operator=(NewVersion&& other) noexcept;
  ~NewVersion() { discard(); }

  // Writes `contents` for the file `target`, with the permission bits
  // `mode` (none: what the umask leaves of rw-rw-rw-). Returns the
  // reason when it cannot; nothing is then left behind.
  std::optional<std::string> write(const std::string& target, std::optional<unsigned> mode,
                                   std::string_view contents);
  // Renames the written version over its target. On a failure the
  // temporary file is removed and the target left as it was.
  std::optional<std::string> putInPlace();
  void discard();

  const std::string& temporaryPath() const { return temporary_; }

 private:
  std::string target_;
  std::string temporary_;  // empty when there is none
  int noted_ = -1;         // its place among the remembered temporaries
};

// Makes the renames into `path`'s folder last a power cut: on Unix the
// folder itself is flushed; Windows writes its renames through.
void flushFolderOf(const std::string& path);

// The temporary name for `target`: ".NAME.magcircuit-" and `unique` in
// the same folder, NAME cut (at a character's start) where the whole would
// pass the longest name a folder takes.
std::string temporaryNameFor(const std::string& target, std::string_view unique);

// Removes a file the program made itself.
void removeFile(const std::string& path);

// Writes one file whole (a new version, put in place, the folder flushed).
std::optional<std::string> replaceFile(const std::string& path, std::string_view contents,
                                       std::optional<unsigned> mode = std::nullopt);

}  // namespace magcircuit
