// SPDX-License-Identifier: MIT
#pragma once
// The keys the backend has decoded and the program has not yet taken. The
// terminal is read on however much is typed or pasted, so that a function
// key or Ctrl+C is seen at once; what is held meanwhile stays bounded.
#include <cstddef>
#include <deque>
#include <vector>

#include "screen/key.h"

namespace magcircuit {

class HeldKeys {
 public:
  // Ordinary keys held at most; more are dropped until the program takes
  // some (its own type-ahead is smaller still).
  static constexpr std::size_t kOrdinaryLimit = 1024;
  // Function keys and clicks held at most: far more than anyone types, but
  // a flood of their sequences must not grow without end either.
  static constexpr std::size_t kTrappedLimit = 1024;
  // Keys handed over by one take() at most.
  static constexpr std::size_t kChunk = 256;

  // Appends the keys just decoded, within the limits; empties `decoded`.
  void add(std::vector<Key>& decoded);
  // Moves keys to `out`. A function key held goes alone and first, ahead
  // of the keys decoded before it: its trap is caught the moment it
  // arrives and handled at the program's next poll point, as when it is
  // typed at a wait, before the program reads any key typed around it.
  // Otherwise the oldest keys go, at most kChunk, and none after a click.
  void take(std::vector<Key>& out);

  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear();

 private:
  static bool trapped(const Key& key) { return key.function != 0 || key.isClick(); }
  void takeOne(std::deque<Key>::iterator at, std::vector<Key>& out);

  std::deque<Key> keys_;
  std::size_t ordinary_ = 0;
  std::size_t trapped_ = 0;
  std::size_t functionKeys_ = 0;
};

}  // namespace magcircuit
