/*
 * Separates the three endings reached on screen from running, abandoned, interrupted and faulted
 * calculations.
 */
#include "core/run_log.h"

namespace magcircuit {

bool hasEnded(CalculationState state) {
  return state == CalculationState::EndedBySpace || state == CalculationState::Diverged ||
         state == CalculationState::RowLimit;
}

}  // namespace magcircuit
