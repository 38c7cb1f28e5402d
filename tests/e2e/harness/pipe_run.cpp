// SPDX-License-Identifier: MIT
#include "e2e/harness/pipe_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "e2e/harness/child_launch.h"
#include "e2e/harness/fd_io.h"

namespace magcircuit::e2e {

// Forks the program with its output on two pipes, collects both until they close or the deadline
// passes, then reaps the child. Reading and waiting share one deadline. A child not reaped by then
// is killed with its group, and status stays empty while the text read so far is still returned.
PipeRun runWithoutTerminal(const RunOptions& options, Ms timeout) {
  int outPipe[2], errPipe[2];
  // Close-on-exec keeps the original pipe ends out of the program; the copies dup2 makes below do
  // not inherit the flag.
  if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    throw std::runtime_error("pipe2 failed");
  }
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ChildLaunch launch(options);
  const pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], devNull}) close(fd);
    throw std::runtime_error(std::string("fork failed: ") + strerror(errno));
  }
  if (pid == 0) {
    setsid();  // no controlling terminal either
    dup2(devNull, STDIN_FILENO);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    launch.exec();
  }
  close(devNull);
  // The parent must drop its write ends, or the reads would never reach end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  setNonBlocking(outPipe[0]);
  setNonBlocking(errPipe[0]);
  try {
    launch.confirmExec();
  } catch (...) {
    int status = 0;
    // The child is reaped before the error goes on, so no zombie is left.
    waitBlocking(pid, status);
    close(outPipe[0]);
    close(errPipe[0]);
    throw;
  }

  PipeRun run;
  const auto deadline = Clock::now() + timeout;
  int out = outPipe[0], err = errPipe[0];
  while ((out >= 0 || err >= 0) && Clock::now() < deadline) {
    // poll skips negative descriptors, so a pipe already closed simply drops out.
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    // A timeout or an interruption returns to the loop's own deadline test.
    if (poll(fds, 2, static_cast<int>(remainingUntil(deadline).count())) <= 0) continue;
    std::size_t ignored = 0;
    if (out >= 0 && !readAvailable(out, run.out, ignored)) closeFd(out);
    if (err >= 0 && !readAvailable(err, run.err, ignored)) closeFd(err);
  }
  closeFd(out);
  closeFd(err);
  int status = 0;
  pid_t got = 0;
  // WNOHANG gives 0 while the child runs, so got is still 0 when time runs out and the kill branch
  // is taken.
  while (Clock::now() < deadline && (got = waitpid(pid, &status, WNOHANG)) == 0) {
    poll(nullptr, 0, 5);
  }
  if (got == pid) {
    run.status = ExitStatus::fromWaitStatus(status);
  } else {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    waitBlocking(pid, status);
  }
  return run;
}

}  // namespace magcircuit::e2e
