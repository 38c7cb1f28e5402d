// SPDX-License-Identifier: MIT
#include "terminal/unix/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <array>

namespace magcircuit {
namespace {

// Checks that the program's signal handlers go in and come out without losing what the process had
// set before. Each test plants handlers with setHandler, calls signals::install and
// signals::uninstall, and reads the outcome back with handlerOf. Handlers belong to the whole
// process, so the fixture saves them before each test and restores them after it.
void someoneElsesHandler(int) {}
void anotherHandler(int) {}

// A null new action makes sigaction report the current one and change nothing.
struct sigaction handlerOf(int sig) {
  struct sigaction now {};
  ::sigaction(sig, nullptr, &now);
  return now;
}

void setHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

// What the process had before the test, given back after it whatever happens.
class SignalsTest : public ::testing::Test {
 protected:
  // Every signal that a test here passes to setHandler has to be listed, since the constructor and
  // destructor save and restore only these.
  static constexpr std::array kTouched = {SIGUSR1, SIGTERM, SIGWINCH, SIGSEGV, SIGTSTP};

  SignalsTest() {
    for (std::size_t i = 0; i < kTouched.size(); ++i) saved_[i] = handlerOf(kTouched[i]);
  }
  ~SignalsTest() override {
    for (std::size_t i = 0; i < kTouched.size(); ++i) ::sigaction(kTouched[i], &saved_[i], nullptr);
  }

 private:
  std::array<struct sigaction, kTouched.size()> saved_{};
};

TEST_F(SignalsTest, UninstallGivesBackTheHandlersThatWereThereBefore) {
  setHandler(SIGUSR1, someoneElsesHandler, SA_RESTART);
  setHandler(SIGSEGV, anotherHandler, 0);
  setHandler(SIGTERM, SIG_IGN, 0);
  setHandler(SIGWINCH, SIG_DFL, 0);

  signals::install();
  EXPECT_NE(handlerOf(SIGUSR1).sa_handler, someoneElsesHandler) << "caught while installed";
  EXPECT_NE(handlerOf(SIGSEGV).sa_handler, anotherHandler) << "caught while installed";
  EXPECT_EQ(handlerOf(SIGTERM).sa_handler, SIG_IGN) << "an ignored ending signal stays ignored";
  EXPECT_NE(handlerOf(SIGWINCH).sa_handler, SIG_DFL) << "caught while installed";

  signals::uninstall();
  EXPECT_EQ(handlerOf(SIGUSR1).sa_handler, someoneElsesHandler);
  EXPECT_TRUE(handlerOf(SIGUSR1).sa_flags & SA_RESTART) << "its flags come back too";
  EXPECT_EQ(handlerOf(SIGSEGV).sa_handler, anotherHandler);
  EXPECT_EQ(handlerOf(SIGTERM).sa_handler, SIG_IGN);
  EXPECT_EQ(handlerOf(SIGWINCH).sa_handler, SIG_DFL);
  EXPECT_EQ(handlerOf(SIGPIPE).sa_handler, SIG_IGN) << "a write after the end fails, not kills";
}

// The second install finds the first one's handlers in place. Were it to save those as the earlier
// ones, uninstall would put them back instead of the two planted here.
TEST_F(SignalsTest, ASecondInstallKeepsWhatWasThereBeforeTheFirst) {
  setHandler(SIGUSR1, someoneElsesHandler, 0);
  setHandler(SIGTSTP, anotherHandler, 0);
  signals::install();
  signals::install();
  signals::uninstall();
  EXPECT_EQ(handlerOf(SIGUSR1).sa_handler, someoneElsesHandler);
  EXPECT_EQ(handlerOf(SIGTSTP).sa_handler, anotherHandler);
}

}  // namespace
}  // namespace magcircuit
