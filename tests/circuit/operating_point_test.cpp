// SPDX-License-Identifier: MIT
#include "circuit/operating_point.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace magcircuit {
namespace {

// An analytic characteristic, flux = 1.5 mWb * tanh(Um / 250 A), and the same
// tabulated every 5 A up to 5000 A: dense enough that the interpolation
// stays far below a reading's tolerance.
double analyticFlux(double um) {
  return 1.5 * std::tanh(um / 250);
}

Characteristic tabulated() {
  std::vector<CurvePoint> points;
  for (int um = 0; um <= 5000; um += 5) points.push_back({double(um), analyticFlux(um)});
  return Characteristic(points);
}

// Plain bisection, written here apart from the program's, on the analytic
// curve itself.
double bisect(const std::function<double(double)>& increasing, double low, double high) {
  for (int k = 0; k < 200; ++k) {
    const double middle = (low + high) / 2;
    (increasing(middle) < 0 ? low : high) = middle;
  }
  return (low + high) / 2;
}

struct Branch {
  double mmf, gap;
};

double referenceUm(const Branch& b, double uab) {
  const double drop = b.mmf - uab;
  return bisect([&](double um) { return um + b.gap * analyticFlux(um) / 1000 - drop; },
                std::min(0.0, drop), std::max(0.0, drop));
}

double referenceNode(const std::array<Branch, 3>& branches) {
  return bisect(
      [&](double uab) {
        double sum = 0;
        for (const Branch& b : branches) sum += analyticFlux(referenceUm(b, uab));
        return -sum;
      },
      -10000, 10000);
}

TEST(OperatingPoint, AgreesWithBisectionOnAnAnalyticCurve) {
  const std::array<std::array<Branch, 3>, 4> circuits = {{
      {{{800, 3e5}, {500, 2e5}, {0, 4e5}}},
      {{{3000, 1.989e5}, {1120, 2.5e5}, {-600, 1e5}}},
      {{{100, 0}, {100, 0}, {100, 0}}},
      {{{-2000, 5e5}, {0, 0}, {1500, 1e6}}},
  }};
  const Characteristic steel = tabulated();
  for (const auto& circuit : circuits) {
    const std::array<BranchCircuit, 3> branches = {
        BranchCircuit{circuit[0].mmf, circuit[0].gap, steel},
        BranchCircuit{circuit[1].mmf, circuit[1].gap, steel},
        BranchCircuit{circuit[2].mmf, circuit[2].gap, steel}};
    const OperatingPoint point = operatingPoint(branches);
    const double expected = referenceNode(circuit);
    EXPECT_NEAR(point.nodeVoltage, expected, 1e-3) << circuit[0].mmf;
    double sum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(point.voltage[k], referenceUm(circuit[k], expected), 1e-3) << k;
      // Each branch's own equation holds at the point found.
      EXPECT_NEAR(circuit[k].mmf - point.nodeVoltage,
                  point.voltage[k] + circuit[k].gap * point.flux[k] / 1000, 1e-9);
      sum += point.flux[k];
    }
    EXPECT_NEAR(sum, 0, 1e-12);
  }
}

TEST(OperatingPoint, EqualMmfsDriveNoFlux) {
  const Characteristic steel = tabulated();
  const OperatingPoint point =
      operatingPoint({BranchCircuit{700, 1e5, steel}, BranchCircuit{700, 3e5, steel},
                      BranchCircuit{700, 0, steel}});
  EXPECT_EQ(point.nodeVoltage, 700);
  for (double flux : point.flux) EXPECT_EQ(flux, 0);
}

}  // namespace
}  // namespace magcircuit
