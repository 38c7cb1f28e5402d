// SPDX-License-Identifier: MIT
#pragma once
// The report files the user asked for on the command line, written whole
// after every change of the run log. A file that cannot be created is told
// before the screen is taken; a later failed write only leaves a message
// for the end, so the screen is never disturbed.
#include <optional>
#include <string>
#include <vector>

#include "core/run_log.h"

namespace magcircuit {

class ReportFiles {
 public:
  using Contents = std::string (*)(const RunLog&);

  // A file at `path` that is to hold `contents` of the log.
  void add(std::string path, Contents contents);
  bool empty() const { return files_.empty(); }

  // Writes every file from the log as it is now (at the start: empty).
  // Returns "'path': reason" for the first file that cannot be written;
  // the files written before it are then put back as they were.
  std::optional<std::string> create(const RunLog& log);

  // Writes every file again; a failure is kept for failures().
  void write(const RunLog& log);

  // One line per file whose writing failed, "'path': reason", the first
  // failure of each; empty when all went well.
  std::vector<std::string> failures() const;

 private:
  struct File {
    std::string path;
    Contents contents;
    std::optional<std::string> failure;
  };
  std::vector<File> files_;
};

}  // namespace magcircuit
