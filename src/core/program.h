// SPDX-License-Identifier: MIT
#pragma once
// The whole program's state, one instance for the run.
#include "core/calcstate.h"
#include "core/clicks.h"
#include "core/run_log.h"
#include "core/traps.h"
#include "core/unwind.h"
#include "screen/console.h"
#include "screen/menu.h"
#include "screen/window_stack.h"

namespace magcircuit {

struct ProgramState {
  int IterationNo = 2;
  int RestartRequested = 0;
  int FieldRow = 1;
  int FieldCol = 1;
  float EnteredValue = 0;
};

struct Program {
  explicit Program(Terminal& terminal) : con(terminal) {
    con.setKeyHook([this](Key& key) {
      // A click that means nothing where it lands is dropped; one on a label
      // is caught as the function key it names.
      if (key.isClick() && !resolveClick(clicks, con.screen(), key)) return true;
      return trapIntercept(traps, key);
    });
    con.setWakeCheck([this] { return trapReady(traps); });
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Console con;
  WindowStack windows;
  TrapTable traps;
  MenuSettings menu;
  // What a mouse click means to the reader of the moment.
  ClickScope clicks;
  ProgramState state;
  CalcState calc;
  RunLog log;
  // How often the restart point has run; lets checks tell a restart from a
  // window that failed to restore the screen.
  int restarts = 0;
};

// A poll point of the program's own code.
inline void pollPoint(Program& p) {
  TRAPPOLL(p.traps);
}

// The restart rule: a raised restart request abandons the phase at once.
// Only the F10 handler raises it, and handlers run only at poll points, which
// inside a phase are the passes of the entry field's wait. The entry field
// applies the rule in every pass, right after its poll point, so it is where
// every phase sees a request; a check anywhere else could never find one set.
inline void applyRestartRule(const Program& p) {
  if (p.state.RestartRequested) throw RestartUnwind{};
}

}  // namespace magcircuit
