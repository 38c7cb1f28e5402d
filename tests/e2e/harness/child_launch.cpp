// SPDX-License-Identifier: MIT
#include "e2e/harness/child_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "e2e/harness/scratch_home.h"

namespace magcircuit::e2e {

ChildLaunch::ChildLaunch(const RunOptions& options) {
  argvStore_.push_back(options.program);
  argvStore_.insert(argvStore_.end(), options.args.begin(), options.args.end());
  buildEnvironment(options);
  // Both stores must be complete before pointers are taken, since a growing vector may move its
  // strings.
  for (auto& s : argvStore_) argv_.push_back(s.data());
  argv_.push_back(nullptr);
  for (auto& s : envStore_) envp_.push_back(s.data());
  envp_.push_back(nullptr);
  // A successful exec closes the write end by itself, and confirmExec reads that as success.
  if (pipe2(errorPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

ChildLaunch::~ChildLaunch() {
  for (int fd : errorPipe_)
    if (fd >= 0) close(fd);
}

void ChildLaunch::exec() {
  // Ignored signals and the mask outlive execve, so both are reset.
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Marks descriptors instead of closing them, as a failed execve still has to report through
  // errorPipe_.
  close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  execve(argv_[0], argv_.data(), envp_.data());
  const int error = errno;
  (void)!write(errorPipe_[1], &error, sizeof error);
  _exit(127);
}

void ChildLaunch::confirmExec() {
  // While the parent held this end open, the read would never see end of file.
  close(errorPipe_[1]);
  errorPipe_[1] = -1;
  int error = 0;
  ssize_t n;
  do {
    n = read(errorPipe_[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  if (n == static_cast<ssize_t>(sizeof error)) {
    throw std::runtime_error("cannot run " + std::string(argv_[0]) + ": " + strerror(error));
  }
}

void ChildLaunch::buildEnvironment(const RunOptions& options) {
  // Starts from the scratch home's variables. Later assignments win, so options.env can replace
  // any of them, and unsetEnv removes names last.
  std::map<std::string, std::string> env = scratchHomeEnvironment();
  const char* path = getenv("PATH");
  env["PATH"] = path ? path : "/usr/bin:/bin";
  env["TERM"] = options.term;
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  env["ASAN_OPTIONS"] = "detect_leaks=0";
  for (const auto& [name, value] : options.env) env[name] = value;
  for (const auto& name : options.unsetEnv) env.erase(name);
  for (const auto& [name, value] : env) envStore_.push_back(name + "=" + value);
}

}  // namespace magcircuit::e2e
