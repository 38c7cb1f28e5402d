// SPDX-License-Identifier: MIT
#include "report/report_writer.h"

#include <utility>

#include "report/thread_signals.h"

namespace magcircuit {

ReportWriter::ReportWriter(std::function<void(const Contents&)> write) : write_(std::move(write)) {}

void ReportWriter::hand(Contents contents) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_ = std::move(contents);
  }
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { run(); });
  } else {
    wake_.notify_one();
  }
}

void ReportWriter::finish() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
  ending_ = false;
}

bool ReportWriter::busy() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return waiting_.has_value() || writing_;
}

void ReportWriter::run() {
  keepOutsideSignalsAway();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_.has_value() || ending_; });
    if (!waiting_) return;
    const Contents contents = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    lock.unlock();
    write_(contents);
    lock.lock();
    writing_ = false;
  }
}

}  // namespace magcircuit
