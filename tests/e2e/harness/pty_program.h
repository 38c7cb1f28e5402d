// SPDX-License-Identifier: MIT
#pragma once
// The program run as a child in a pseudo-terminal: what it writes is fed
// into an emulated terminal, what a test sends is typed at its keyboard.
//
// Typical use:
//
//   e2e::PtyProgram p(e2e::RunOptions().withEnv("COLORTERM", "truecolor"));
//   ASSERT_TRUE(p.waitForText(1, "F1-ПОМОЩЬ")) << p.dump();
//   EXPECT_EQ(p.cellAt(2, 1).attr(), 0x1F);          // white on blue
//   p.send(e2e::keys::F10);
//   p.settle();
//   p.kill(SIGTERM);
//   EXPECT_EQ(p.waitExit(), e2e::ExitStatus::killedBy(SIGTERM));
//   EXPECT_EQ(p.terminalRestoreFault(), "");
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness/exit_status.h"
#include "e2e/harness/run_options.h"
#include "e2e/harness/term_screen.h"
#include "e2e/harness/timeouts.h"

namespace magcircuit::e2e {

class PtyProgram {
 public:
  // Starts the program; throws std::runtime_error when it cannot be started.
  explicit PtyProgram(const RunOptions& options = {});
  // Kills the program if it still runs and reaps it.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  pid_t pid() const { return pid_; }

  // Types bytes at the keyboard (see keys::).
  void send(std::string_view bytes);
  // The terminal's answers to the program's questions (device status,
  // attributes) go back as the output is read; held, they wait, as from a
  // terminal that has stopped answering, and go when released.
  void holdReplies(bool hold);
  // From now on the answers go back only when a line of this rate would
  // have carried the output read before them, as from a terminal at the
  // far end of a slow line (the screen itself is not delayed).
  void answerAtLineRate(double bytesPerSecond);
  // Answers made but not yet sent back.
  bool answersOnTheWay() const { return !dueReplies_.empty(); }

  // Waits (pty_waits.cpp). Each returns false on timeout instead of hanging.
  // Reads the program's output into the screen for this long.
  void pump(Ms duration);
  // Reads output until the predicate holds on the screen.
  bool waitUntil(const std::function<bool(const TermScreen&)>& predicate,
                 Ms timeout = kDefaultTimeout);
  // Waits until the row contains this text.
  bool waitForText(int row, std::string_view text, Ms timeout = kDefaultTimeout);
  // Waits until the text stands anywhere on the screen.
  bool waitForScreenText(std::string_view text, Ms timeout = kDefaultTimeout);
  // Reads output until none has come for `quiet`; false when it still flows
  // after `timeout`.
  bool settle(Ms quiet = kDefaultQuiet, Ms timeout = kDefaultTimeout);

  const TermScreen& screen() const { return *screen_; }
  std::string rowText(int row, int first = 1, int last = 0) const {
    return screen_->rowText(row, first, last);
  }
  CellView cellAt(int row, int col) const { return screen_->cellAt(row, col); }
  bool cursorVisible() const { return screen_->cursorVisible(); }
  bool altScreenActive() const { return screen_->altScreenActive(); }
  bool mouseReported() const { return screen_->mouseReported(); }
  std::string dump() const { return screen_->dump(); }

  // Every byte the program wrote to the terminal so far.
  const std::string& rawOutput() const { return raw_; }
  // What the program wrote to stderr (with captureStderr) so far.
  const std::string& stderrText() const { return stderr_; }

  // Changes the terminal's size; the kernel sends the program SIGWINCH.
  void resize(int cols, int rows);
  void kill(int sig);
  // The terminal goes away: the program sees a hangup.
  void closeMaster();
  // Waits for the program to end, reading its output meanwhile.
  std::optional<ExitStatus> waitExit(Ms timeout = kDefaultTimeout);
  bool running();

  // The terminal given back (terminal_restore.cpp).
  // The terminal's modes as they were before the program started, and now
  // (nullopt once the terminal is closed).
  const termios& termiosBefore() const { return termiosBefore_; }
  std::optional<termios> termiosNow() const;
  // Each is empty when that part of the terminal is as the program found it,
  // and otherwise says what is still wrong:
  // the screen: main screen shown, cursor visible, pen attributes reset, no
  // mouse reports;
  std::string screenRestoreFault() const;
  // the modes: ECHO, ICANON and the rest as before the start;
  std::string termiosRestoreFault() const;
  // both.
  std::string terminalRestoreFault() const;

 private:
  void start(const RunOptions& options);
  void release();  // kills and reaps a running child, closes everything
  // Reads what is ready within `wait`; returns the number of bytes read.
  std::size_t readOnce(Ms wait);
  bool reap(int options);

  std::unique_ptr<TermScreen> screen_;
  std::string raw_;
  bool holdReplies_ = false;
  std::chrono::steady_clock::duration replyDelay_{};  // RunOptions::replyDelay
  struct DueReply {
    std::chrono::steady_clock::time_point at;
    std::string bytes;
  };
  double lineRate_ = 0;  // bytes a second; 0: answers go back at once
  std::chrono::steady_clock::time_point lineFreeAt_;
  std::vector<DueReply> dueReplies_;
  void feedAndReply(std::string_view chunk);
  void queueReplies(std::chrono::steady_clock::time_point at);
  void sendDueReplies();
  std::string stderr_;
  int master_ = -1;
  int slave_ = -1;  // kept open so the modes can be read after the exit
  int stderrPipe_ = -1;
  int pidfd_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> exit_;
  termios termiosBefore_{};
};

}  // namespace magcircuit::e2e
