// SPDX-License-Identifier: MIT
// The example variants handed out with the program: each one read without
// a refusal, solvable, and worked through within the table's rows by a
// student who reads every flux off the curve from the README's first guess.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>

#include "circuit/reading_simulation.h"
#include "report/variant_file.h"
#include "support/example_variants.h"

namespace magcircuit {
namespace {

using test::exampleVariants;

// Plain bisection, written here apart from the program's, on the variant's
// own characteristics: the node voltage where the fluxes sum to zero.
double bisect(const std::function<double(double)>& increasing, double low, double high) {
  for (int k = 0; k < 200; ++k) {
    const double middle = (low + high) / 2;
    (increasing(middle) < 0 ? low : high) = middle;
  }
  return (low + high) / 2;
}

double referenceNodeVoltage(const Variant& variant) {
  const auto steelVoltage = [](const BranchCircuit& b, double uab) {
    const double drop = b.mmf - uab;
    return bisect([&](double um) { return um + b.gap * b.steel.flux(um) / 1000 - drop; },
                  std::min(0.0, drop), std::max(0.0, drop));
  };
  return bisect(
      [&](double uab) {
        double sum = 0;
        for (const BranchCircuit& b : variant.branches) sum += b.steel.flux(steelVoltage(b, uab));
        return -sum;
      },
      -100000, 100000);
}

TEST(ExampleVariants, ThereAreFiveAtLeast) {
  EXPECT_GE(exampleVariants().size(), 5u);
}

TEST(ExampleVariants, EachIsReadSolvedAndDoneWithinTheTable) {
  for (const auto& example : exampleVariants()) {
    SCOPED_TRACE(example.name);
    const auto read = readVariant(example.text);
    ASSERT_TRUE(std::holds_alternative<Variant>(read)) << std::get<VariantRefusal>(read).reason;
    const Variant& variant = std::get<Variant>(read);
    EXPECT_EQ(variant.id + ".toml", example.name);

    const OperatingPoint point = operatingPoint(variant.branches);
    double largest = 0;
    for (double flux : point.flux) largest = std::max(largest, std::fabs(flux));
    EXPECT_GT(largest, 0.05) << "a circuit that carries almost no flux teaches nothing";
    EXPECT_NEAR(point.flux[0] + point.flux[1] + point.flux[2], 0, 1e-9);
    EXPECT_NEAR(point.nodeVoltage, referenceNodeVoltage(variant), 1e-6);

    const SimulatedRun run = simulateReadings(variant.branches, firstGuess(variant.branches));
    EXPECT_EQ(run.end, SimulatedEnd::Converged) << "ended in row " << run.lastRow;
    EXPECT_GE(run.lastRow, 2);
  }
}

}  // namespace
}  // namespace magcircuit
