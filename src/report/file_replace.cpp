// SPDX-License-Identifier: MIT
#include "report/file_replace.h"

#include <atomic>
#include <chrono>
#include <random>
#include <system_error>
#include <utility>

#include "report/platform_limits.h"
#include "report/unique_name.h"

namespace magcircuit {
namespace {

// The longest file name the file systems take: 255 bytes on Linux, 255
// UTF-16 units (never fewer than the bytes of UTF-8) on Windows.
constexpr std::size_t kLongestName = 255;
constexpr std::string_view kMark = ".magcircuit-";
// An earlier version that could not take its name back: no hidden name and
// no temporary's, so that no later start removes it as a stale temporary.
constexpr std::string_view kEarlierMark = ".magcircuit-earlier-";

std::atomic<int> gRenamesBeforeFault{0};
std::atomic<int> gFaultError{0};
std::atomic<int> gFailingRenames{0};

}  // namespace

void failRenameForTesting(int n, int error, int times) {
  gFaultError = error;
  gFailingRenames = times;
  gRenamesBeforeFault = n;
}

int injectedRenameFault() {
  if (gRenamesBeforeFault.load() <= 0) return 0;
  if (gRenamesBeforeFault > 1) {
    --gRenamesBeforeFault;
    return 0;
  }
  if (--gFailingRenames <= 0) gRenamesBeforeFault = 0;
  return gFaultError.load();
}

bool isTemporaryNameOf(std::string_view name, const std::string& leaf) {
  const std::string made = temporaryNameFor(leaf, "XXXXXX");
  const std::string_view prefix = std::string_view(made).substr(0, made.size() - 6);
  if (name.size() != made.size() || !name.starts_with(prefix)) return false;
  for (const char c : name.substr(prefix.size())) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter) return false;
  }
  return true;
}

std::string uniqueLetters() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random = [] {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now),
                       static_cast<unsigned>(now >> 32)};
    return std::mt19937_64(seed);
  }();
  std::string letters;
  for (int k = 0; k < 6; ++k) letters += kAlphabet[random() % kAlphabet.size()];
  return letters;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kPathSeparators);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string systemReason(int error) {
  return std::generic_category().message(error);
}

namespace {

// `lead` NAME `mark` `unique` in the folder of `target`, NAME cut (at a
// character's start) where the whole would pass the longest name a folder
// takes.
std::string nameBeside(const std::string& target, std::string_view lead, std::string_view mark,
                       std::string_view unique) {
  const std::size_t slash = target.find_last_of(kPathSeparators);
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::size_t room = kLongestName - lead.size() - mark.size() - unique.size();
  if (name.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return folder + std::string(lead) + name + std::string(mark) + std::string(unique);
}

}  // namespace

std::string temporaryNameFor(const std::string& target, std::string_view unique) {
  return nameBeside(target, ".", kMark, unique);
}

std::string earlierVersionNameFor(const std::string& target, std::string_view unique) {
  return nameBeside(target, "", kEarlierMark, unique);
}

NewVersion::NewVersion(NewVersion&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      noted_(std::exchange(other.noted_, -1)),
      folder_(std::exchange(other.folder_, -1)),
      file_(std::exchange(other.file_, -1)) {}

NewVersion& NewVersion::operator=(NewVersion&& other) noexcept {
  if (this != &other) {
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    noted_ = std::exchange(other.noted_, -1);
    folder_ = std::exchange(other.folder_, -1);
    file_ = std::exchange(other.file_, -1);
  }
  return *this;
}

ReplacedFile::ReplacedFile(ReplacedFile&& other) noexcept
    : target_(std::move(other.target_)),
      kept_(std::exchange(other.kept_, {})),
      noted_(std::exchange(other.noted_, -1)),
      folder_(std::exchange(other.folder_, -1)) {}

ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
  if (this != &other) {
    drop();
    target_ = std::move(other.target_);
    kept_ = std::exchange(other.kept_, {});
    noted_ = std::exchange(other.noted_, -1);
    folder_ = std::exchange(other.folder_, -1);
  }
  return *this;
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view contents,
                                       std::optional<unsigned> mode) {
  NewVersion version;
  if (auto reason = version.write(path, mode, contents)) return reason;
  if (auto reason = version.putInPlace()) return reason;
  flushFolderOf(path);
  return std::nullopt;
}

}  // namespace magcircuit
