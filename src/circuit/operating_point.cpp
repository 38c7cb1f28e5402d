// SPDX-License-Identifier: MIT
#include "circuit/operating_point.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace magcircuit {
namespace {

// Weber per milliweber: the characteristics are tabulated in mWb.
constexpr double kWeberPerMilliweber = 1e-3;

// The x in [low, high] where an increasing f crosses zero, to the last bit:
// the bracket is halved until no double lies between its ends.
double crossingOfIncreasing(const std::function<double(double)>& f, double low, double high) {
  for (;;) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) break;
    if (f(middle) < 0) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return std::fabs(f(low)) <= std::fabs(f(high)) ? low : high;
}

}  // namespace

double branchVoltageAt(const BranchCircuit& branch, double nodeVoltage) {
  // IW - Uab = Um + Rm0 * flux(Um): the right side grows with Um and has
  // Um's sign, so Um lies between 0 and IW - Uab.
  const double drop = branch.mmf - nodeVoltage;
  const auto excess = [&](double um) {
    return um + branch.gap * branch.steel.flux(um) * kWeberPerMilliweber - drop;
  };
  return crossingOfIncreasing(excess, std::min(0.0, drop), std::max(0.0, drop));
}

OperatingPoint operatingPoint(const std::array<BranchCircuit, 3>& branches) {
  const auto fluxAt = [&](std::size_t k, double nodeVoltage) {
    return branches[k].steel.flux(branchVoltageAt(branches[k], nodeVoltage));
  };
  // The fluxes fall as Uab rises; at the smallest IW none is negative and at
  // the largest none is positive, so the balance lies between.
  const auto surplus = [&](double nodeVoltage) {
    return -(fluxAt(0, nodeVoltage) + fluxAt(1, nodeVoltage) + fluxAt(2, nodeVoltage));
  };
  double low = branches[0].mmf;
  double high = branches[0].mmf;
  for (const BranchCircuit& branch : branches) {
    low = std::min(low, branch.mmf);
    high = std::max(high, branch.mmf);
  }
  OperatingPoint point;
  point.nodeVoltage = low == high ? low : crossingOfIncreasing(surplus, low, high);
  for (std::size_t k = 0; k < 3; ++k) {
    point.voltage[k] = branchVoltageAt(branches[k], point.nodeVoltage);
    point.flux[k] = branches[k].steel.flux(point.voltage[k]);
  }
  return point;
}

}  // namespace magcircuit
