// SPDX-License-Identifier: MIT
#include "report/thread_signals.h"

namespace magcircuit {

// The console's control events reach a handler thread of their own, never
// a thread that writes.
void keepOutsideSignalsAway() {}

// Ctrl+C's handler runs on a thread of its own and ends nothing by itself
// while the program runs.
void withOutsideSignalsWaiting(const std::function<void()>& work) {
  work();
}

}  // namespace magcircuit
