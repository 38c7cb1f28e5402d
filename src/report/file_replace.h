// SPDX-License-Identifier: MIT
#pragma once
// Writing a file whole, so that a reader (or a power cut) never finds half
// of it: the new contents go to a temporary file in the same folder
// (".NAME.magcircuit-XXXXXX", so a person can tell whose it is), are
// flushed to the disk and then renamed over the old file. The temporary is
// made and renamed relative to its folder (Unix) or by the long form of
// its path (Windows), so any path the system takes for the file works, and
// it is held (locked, or open) while it exists, so that a later start can
// tell a temporary of a live run from one a killed run left.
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
class ReplacedFile;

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
  // The same, keeping the file it replaces under a temporary name in
  // `replaced`, which can put it back. On a failure nothing has changed.
  std::optional<std::string> putInPlaceKeeping(ReplacedFile& replaced);
  void discard();

  const std::string& temporaryPath() const { return temporary_; }

 private:
  void release();

  std::string target_;
  std::string temporary_;  // empty when there is none
  int noted_ = -1;         // its place among the remembered temporaries
  int folder_ = -1;        // Unix: the folder, which names are taken relative to
  int file_ = -1;          // Unix: the temporary, open and locked while it exists
};

// The file a new version took the place of, kept under a temporary name
// until it is put back or dropped. One that is neither is dropped when it
// goes.
class ReplacedFile {
 public:
  ReplacedFile() = default;
  ReplacedFile(ReplacedFile&& other) noexcept;
  ReplacedFile& operator=(ReplacedFile&& other) noexcept;
  ~ReplacedFile() { drop(); }

  // Why an old file could not take its name again, and where it stays.
  struct NotPutBack {
    std::string reason;
    std::string keptAt;
  };
  // The old file takes its name again, in place of the new version, which
  // is gone: the same file, with its contents, mode and times. Where it
  // cannot, it is moved to earlierVersionNameFor() beside it (or, failing
  // that too, stays where it was kept), never to be removed by the program.
  std::optional<NotPutBack> putBack();
  // Removes the old file; the new version stays.
  void drop();

  // Where the old file is kept; empty when there is none.
  const std::string& keptPath() const { return kept_; }

 private:
  friend class NewVersion;
  void release();

  std::string target_;
  std::string kept_;  // empty when there is none
  int noted_ = -1;
  int folder_ = -1;  // Unix, as in NewVersion
};

// Why `path`, an existing file, could not be replaced, found without
// opening it: immutable, append-only, a mount point, another user's in a
// shared folder (Unix); read-only (Windows). None when it looks replaceable.
std::optional<std::string> whyNotReplaceable(const std::string& path);

// Removes the temporaries of the file `target` that a run which was killed
// left beside it (by their name; only those no live run holds, and only
// the user's own).
void removeStaleTemporariesOf(const std::string& target);

// For tests: the `n`-th rename from now on (1 the next) fails with the
// system's error `error`, and the `times` - 1 after it too; 0 stops the
// failing.
void failRenameForTesting(int n, int error, int times = 1);

// Makes the renames into `path`'s folder last a power cut: on Unix the
// folder itself is flushed; Windows writes its renames through.
void flushFolderOf(const std::string& path);

// The temporary name for `target`: ".NAME.magcircuit-" and `unique` in
// the same folder, NAME cut (at a character's start) where the whole would
// pass the longest name a folder takes.
std::string temporaryNameFor(const std::string& target, std::string_view unique);

// Removes a file the program made itself.
void removeFile(const std::string& path);

// The name an earlier version stays under when it cannot be put back:
// "NAME.magcircuit-earlier-" and `unique`, beside `target`.
std::string earlierVersionNameFor(const std::string& target, std::string_view unique);

// Writes one file whole (a new version, put in place, the folder flushed).
std::optional<std::string> replaceFile(const std::string& path, std::string_view contents,
                                       std::optional<unsigned> mode = std::nullopt);

}  // namespace magcircuit
