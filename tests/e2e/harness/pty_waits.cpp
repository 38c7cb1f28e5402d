// SPDX-License-Identifier: MIT
// Waiting for the program: each wait reads its output until a condition
// holds on the emulated screen or the deadline has passed.
#include <algorithm>

#include "e2e/harness/pty_program.h"

namespace magcircuit::e2e {

// Turns reads of the child's output into bounded waits: readOnce gets the time left to a
// steady-clock deadline and the loops decide whether to go on. pump reads at least once, even for
// a zero duration. waitUntil tests its predicate before it looks at the clock, so a screen that
// already matches succeeds with no time left; both text waits rest on it.
void PtyProgram::pump(Ms duration) {
  const auto deadline = Clock::now() + duration;
  do {
    readOnce(remainingUntil(deadline));
  } while (Clock::now() < deadline);
}

bool PtyProgram::waitUntil(const std::function<bool(const TermScreen&)>& predicate, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!predicate(*screen_)) {
    if (Clock::now() >= deadline) return false;
    readOnce(remainingUntil(deadline));
  }
  return true;
}

bool PtyProgram::waitForText(int row, std::string_view text, Ms timeout) {
  return waitUntil(
      [&](const TermScreen& s) { return s.rowText(row).find(text) != std::string::npos; }, timeout);
}

bool PtyProgram::waitForScreenText(std::string_view text, Ms timeout) {
  return waitUntil([&](const TermScreen& s) { return s.find(text).has_value(); }, timeout);
}

bool PtyProgram::settle(Ms quiet, Ms timeout) {
  const auto deadline = Clock::now() + timeout;
  auto lastOutput = Clock::now();
  for (;;) {
    const auto now = Clock::now();
    if (now - lastOutput >= quiet) return true;
    if (now >= deadline) return false;
    const auto quietEnds = std::chrono::duration_cast<Ms>(lastOutput + quiet - now);
    // The extra millisecond makes up for duration_cast rounding down: with 0.4 ms of quiet left
    // the cast gives 0, and the loop would spin on zero-length reads.
    if (readOnce(std::min(quietEnds, remainingUntil(deadline)) + Ms(1)) > 0) {
      lastOutput = Clock::now();
    }
  }
}

}  // namespace magcircuit::e2e
