// SPDX-License-Identifier: MIT
// The program's last step: an ending signal that came at any moment before
// it (held by the handler, or waiting while blocked) ends the program by
// that signal instead of the exit status; with none the status stands.
// Each case runs in a child process of its own, which the signal ends.
#ifndef _WIN32
#include "main/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/case_names.h"

namespace magcircuit {
namespace {

using test::PrintTo;

struct LateSignal {
  const char* name;
  int sig;         // 0: none comes
  bool whileHeld;  // noted by the handler, else left waiting while blocked
};

class LastStep : public ::testing::TestWithParam<LateSignal> {};

// The child's wait status after `body` and the last step with status 3.
int childStatus(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::_exit(lastStatus(3, {SIGTERM, SIGHUP, SIGINT}));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_P(LastStep, EndsByTheSignalThatCameBeforeIt) {
  const LateSignal& c = GetParam();
  const std::vector<int> ending = {SIGTERM, SIGHUP, SIGINT};
  const int status = childStatus([&] {
    blockEndingSignals(ending);
    if (c.whileHeld) holdEndingSignals(ending);
    if (c.sig != 0) ::kill(::getpid(), c.sig);
  });
  if (c.sig == 0) {
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.sig);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LastStep,
                         ::testing::Values(LateSignal{"None", 0, true},
                                           LateSignal{"SigtermHeld", SIGTERM, true},
                                           LateSignal{"SighupHeld", SIGHUP, true},
                                           LateSignal{"SigintWaitingBlocked", SIGINT, false}),
                         test::CaseName());

}  // namespace
}  // namespace magcircuit
#endif
