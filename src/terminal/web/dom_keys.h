// SPDX-License-Identifier: MIT
#pragma once
// Which key value a browser's keydown event stands for.
#include <optional>
#include <string_view>

#include "screen/key.h"

namespace magcircuit {

// The fields of a keydown event that decide the key: `key` is what the key
// types or its name ("a", "й", "Enter", "F5"), `code` the physical key
// ("KeyA", "Digit1"), independent of the layout.
struct DomKey {
  std::string_view key;
  std::string_view code;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The key value the program reads, or nothing for a key the page leaves
// to the browser (a lone modifier, Ctrl with a letter, a dead key). A
// comma, however typed, reads as the decimal point ".".
std::optional<Key> keyFromDom(const DomKey& event);

}  // namespace magcircuit
