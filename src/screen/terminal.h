// SPDX-License-Identifier: MIT
#pragma once
// What the console services need from a real or simulated terminal. The
// console keeps the cell model; a Terminal only shows it and supplies keys.
#include <chrono>
#include <vector>

#include "screen/cells.h"
#include "screen/key.h"

namespace magcircuit {

// What a terminal throws from its waits when the run is stopped from
// outside: the user or the system asked the program to stop (an ending
// signal; Ctrl+C or Ctrl+Break on a Windows console), or the terminal went
// away.
struct TerminalEnd {
  // The signal that asked for the end (SIGINT for Ctrl+C and Ctrl+Break);
  // 0 when the terminal went away.
  int signal = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Makes the terminal show these cells (a real terminal sends only changes).
  virtual void present(const Screen& screen) = 0;
  // Appends the keys that have arrived so far; never waits.
  virtual void takeKeys(std::vector<Key>& out) = 0;
  // Blocks until input, a timer or a signal may have something for the
  // program; called only when no key is waiting. Never spins.
  virtual void waitForInput() = 0;
  // Queues one tone of the beep; returns at once.
  virtual void beep() = 0;
  // Lets time pass so that a drawing step is seen; keys typed meanwhile stay queued.
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace magcircuit
