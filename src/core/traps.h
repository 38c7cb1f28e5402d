// SPDX-License-Identifier: MIT
#pragma once
// Function-key traps: F1, F5 and F10 are caught as they arrive and their
// handlers run at the program's next poll point.
#include <array>
#include <functional>

#include "screen/key.h"

namespace magcircuit {

enum class TrapKey { F1 = 0, F5 = 1, F10 = 2 };
enum class TrapState { Off, On, Suspended };

struct KeyTrap {
  TrapState state = TrapState::Off;
  std::function<void()> handler;
  bool pending = false;
};

// Records in poll order: F1, F5, F10.
struct TrapTable {
  std::array<KeyTrap, 3> traps;
};

void TRAPSET(TrapTable& table, TrapKey key, std::function<void()> handler);
void TRAPON(TrapTable& table, TrapKey key);
void TRAPOFF(TrapTable& table, TrapKey key);
// A poll point: runs the handler of at most one pending key.
void TRAPPOLL(TrapTable& table);

// True when a pending press has a handler that the next poll point would
// start: a wait for input must not block then.
bool trapReady(const TrapTable& table);

// The console's key hook: takes a press of F1, F5 or F10 (any modifiers) out
// of the key stream while its trap is on or suspended, and marks it pending.
bool trapIntercept(TrapTable& table, const Key& key);

}  // namespace magcircuit
