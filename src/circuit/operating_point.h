// SPDX-License-Identifier: MIT
#pragma once
// The circuit's true operating point for known characteristics: the node
// voltage Uab at which the three branch fluxes sum to zero, each branch's
// flux solving its own equation IW = Uab + Rm0 * flux + Um(flux).
#include <array>

#include "circuit/characteristic.h"

namespace magcircuit {

struct BranchCircuit {
  double mmf = 0;  // IW, A
  double gap = 0;  // Rm0, 1/H
  Characteristic steel;
};

struct OperatingPoint {
  double nodeVoltage = 0;           // Uab, A
  std::array<double, 3> voltage{};  // the steel's Um of each branch, A
  std::array<double, 3> flux{};     // mWb
};

// Found by halving brackets that always hold the answer (the branch
// equations and the node equation are monotone when the characteristics
// are), down to the last bit of a double.
OperatingPoint operatingPoint(const std::array<BranchCircuit, 3>& branches);

// The steel's Um of one branch at node voltage `nodeVoltage`.
double branchVoltageAt(const BranchCircuit& branch, double nodeVoltage);

}  // namespace magcircuit
