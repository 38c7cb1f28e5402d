// SPDX-License-Identifier: MIT
#pragma once
// Writing the report files off the key path: a thread of its own takes the
// newest contents and writes them, so a slow disk never holds up a key.
// Contents handed while a write is under way wait for it; newer ones
// replace them, as they hold everything the older ones held.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace magcircuit {

// A file's contents in pieces, shared with the writer: a part that stays
// the same from one write to the next is handed again, not copied.
using TextPieces = std::vector<std::shared_ptr<const std::string>>;

// The pieces joined into one text.
inline std::string joined(const TextPieces& pieces) {
  std::size_t size = 0;
  for (const auto& piece : pieces) size += piece->size();
  std::string text;
  text.reserve(size);
  for (const auto& piece : pieces) text += *piece;
  return text;
}

class ReportWriter {
 public:
  // One file's pieces each.
  using Contents = std::vector<TextPieces>;
  // `write` runs on the writer's thread, one call at a time.
  explicit ReportWriter(std::function<void(const Contents&)> write);
  ~ReportWriter() { finish(); }
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Returns at once; the thread starts with the first contents.
  void hand(Contents contents);
  // Waits until everything handed is written, then ends the thread.
  void finish();
  // Whether contents handed are still to be written, or being written.
  bool busy();

 private:
  void run();

  std::function<void(const Contents&)> write_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Contents> waiting_;
  bool ending_ = false;
  bool writing_ = false;
  std::thread thread_;
};

}  // namespace magcircuit
