// SPDX-License-Identifier: MIT
#pragma once
// Writing the report files off the key path: a thread of its own takes the
// newest contents and writes them, so a slow disk never holds up a key.
// Contents handed while a write is under way wait for it; newer ones
// replace them, as they hold everything the older ones held.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace magcircuit {

class ReportWriter {
 public:
  using Contents = std::vector<std::string>;
  // `write` runs on the writer's thread, one call at a time.
  explicit ReportWriter(std::function<void(const Contents&)> write);
  ~ReportWriter() { finish(); }
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Returns at once; the thread starts with the first contents.
  void hand(Contents contents);
  // Waits until everything handed is written, then ends the thread.
  void finish();

 private:
  void run();

  std::function<void(const Contents&)> write_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Contents> waiting_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace magcircuit
