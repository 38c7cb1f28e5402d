// SPDX-License-Identifier: MIT
#include "circuit/reading_simulation.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "circuit/cell_texts.h"
#include "circuit/end_calculation.h"
#include "circuit/iteration_step.h"
#include "core/unwind.h"
#include "entry/field_fit.h"

namespace magcircuit {
namespace {

// The error below which the student ends the calculation with Space.
constexpr float kConvergedPercent = 5;
constexpr double kTypedGapScale = 100000;

struct Refusal {};

// The flux the student types for branch i at the voltage `um`, x 1000.
float typedFlux(const BranchCircuit& branch, double um) {
  const std::optional<float> typed = nearestFieldValue(branch.steel.flux(um));
  if (!typed) throw Refusal{};
  return *typed;
}

void takeFlux(CalcState& c, int i, float typed) {
  c.Flux[i] = fluxFromTyped(typed);
  if (c.BranchVoltage[i] == 0) return;
  if (checkFlux(c, i) != FluxCheck::Taken) throw Refusal{};
}

void fillRowOne(CalcState& c, const std::array<BranchCircuit, 3>& branches,
                const std::array<float, 3>& firstVoltages, std::vector<float>& typedValues) {
  c.SumMmfConductance = 0;
  c.SumConductance = 0;
  for (int i = 1; i <= 3; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    c.BranchVoltage[i] = firstVoltages[k];
    const float typed = typedFlux(branches[k], firstVoltages[k]);
    typedValues.push_back(firstVoltages[k]);
    typedValues.push_back(typed);
    if (typed == 0) throw Refusal{};
    c.Flux[i] = fluxFromTyped(typed);
    if (checkFlux(c, i) != FluxCheck::Taken) throw Refusal{};
    accumulateBranch(c, i);
  }
  storeNodeVoltage(c);
  for (int i = 1; i <= 3; ++i) c.PrevBranchError[i] = stepBranch(c, i);
  c.DivergenceCount = 0;
}

void fillRow(CalcState& c, const std::array<BranchCircuit, 3>& branches,
             std::vector<float>& typedValues) {
  c.SumMmfConductance = 0;
  c.SumConductance = 0;
  for (int i = 1; i <= 3; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    typedValues.push_back(typedFlux(branches[k], shownVoltageValue(c.BranchVoltage[i])));
    takeFlux(c, i, typedValues.back());
    accumulateBranch(c, i);
  }
  storeNodeVoltage(c);
  for (int i = 1; i <= 3; ++i) {
    c.BranchError[i] = stepBranch(c, i);
    countDivergence(c, i);
  }
}

bool allBelowCriterion(const CalcState& c) {
  for (int i = 1; i <= 3; ++i) {
    if (!(c.BranchError[i] < kConvergedPercent)) return false;
  }
  return true;
}

SimulatedEnd runRows(CalcState& c, const std::array<BranchCircuit, 3>& branches,
                     SimulatedRun& run) {
  for (int row = 2;; ++row) {
    fillRow(c, branches, run.typed);
    run.lastRow = row;
    run.errors = c.BranchError;
    if (c.DivergenceCount >= kDivergenceLimit) return SimulatedEnd::Diverged;
    if (row >= kLastTableRow) return SimulatedEnd::RowLimit;
    if (allBelowCriterion(c)) return SimulatedEnd::Converged;
  }
}

}  // namespace

std::array<float, 3> firstGuess(const std::array<BranchCircuit, 3>& branches) {
  double mmfConductance = 0;
  double conductance = 0;
  for (const BranchCircuit& b : branches) {
    mmfConductance += b.mmf / b.gap;
    conductance += 1 / b.gap;
  }
  const double nodeVoltage = mmfConductance / conductance;
  std::array<float, 3> guess{};
  for (std::size_t k = 0; k < 3; ++k) {
    guess[k] = nearestFieldValue((branches[k].mmf - nodeVoltage) / 2).value_or(0);
  }
  return guess;
}

SimulatedRun simulateReadings(const std::array<BranchCircuit, 3>& branches,
                              const std::array<float, 3>& firstVoltages) {
  CalcState c;
  for (int i = 1; i <= 3; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    // As the input table takes them: IW as typed, Rm0 typed / 100000.
    c.Mmf[i] = static_cast<float>(branches[k].mmf);
    c.GapResistance[i] = gapFromTyped(static_cast<float>(branches[k].gap / kTypedGapScale));
  }
  SimulatedRun run;
  try {
    fillRowOne(c, branches, firstVoltages, run.typed);
    run.lastRow = 1;
    run.end = runRows(c, branches, run);
  } catch (const Refusal&) {
    run.end = SimulatedEnd::Refused;
  } catch (const ArithmeticFault&) {
    run.end = SimulatedEnd::Fault;
  }
  return run;
}

}  // namespace magcircuit
