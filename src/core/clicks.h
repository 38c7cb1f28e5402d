// SPDX-License-Identifier: MIT
#pragma once
// What a mouse click means. The backends report a click on a cell of the
// 25 x 80 screen; its meaning depends on what is reading input at that
// moment, so it is decided here, above every backend.
#include <string>
#include <utility>
#include <vector>

#include "screen/cells.h"
#include "screen/key.h"

namespace magcircuit {

// A text on the screen that a click turns into the function key it names.
struct ClickLabel {
  int row = 0;       // the screen row it stands on; 0 for any row
  std::string text;  // code page 866, found in the cells themselves
  int function = 0;  // 1..12
};

// What clicks mean to the reader of the moment.
struct ClickScope {
  std::vector<ClickLabel> labels;
  // Whether a click on no label goes on to the reader (a menu picks an item
  // by it, a help or about window closes on it) or means nothing.
  bool readerTakesClicks = false;
};

// Gives a click its meaning as it arrives: a click on a label of the scope
// becomes that function key, so the traps catch it as they catch the key.
// Returns false when the click means nothing here and must be dropped.
bool resolveClick(const ClickScope& scope, const Screen& screen, Key& key);

// The scope of a reader for the reader's lifetime; the one it covered comes
// back when the reader ends, also when it is left by unwinding.
class ScopedClicks {
 public:
  ScopedClicks(ClickScope& slot, ClickScope scope) : slot_(slot), saved_(std::move(slot)) {
    slot_ = std::move(scope);
  }
  ~ScopedClicks() { slot_ = std::move(saved_); }
  ScopedClicks(const ScopedClicks&) = delete;
  ScopedClicks& operator=(const ScopedClicks&) = delete;

 private:
  ClickScope& slot_;
  ClickScope saved_;
};

}  // namespace magcircuit
