// SPDX-License-Identifier: MIT
#include "e2e/harness/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "e2e/harness/child_launch.h"
#include "e2e/harness/fd_io.h"

namespace magcircuit::e2e {

PtyProgram::PtyProgram(const RunOptions& options)
    : screen_(std::make_unique<TermScreen>(options.cols, options.rows)),
      replyDelay_(options.replyDelay) {
  if (options.quirks.any()) screen_->setQuirks(options.quirks);
  try {
    start(options);
  } catch (...) {
    release();
    throw;
  }
}

void PtyProgram::start(const RunOptions& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty failed: ") + strerror(errno));
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  setNonBlocking(master_);
  tcgetattr(slave_, &termiosBefore_);

  int errPipe[2] = {-1, -1};
  if (options.captureStderr && pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  stderrPipe_ = errPipe[0];
  ChildLaunch launch(options);
  pid_ = fork();
  if (pid_ < 0) {
    closeFd(errPipe[1]);
    throw std::runtime_error(std::string("fork failed: ") + strerror(errno));
  }
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(errPipe[1] >= 0 ? errPipe[1] : slave_, STDERR_FILENO);
    launch.exec();
  }
  closeFd(errPipe[1]);
  if (stderrPipe_ >= 0) setNonBlocking(stderrPipe_);
  launch.confirmExec();
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

PtyProgram::~PtyProgram() {
  release();
}

void PtyProgram::release() {
  if (!exit_ && pid_ > 0) {
    ::kill(-pid_, SIGKILL);  // its whole process group, helpers included
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitBlocking(pid_, status);
  }
  closeFd(master_);
  closeFd(slave_);
  closeFd(stderrPipe_);
  closeFd(pidfd_);
}

std::size_t PtyProgram::readOnce(Ms wait) {
  sendDueReplies();
  // Without a pidfd the child's end is only seen by asking, so ask often.
  if (pidfd_ < 0 && !exit_) wait = std::min(wait, Ms(10));
  if (!dueReplies_.empty()) {
    const auto untilDue = dueReplies_.front().at - std::chrono::steady_clock::now();
    wait = std::min(wait, std::max(Ms(0), std::chrono::ceil<Ms>(untilDue)));
  }
  pollfd fds[3];
  nfds_t count = 0;
  const auto add = [&](int fd) {
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  };
  add(master_);
  add(stderrPipe_);
  add(exit_ ? -1 : pidfd_);
  const int ready = poll(count ? fds : nullptr, count, static_cast<int>(wait.count()));
  std::size_t bytes = 0;
  if (ready <= 0) {
    if (pidfd_ < 0) reap(WNOHANG);
    return 0;
  }
  if (master_ >= 0) {
    std::string chunk;
    const bool open = readAvailable(master_, chunk, bytes);
    if (!chunk.empty()) {
      raw_ += chunk;
      feedAndReply(chunk);
    }
    // EIO: the terminal's other side is gone; keep the fd for nothing more.
    if (!open) closeFd(master_);
  }
  if (stderrPipe_ >= 0 && !readAvailable(stderrPipe_, stderr_, bytes)) closeFd(stderrPipe_);
  reap(WNOHANG);
  return bytes;
}

bool PtyProgram::reap(int options) {
  if (exit_) return true;
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, options);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return false;
  exit_ = ExitStatus::fromWaitStatus(status);
  closeFd(pidfd_);
  return true;
}

void PtyProgram::send(std::string_view bytes) {
  const auto deadline = Clock::now() + kDefaultTimeout;
  while (!bytes.empty()) {
    if (master_ < 0) return;  // the terminal was closed: nothing to type into
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return;
    if (Clock::now() >= deadline) throw std::runtime_error("the program reads no more input");
    readOnce(Ms(5));  // input is full: let the program drain it
  }
}

void PtyProgram::holdReplies(bool hold) {
  holdReplies_ = hold;
  if (hold) return;
  const auto now = std::chrono::steady_clock::now();
  for (DueReply& reply : dueReplies_) reply.at = std::min(reply.at, now);
  sendDueReplies();
}

void PtyProgram::answerAtLineRate(double bytesPerSecond) {
  lineRate_ = bytesPerSecond;
  lineFreeAt_ = std::chrono::steady_clock::now();
}

// The answers to what was just fed go back at `at`, or when released.
void PtyProgram::queueReplies(std::chrono::steady_clock::time_point at) {
  std::string replies = screen_->takeReplies();
  if (replies.empty()) return;
  if (holdReplies_) at = std::chrono::steady_clock::time_point::max();
  dueReplies_.push_back({at, std::move(replies)});
}

// Answers go back at once; over a line of a given rate, each question is
// answered when the line has carried the bytes up to it, so the output is
// fed a question at a time.
void PtyProgram::feedAndReply(std::string_view chunk) {
  const auto readAt = std::chrono::steady_clock::now();
  if (lineRate_ <= 0) {
    screen_->feed(chunk);
    queueReplies(readAt + replyDelay_);
  }
  while (lineRate_ > 0 && !chunk.empty()) {
    // Every question the program asks ends in 'n' or 'c'; a piece cut after
    // any other of these letters is only a smaller piece.
    const std::size_t end = std::min(chunk.find_first_of("nc"), chunk.size() - 1) + 1;
    screen_->feed(chunk.substr(0, end));
    lineFreeAt_ = std::max(lineFreeAt_, readAt) +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(static_cast<double>(end) / lineRate_));
    queueReplies(lineFreeAt_);
    chunk.remove_prefix(end);
  }
  sendDueReplies();
}

void PtyProgram::sendDueReplies() {
  const auto now = std::chrono::steady_clock::now();
  while (!dueReplies_.empty() && dueReplies_.front().at <= now) {
    if (master_ >= 0) send(dueReplies_.front().bytes);
    dueReplies_.erase(dueReplies_.begin());
  }
}

void PtyProgram::resize(int cols, int rows) {
  readOnce(Ms(0));  // what was drawn for the old size is read at the old size
  screen_->resize(cols, rows);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_ >= 0 ? master_ : slave_, TIOCSWINSZ, &size);
}

void PtyProgram::kill(int sig) {
  if (!reap(WNOHANG)) ::kill(pid_, sig);
}

void PtyProgram::closeMaster() {
  readOnce(Ms(0));
  closeFd(master_);
}

std::optional<ExitStatus> PtyProgram::waitExit(Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!reap(WNOHANG) && Clock::now() < deadline) readOnce(remainingUntil(deadline));
  if (exit_) {
    // What it wrote just before the end is still in the terminal's buffer.
    while (readOnce(Ms(0)) > 0) {
    }
  }
  return exit_;
}

bool PtyProgram::running() {
  return !reap(WNOHANG);
}

}  // namespace magcircuit::e2e
