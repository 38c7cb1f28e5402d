// SPDX-License-Identifier: MIT
#pragma once
// The two-node method with secant resistances, one formula per function.
// Each works on the calculation state of branch i (1..3) and stores its
// result as the state's tables say.
#include "core/calcstate.h"

namespace magcircuit {

// The error of a branch whose new voltage is exactly 0, where no ratio exists.
inline constexpr float kUndefinedError = 999;

// The typed flux (x 1000) in webers.
float fluxFromTyped(float typed);

// The typed Rm0 / 100000 as the gap's resistance, 1/H.
float gapFromTyped(float typed);

// SteelResistance[i] = BranchVoltage[i] / Flux[i]; the caller has made sure
// that Flux[i] is not 0.
void storeSecantResistance(CalcState& c, int i);

// Adds branch i to SumMmfConductance and SumConductance.
void accumulateBranch(CalcState& c, int i);

// NodeVoltage = SumMmfConductance / SumConductance.
void storeNodeVoltage(CalcState& c);

// NewBranchVoltage[i] from the node voltage and the branch's resistances.
void storeNewBranchVoltage(CalcState& c, int i);

// The change from BranchVoltage[i] to NewBranchVoltage[i] in percent of the
// new voltage; kUndefinedError when the new voltage is 0.
float branchError(const CalcState& c, int i);

// Whether the flux just stored in Flux[i] can be taken for a branch whose
// voltage is checked: Zero for a flux of 0, WrongSign when its sign is not
// the voltage's; SteelResistance[i] is stored unless the flux is 0.
enum class FluxCheck { Taken, Zero, WrongSign };
FluxCheck checkFlux(CalcState& c, int i);

// Branch i in the step after a complete row, once the node voltage is
// stored: its new voltage, then its error, which it returns; the new
// voltage becomes the branch's voltage.
float stepBranch(CalcState& c, int i);

// Branch i's error against the one of the row before: one that did not
// decrease (equal included) adds 1 to DivergenceCount; it becomes the
// error of the row before.
void countDivergence(CalcState& c, int i);

}  // namespace magcircuit
