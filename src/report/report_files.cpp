// SPDX-License-Identifier: MIT
#include "report/report_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "report/file_replace.h"

namespace magcircuit {
namespace {

namespace fs = std::filesystem;

std::string named(const std::string& path, const std::string& reason) {
  return "'" + path + "': " + reason;
}

// The paths are UTF-8 on every platform.
fs::path fileSystemPath(const std::string& path) {
  return fs::path(std::u8string(path.begin(), path.end()));
}

// What a file held before the run first wrote it.
struct Earlier {
  enum class Kind { None, Contents, Unreadable } kind = Kind::None;
  std::string contents;
};

Earlier earlierOf(const std::string& path) {
  std::error_code error;
  if (!fs::exists(fileSystemPath(path), error)) return {};
  std::ifstream in(fileSystemPath(path), std::ios::binary);
  std::ostringstream text;
  if (!in || !(text << in.rdbuf())) return {Earlier::Kind::Unreadable, {}};
  return {Earlier::Kind::Contents, text.str()};
}

// Puts a file back as it was before the run; one that could not be read is
// left alone, as it was written.
void putBack(const std::string& path, const Earlier& earlier) {
  std::error_code error;
  switch (earlier.kind) {
    case Earlier::Kind::None:
      fs::remove(fileSystemPath(path), error);
      break;
    case Earlier::Kind::Contents:
      (void)replaceFile(path, earlier.contents);
      break;
    case Earlier::Kind::Unreadable:
      break;
  }
}

}  // namespace

void ReportFiles::add(std::string path, Contents contents) {
  files_.push_back(File{std::move(path), contents, std::nullopt});
}

std::optional<std::string> ReportFiles::create(const RunLog& log) {
  // The program does not start when a file cannot be created, so the files
  // written before it are put back: an earlier run's report keeps its work.
  std::vector<std::pair<const File*, Earlier>> written;
  for (const File& file : files_) {
    Earlier earlier = earlierOf(file.path);
    if (auto reason = replaceFile(file.path, file.contents(log))) {
      for (const auto& [done, before] : written) putBack(done->path, before);
      return named(file.path, *reason);
    }
    written.emplace_back(&file, std::move(earlier));
  }
  return std::nullopt;
}

void ReportFiles::write(const RunLog& log) {
  for (File& file : files_) {
    std::optional<std::string> reason = replaceFile(file.path, file.contents(log));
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
