// SPDX-License-Identifier: MIT
#include "circuit/iteration_step.h"

#include <cmath>

#include "circuit/arithmetic.h"

namespace magcircuit {
namespace {

// Carries out one step of the method on the shared CalcState. A checked flux gives the secant
// resistance, each branch is added to the two sums, and their quotient is the node voltage. Only
// then can the branches be stepped and their errors counted, since each stage reads what the one
// before stored.
double branchResistance(const CalcState& c, int i) {
  return static_cast<double>(c.SteelResistance[i]) + c.GapResistance[i];
}

}  // namespace

float fluxFromTyped(float typed) {
  return stored(static_cast<double>(typed) / 1000);
}

float gapFromTyped(float typed) {
  constexpr double kGapScale = 100000;
  return stored(kGapScale * typed);
}

void storeSecantResistance(CalcState& c, int i) {
  c.SteelResistance[i] = stored(quotient(c.BranchVoltage[i], c.Flux[i]));
}

void accumulateBranch(CalcState& c, int i) {
  const double resistance = branchResistance(c, i);
  c.SumMmfConductance = stored(quotient(c.Mmf[i], resistance) + c.SumMmfConductance);
  c.SumConductance = stored(quotient(1, resistance) + c.SumConductance);
}

void storeNodeVoltage(CalcState& c) {
  c.NodeVoltage = stored(quotient(c.SumMmfConductance, c.SumConductance));
}

void storeNewBranchVoltage(CalcState& c, int i) {
  const double d = static_cast<double>(c.Mmf[i]) - c.NodeVoltage;
  // Steel's share of the drop across both resistances: Mmf 100, node voltage 40, steel 200 and gap
  // 100 give 60 * 200 / 300 = 40.
  const double p = c.SteelResistance[i] * d;
  c.NewBranchVoltage[i] = stored(quotient(p, branchResistance(c, i)));
}

float branchError(const CalcState& c, int i) {
  const double newVoltage = c.NewBranchVoltage[i];
  if (newVoltage == 0) return kUndefinedError;
  const double change = c.BranchVoltage[i] - newVoltage;
  // Going from 50 to 40 gives 100 * 10 / 40 = 25 percent.
  return stored(100 * std::fabs(change / newVoltage));
}

FluxCheck checkFlux(CalcState& c, int i) {
  if (c.Flux[i] == 0) return FluxCheck::Zero;
  storeSecantResistance(c, i);
  return c.SteelResistance[i] < 0 ? FluxCheck::WrongSign : FluxCheck::Taken;
}

float stepBranch(CalcState& c, int i) {
  storeNewBranchVoltage(c, i);
  // The error must be taken before the next line overwrites the old voltage, or it would come out
  // as 0.
  const float error = branchError(c, i);
  c.BranchVoltage[i] = c.NewBranchVoltage[i];
  return error;
}

void countDivergence(CalcState& c, int i) {
  if (c.PrevBranchError[i] <= c.BranchError[i]) ++c.DivergenceCount;
  c.PrevBranchError[i] = c.BranchError[i];
}

}  // namespace magcircuit
