// SPDX-License-Identifier: MIT
#pragma once
// Values of the magnetic-circuit calculation, branches indexed 1..3.
#include <array>

namespace magcircuit {

// Working values that the phases share and update in place; arrays reach index 3 so branch numbers
// index them directly.
struct CalcState {
  std::array<float, 4> Mmf{};
  std::array<float, 4> GapResistance{};
  std::array<float, 4> BranchVoltage{};
  std::array<float, 4> NewBranchVoltage{};
  std::array<float, 11> Flux{};
  std::array<float, 4> SteelResistance{};
  std::array<float, 4> BranchError{};
  std::array<float, 4> PrevBranchError{};
  float NodeVoltage = 0;
  // Both sums restart at 0 for each row from 2 on.
  float SumMmfConductance = 0;
  float SumConductance = 0;
  float InputSum = 0;
  int DivergenceCount = 0;
};

}  // namespace magcircuit
