// SPDX-License-Identifier: MIT
#pragma once
// The report files the user asked for on the command line, written whole
// after every change of the run log. Each name must lead to a regular
// file or be new (report_target.h); a start that cannot create every file
// changes none of them. Later writes go to a thread of their own, so the
// keys never wait for the disk, and a failed write only leaves a message
// for the end, so the screen is never disturbed.
//
// Any number of files may be added, each with the layout that gives its
// contents from the log; every file gets the same protections. The part
// of a calculation that can no longer change (any but the last) is
// formatted once and kept, so a row costs the same at the hundredth
// calculation as at the first.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/run_log.h"
#include "report/file_replace.h"
#include "report/report_layout.h"
#include "report/report_target.h"
#include "report/report_writer.h"

namespace magcircuit {

class ReportFiles {
 public:
  ReportFiles();
  ~ReportFiles();
  ReportFiles(const ReportFiles&) = delete;
  ReportFiles& operator=(const ReportFiles&) = delete;

  // A file named `name` that is to hold the log in `layout`, which must
  // outlive this.
  void add(std::string name, const ReportLayout& layout);
  bool empty() const { return files_.empty(); }

  // Looks at every name and writes every file from the log as it is now
  // (at the start: empty). Returns the sentence that tells why a file
  // cannot be created; every named file is then left exactly as it was
  // (the same file, its contents, mode and times), and no file's contents
  // have been read. A start that succeeds removes the temporaries a killed
  // run left beside the files.
  std::optional<std::string> create(const RunLog& log);

  // Hands the log's contents to the writer and returns at once.
  void write(const RunLog& log);

  // Waits until everything handed is on the disk (or has failed).
  void finish();

  // While contents handed are not yet on the disk: the sentence that tells
  // which files may not hold them, for a program that has to end before
  // they are. None when every write is done.
  std::optional<std::string> unfinishedWrites();

  // After finish(): a sentence for each file that does not hold the last
  // contents handed to it. Empty when every file is complete.
  std::vector<std::string> failures() const;
  // A sentence for each file that is complete although a write of it
  // failed on the way.
  std::vector<std::string> notes() const;

 private:
  struct File {
    std::string name;
    const ReportLayout* layout;
    // The parts of the calculations before the last, formatted once.
    std::vector<std::shared_ptr<const std::string>> kept;
    ReportTarget target;
    std::optional<std::string> firstFailure;
    std::optional<std::string> lastFailure;  // of the latest write
  };
  std::optional<std::string> refusal(const File& file, const std::string& reason) const;
  std::optional<std::string> sameFileAsAnother(
      const std::vector<std::optional<FileIdentity>>& ids) const;
  std::optional<std::string> putAllInPlace(std::vector<NewVersion>& versions,
                                           std::vector<std::optional<FileIdentity>>& ids);
  TextPieces piecesOf(File& file, const RunLog& log);
  void writeAll(const std::vector<TextPieces>& contents);

  std::vector<File> files_;
  mutable std::mutex mutex_;  // the failures, which the writer's thread sets
  std::unique_ptr<ReportWriter> writer_;
};

}  // namespace magcircuit
