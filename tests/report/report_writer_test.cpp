// SPDX-License-Identifier: MIT
// The report files' writer: handing contents returns at once, however long
// a write takes; contents handed during a write wait, the newest replacing
// older ones; finishing waits for the last.
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace magcircuit {
namespace {

ReportWriter::Contents oneFile(const std::string& text) {
  return {TextPieces{std::make_shared<const std::string>(text)}};
}

// A write that takes as long as the test says.
class HeldDisk {
 public:
  void write(const ReportWriter::Contents& contents) {
    std::unique_lock<std::mutex> lock(mutex_);
    started_.push_back(joined(contents.front()));
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_ >= started_.size(); });
  }
  void waitForStarted(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return started_.size() >= count; });
  }
  void releaseAll() {
    const std::lock_guard<std::mutex> lock(mutex_);
    released_ = 1000;
    changed_.notify_all();
  }
  std::vector<std::string> started() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return started_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> started_;
  std::size_t released_ = 0;
};

TEST(ReportWriter, HandsWithoutWaitingAndWritesTheNewestAfterAWrite) {
  HeldDisk disk;
  ReportWriter writer([&disk](const ReportWriter::Contents& c) { disk.write(c); });
  writer.hand(oneFile("row 1"));
  disk.waitForStarted(1);
  // The disk holds the first write: these return at once, and only the
  // newest of them is written next.
  writer.hand(oneFile("row 2"));
  writer.hand(oneFile("row 3"));
  disk.releaseAll();
  writer.finish();
  EXPECT_EQ(disk.started(), (std::vector<std::string>{"row 1", "row 3"}));
}

TEST(ReportWriter, FinishingWithNothingHandedReturns) {
  int writes = 0;
  ReportWriter writer([&writes](const ReportWriter::Contents&) { ++writes; });
  writer.finish();
  writer.hand(oneFile("after"));
  writer.finish();
  EXPECT_EQ(writes, 1);
}

}  // namespace
}  // namespace magcircuit
