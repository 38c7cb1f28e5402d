// SPDX-License-Identifier: MIT
#include "report/thread_signals.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace magcircuit {
namespace {

sigset_t outsideSignals() {
  sigset_t outside;
  sigfillset(&outside);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&outside, fault);
  }
  return outside;
}

}  // namespace

void keepOutsideSignalsAway() {
  const sigset_t outside = outsideSignals();
  ::pthread_sigmask(SIG_BLOCK, &outside, nullptr);
}

void withOutsideSignalsWaiting(const std::function<void()>& work) {
  const sigset_t outside = outsideSignals();
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &outside, &before);
  work();
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace magcircuit
