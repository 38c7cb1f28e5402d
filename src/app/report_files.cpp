/*
 * Keeps a list of output files, each paired with a function that makes its text from the run log.
 * A first pass stops at the first file that cannot be replaced, while later passes try them all
 * and remember failures.
 */
#include "app/report_files.h"

#include "app/file_replace.h"

namespace magcircuit {
namespace {

std::string named(const std::string& path, const std::string& reason) {
  return "'" + path + "': " + reason;
}

}  // namespace

void ReportFiles::add(std::string path, Contents contents) {
  files_.push_back(File{std::move(path), contents, std::nullopt});
}

std::optional<std::string> ReportFiles::create(const RunLog& log) {
  for (const File& file : files_) {
    if (auto reason = replaceFile(file.path, file.contents(log))) return named(file.path, *reason);
  }
  return std::nullopt;
}

void ReportFiles::write(const RunLog& log) {
  for (File& file : files_) {
    std::optional<std::string> reason = replaceFile(file.path, file.contents(log));
    // Only a file's first failure is kept; a later successful write does not clear it.
    if (reason && !file.failure) file.failure = named(file.path, *reason);
  }
}

std::vector<std::string> ReportFiles::failures() const {
  std::vector<std::string> lines;
  for (const File& file : files_) {
    if (file.failure) lines.push_back(*file.failure);
  }
  return lines;
}

}  // namespace magcircuit
