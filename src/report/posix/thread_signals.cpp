// SPDX-License-Identifier: MIT
#include "report/thread_signals.h"

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace magcircuit {

void keepOutsideSignalsAway() {
  sigset_t outside;
  sigfillset(&outside);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&outside, fault);
  }
  ::pthread_sigmask(SIG_BLOCK, &outside, nullptr);
}

}  // namespace magcircuit
