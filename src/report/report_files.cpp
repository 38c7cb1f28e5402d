// SPDX-License-Identifier: MIT
#include "report/report_files.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "messages/messages.h"
#include "report/file_replace.h"
#include "report/report_writer.h"
#include "report/shown_name.h"
#include "report/thread_signals.h"

namespace magcircuit {
namespace {

// Each folder that got a file is flushed once, after all its renames.
void flushFolders(const std::vector<std::string>& paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    const std::string folder = folderOf(path);
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    flushFolderOf(path);
  }
}

}  // namespace

ReportFiles::ReportFiles() = default;

ReportFiles::~ReportFiles() {
  finish();
}

void ReportFiles::add(std::string name, const ReportLayout& layout) {
  files_.push_back(File{std::move(name), &layout, {}, {}, std::nullopt, std::nullopt});
}

// The head and the tail follow the whole log and the last calculation may
// still change: they are formatted anew; every calculation before the last
// is formatted the first time it is met there and kept.
TextPieces ReportFiles::piecesOf(File& file, const RunLog& log) {
  const ReportLayout& layout = *file.layout;
  const auto piece = [](std::string text) {
    return std::make_shared<const std::string>(std::move(text));
  };
  TextPieces pieces;
  if (layout.head) pieces.push_back(piece(layout.head(log)));
  const std::size_t count = layout.calculation ? log.calculations.size() : 0;
  if (file.kept.size() + 1 > count) file.kept.resize(count > 0 ? count - 1 : 0);
  for (std::size_t k = 0; k < count; ++k) {
    const int number = static_cast<int>(k) + 1;
    if (k + 1 == count) {
      pieces.push_back(piece(layout.calculation(number, log.calculations[k])));
      break;
    }
    if (k == file.kept.size()) {
      file.kept.push_back(piece(layout.calculation(number, log.calculations[k])));
    }
    pieces.push_back(file.kept[k]);
  }
  if (layout.tail) pieces.push_back(piece(layout.tail(log)));
  return pieces;
}

std::optional<std::string> ReportFiles::refusal(const File& file, const std::string& reason) const {
  return fillTwo(tr("cannot create the report file %s: %s"), shownName(file.name), reason);
}

// Two names of one file (a link, "./a", "R.txt" and "r.txt" where the
// file system folds case) would overwrite each other's report.
std::optional<std::string> ReportFiles::sameFileAsAnother(
    const std::vector<std::optional<FileIdentity>>& ids) const {
  for (std::size_t later = 1; later < ids.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (ids[later] && ids[later] == ids[earlier]) {
        return refusal(files_[later],
                       fill(tr("it is the same file as %s"), shownName(files_[earlier].name)));
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReportFiles::create(const RunLog& log) {
  std::vector<std::optional<FileIdentity>> ids;
  for (File& file : files_) {
    auto examined = examineReportName(file.name);
    if (const std::string* reason = std::get_if<std::string>(&examined)) {
      return refusal(file, *reason);
    }
    file.target = std::get<ReportTarget>(std::move(examined));
    ids.push_back(file.target.existing);
  }
  if (auto same = sameFileAsAnother(ids)) return same;
  // What can be told of a file that is to be replaced is told before
  // anything is written.
  for (const File& file : files_) {
    if (!file.target.existing) continue;
    if (auto reason = whyNotReplaceable(file.target.path)) return refusal(file, *reason);
  }
  // Every new version is written before any is put in place: a file that
  // cannot be created leaves every named file as it was.
  std::vector<NewVersion> versions(files_.size());
  for (std::size_t k = 0; k < files_.size(); ++k) {
    File& file = files_[k];
    if (auto reason =
            versions[k].write(file.target.path, file.target.mode, joined(piecesOf(file, log)))) {
      return refusal(file, *reason);
    }
  }
  std::optional<std::string> refused;
  withOutsideSignalsWaiting([&] { refused = putAllInPlace(versions, ids); });
  if (refused) return refused;
  std::vector<std::string> placed;
  for (const File& file : files_) placed.push_back(file.target.path);
  flushFolders(placed);
  // Only now, so that a refused start leaves the folders as they were.
  for (const File& file : files_) removeStaleTemporariesOf(file.target.path);
  return std::nullopt;
}

// The new names first: only once they exist can two of them show to be
// one file, and nothing of the user's has been replaced yet. Then each
// file replaced keeps the old one aside until all are in place; a rename
// that fails puts back every file replaced before it and removes every
// new name, so that the files are exactly as they were.
std::optional<std::string> ReportFiles::putAllInPlace(
    std::vector<NewVersion>& versions, std::vector<std::optional<FileIdentity>>& ids) {
  std::vector<std::string> made;
  std::vector<ReplacedFile> replaced(files_.size());
  const auto undone = [&](std::string refusal) {
    for (std::size_t k = replaced.size(); k-- > 0;) {
      if (auto failure = replaced[k].putBack()) {
        refusal += "; " + fillTwo(tr("its earlier version could not be put back (%s) and is "
                                     "kept as %s"),
                                  failure->reason, shownName(failure->keptAt));
      }
    }
    for (const std::string& path : made) removeFile(path);
    return refusal;
  };
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (files_[k].target.existing) continue;
    if (auto reason = versions[k].putInPlace()) return undone(*refusal(files_[k], *reason));
    made.push_back(files_[k].target.path);
  }
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (!files_[k].target.existing) ids[k] = identityOf(files_[k].target.path);
  }
  if (auto same = sameFileAsAnother(ids)) return undone(*same);
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (!files_[k].target.existing) continue;
    if (auto reason = versions[k].putInPlaceKeeping(replaced[k])) {
      return undone(*refusal(files_[k], *reason));
    }
  }
  for (ReplacedFile& file : replaced) file.drop();
  return std::nullopt;
}

void ReportFiles::write(const RunLog& log) {
  if (files_.empty()) return;
  std::vector<TextPieces> contents;
  for (File& file : files_) contents.push_back(piecesOf(file, log));
  if (!writer_) {
    writer_ = std::make_unique<ReportWriter>(
        [this](const std::vector<TextPieces>& handed) { writeAll(handed); });
  }
  writer_->hand(std::move(contents));
}

// On the writer's thread: every file's new version first, flushed, then
// the renames and one flush of each folder.
void ReportFiles::writeAll(const std::vector<TextPieces>& contents) {
  std::vector<NewVersion> versions(files_.size());
  std::vector<std::optional<std::string>> reasons(files_.size());
  for (std::size_t k = 0; k < files_.size(); ++k) {
    reasons[k] =
        versions[k].write(files_[k].target.path, files_[k].target.mode, joined(contents[k]));
  }
  std::vector<std::string> placed;
  for (std::size_t k = 0; k < files_.size(); ++k) {
    if (reasons[k]) continue;
    reasons[k] = versions[k].putInPlace();
    if (!reasons[k]) placed.push_back(files_[k].target.path);
  }
  flushFolders(placed);
  const std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t k = 0; k < files_.size(); ++k) {
    files_[k].lastFailure = reasons[k];
    if (reasons[k] && !files_[k].firstFailure) files_[k].firstFailure = reasons[k];
  }
}

void ReportFiles::finish() {
  if (writer_) writer_->finish();
}

std::optional<std::string> ReportFiles::unfinishedWrites() {
  if (!writer_ || !writer_->busy()) return std::nullopt;
  std::string names;
  for (const File& file : files_) names += (names.empty() ? "" : ", ") + shownName(file.name);
  return fill(tr("ended before the last write was on the disk: the report files %s may not "
                 "hold the last row"),
              names);
}

std::vector<std::string> ReportFiles::failures() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const File& file : files_) {
    if (!file.lastFailure) continue;
    lines.push_back(fillTwo(tr("cannot write the report file %s: %s (it holds an earlier state of "
                               "the work)"),
                            shownName(file.name), *file.lastFailure));
  }
  return lines;
}

std::vector<std::string> ReportFiles::notes() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const File& file : files_) {
    if (!file.firstFailure || file.lastFailure) continue;
    lines.push_back(fillTwo(tr("a write of the report file %s failed (%s), but a later one "
                               "succeeded: the file is complete"),
                            shownName(file.name), *file.firstFailure));
  }
  return lines;
}

}  // namespace magcircuit
