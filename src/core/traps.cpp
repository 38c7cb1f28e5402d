// SPDX-License-Identifier: MIT
#include "core/traps.h"

namespace magcircuit {
namespace {

KeyTrap& record(TrapTable& table, TrapKey key) {
  return table.traps[static_cast<std::size_t>(key)];
}

bool ready(const KeyTrap& trap) {
  // A press whose trap has no handler stays pending and starts nothing until TRAPSET gives it one.
  return trap.pending && trap.state == TrapState::On && trap.handler;
}

}  // namespace

void TRAPSET(TrapTable& table, TrapKey key, std::function<void()> handler) {
  record(table, key).handler = std::move(handler);
}

void TRAPON(TrapTable& table, TrapKey key) {
  KeyTrap& trap = record(table, key);
  // A suspended trap belongs to a handler still running. Leaving it suspended keeps a nested poll
  // from starting that handler again; TRAPPOLL turns the trap on afterwards.
  if (trap.state != TrapState::Suspended) trap.state = TrapState::On;
}

void TRAPOFF(TrapTable& table, TrapKey key) {
  KeyTrap& trap = record(table, key);
  trap.state = TrapState::Off;
  // Forgets a press not yet served, or the next TRAPON would let it start the handler.
  trap.pending = false;
}

void TRAPPOLL(TrapTable& table) {
  for (KeyTrap& trap : table.traps) {
    if (!ready(trap)) continue;
    // Cleared before the call, so a press that arrives while the handler runs is kept for a later
    // poll.
    trap.pending = false;
    trap.state = TrapState::Suspended;
    // Copied: the handler may re-arm its own key while it runs.
    std::function<void()> handler = trap.handler;
    handler();
    // If the handler switched its own trap off, it stays off.
    if (trap.state == TrapState::Suspended) trap.state = TrapState::On;
    return;
  }
}

bool trapReady(const TrapTable& table) {
  for (const KeyTrap& trap : table.traps) {
    if (ready(trap)) return true;
  }
  return false;
}

bool trapIntercept(TrapTable& table, const Key& key) {
  TrapKey which;
  switch (key.function) {
    case 1:
      which = TrapKey::F1;
      break;
    case 5:
      which = TrapKey::F5;
      break;
    case 10:
      which = TrapKey::F10;
      break;
    default:
      return false;
  }
  KeyTrap& trap = record(table, which);
  if (trap.state == TrapState::Off) return false;
  trap.pending = true;
  return true;
}

}  // namespace magcircuit
