// SPDX-License-Identifier: MIT
#pragma once
// A fixture of the handler tests: the program after its restart point, the
// title bar on row 1 and an entry waiting at row 3, column 10 (outside every
// window) over a screen full of text.
#include <gtest/gtest.h>

#include <vector>

#include "app/main_sequence.h"
#include "entry/entry_field.h"
#include "support/expected_screens.h"
#include "support/scripted_terminal.h"

namespace magcircuit::test {

class WaitingEntry {
 public:
  WaitingEntry() {
    restartPoint(p);
    fillWithText(p.con.screen(), 2);
    p.state.FieldRow = 3;
    p.state.FieldCol = 10;
    // What the entry shows before any key: its marker in the current colours.
    underEntry = p.con.screen();
    underEntry.at(3, 10) = Cell{220, static_cast<std::uint8_t>(p.con.attribute())};
  }

  // Types the keys, one per wait, and runs the entry until it returns.
  EntryOutcome entry(const std::vector<Key>& keys) {
    term.typeEach(keys);
    return GETNUMBER(p);
  }
  // Types the keys and runs the entry until it waits with none left; the
  // screen then shows whatever is open.
  const Screen& waitingAfter(const std::vector<Key>& keys) {
    term.typeEach(keys);
    EXPECT_THROW((void)GETNUMBER(p), ScriptExhausted);
    return p.con.screen();
  }
  const Screen& screen() const { return p.con.screen(); }

  ScriptedTerminal term;
  Program p{term};
  Screen underEntry;
};

}  // namespace magcircuit::test
