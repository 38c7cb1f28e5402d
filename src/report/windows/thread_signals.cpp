// SPDX-License-Identifier: MIT
#include "report/thread_signals.h"

namespace magcircuit {

// The console's control events reach a handler thread of their own, never
// a thread that writes.
void keepOutsideSignalsAway() {}

}  // namespace magcircuit
