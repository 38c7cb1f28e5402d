// SPDX-License-Identifier: MIT
#pragma once
// The numeric entry field: up to five characters typed into a marked cell.
#include "core/program.h"

namespace magcircuit {

// How an entry ended. A restart request never returns: it leaves by
// RestartUnwind, so no caller can go on drawing after one.
enum class EntryOutcome {
  Value,   // Enter: EnteredValue holds the number
  Finish,  // Space from table row 3 on: the calculation ends
};

enum class SpaceRule {
  ByIterationRow,  // Space ends the calculation while IterationNo > 2
  Ignored,         // the final prompt: the calculation has already ended
};

[[nodiscard]] EntryOutcome GETNUMBER(Program& p, SpaceRule spaceRule = SpaceRule::ByIterationRow);

}  // namespace magcircuit
