// SPDX-License-Identifier: MIT
#pragma once
// A calculation done by a student who reads every flux off the true
// characteristic at the voltage the table shows and types it as closely as
// the entry field allows, through the program's own arithmetic: whether a
// circuit can be worked through in the table's eight rows.
#include <array>
#include <vector>

#include "circuit/operating_point.h"

namespace magcircuit {

enum class SimulatedEnd {
  Converged,  // every error of a row below 5 %, with a row left for Space
  Diverged,
  RowLimit,
  Refused,  // a value the field cannot hold, or a flux the program refuses
  Fault,    // an arithmetic fault
};

struct SimulatedRun {
  SimulatedEnd end = SimulatedEnd::Refused;
  int lastRow = 0;                // the last complete row of the table
  std::array<float, 4> errors{};  // that row's errors, branches 1..3
  // Every value typed into the iteration table, in the order the table
  // asks for them: row 1's voltage and flux of each branch, then each
  // later row's three fluxes (x 1000).
  std::vector<float> typed;
};

// Row 1's voltages as the student is told to choose them: the gaps alone
// set a node voltage, U0 = sum(IW / Rm0) / sum(1 / Rm0), and each steel is
// guessed to take half of its branch's drop, (IW - U0) / 2, typed to the
// field. Needs every Rm0 above 0.
std::array<float, 3> firstGuess(const std::array<BranchCircuit, 3>& branches);

SimulatedRun simulateReadings(const std::array<BranchCircuit, 3>& branches,
                              const std::array<float, 3>& firstVoltages);

}  // namespace magcircuit
