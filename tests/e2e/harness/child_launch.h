// SPDX-License-Identifier: MIT
#pragma once
// Everything a child needs, built before fork so the child only calls
// async-signal-safe functions: its argv, its clean environment, and a pipe
// that tells the parent when exec failed.
#include <string>
#include <vector>

#include "e2e/harness/run_options.h"

namespace magcircuit::e2e {

class ChildLaunch {
 public:
  // Throws std::runtime_error when the pipe cannot be made.
  explicit ChildLaunch(const RunOptions& options);
  ~ChildLaunch();
  ChildLaunch(const ChildLaunch&) = delete;
  ChildLaunch& operator=(const ChildLaunch&) = delete;

  // In the child, once its stdin/stdout/stderr are in place. Never returns.
  [[noreturn]] void exec();

  // In the parent after fork: throws when the child could not exec. The
  // child, ended by then, is left for the caller to reap.
  void confirmExec();

 private:
  void buildEnvironment(const RunOptions& options);

  std::vector<std::string> argvStore_;
  std::vector<std::string> envStore_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
  int errorPipe_[2] = {-1, -1};
};

}  // namespace magcircuit::e2e
