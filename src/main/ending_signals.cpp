// SPDX-License-Identifier: MIT
#ifndef _WIN32
#include "main/ending_signals.h"

#include <signal.h>

#include "report/temporary_registry.h"

namespace magcircuit {
namespace {

volatile sig_atomic_t gHeld = 0;

void onEndNow(int sig) {
  removeRememberedTemporaries();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void onEndLater(int sig) {
  if (gHeld == 0) gHeld = sig;
}

void setHandler(int sig, void (*handler)(int)) {
  struct sigaction old {};
  // A signal the program was started to ignore stays ignored.
  if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, nullptr);
}

sigset_t setOf(const std::vector<int>& signals) {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : signals) sigaddset(&set, sig);
  return set;
}

}  // namespace

void letOversizedWritesFail() {
  ::signal(SIGXFSZ, SIG_IGN);
}

void removeTemporariesOnSignals(const std::vector<int>& ending, const std::vector<int>& fatal) {
  for (int sig : ending) setHandler(sig, onEndNow);
  for (int sig : fatal) setHandler(sig, onEndNow);
}

void blockEndingSignals(const std::vector<int>& ending) {
  const sigset_t set = setOf(ending);
  ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void holdEndingSignals(const std::vector<int>& ending) {
  for (int sig : ending) setHandler(sig, onEndLater);
  const sigset_t set = setOf(ending);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

int heldSignal() {
  return gHeld;
}

}  // namespace magcircuit
#endif
