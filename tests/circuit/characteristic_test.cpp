// SPDX-License-Identifier: MIT
#include "circuit/characteristic.h"

#include <gtest/gtest.h>

#include <vector>

namespace magcircuit {
namespace {

// A knee as steel has one: steep at first, then flat, with a long last segment
// where a plain cubic spline would overshoot.
const std::vector<CurvePoint> kKnee = {{0, 0}, {100, 0.5}, {200, 0.9}, {300, 1.1}, {2000, 1.15}};

TEST(Characteristic, PassesThroughEveryPoint) {
  const Characteristic curve(kKnee);
  for (const CurvePoint& p : kKnee) EXPECT_DOUBLE_EQ(curve.flux(p.voltage), p.flux) << p.voltage;
}

TEST(Characteristic, RisesBetweenThePointsWithoutLeavingTheirRange) {
  const Characteristic curve(kKnee);
  for (std::size_t k = 0; k + 1 < kKnee.size(); ++k) {
    double before = kKnee[k].flux;
    for (int step = 1; step <= 100; ++step) {
      const double um = kKnee[k].voltage + (kKnee[k + 1].voltage - kKnee[k].voltage) * step / 100;
      const double flux = curve.flux(um);
      EXPECT_GE(flux, before) << "Um " << um;
      EXPECT_LE(flux, kKnee[k + 1].flux + 1e-12) << "Um " << um;
      before = flux;
    }
  }
}

TEST(Characteristic, IsOddAndGoesOnStraightPastTheLastPoint) {
  const Characteristic curve(kKnee);
  for (double um : {0.0, 37.0, 150.0, 450.0, 1999.0, 2500.0}) {
    EXPECT_DOUBLE_EQ(curve.flux(-um), -curve.flux(um)) << um;
  }
  const double lastSlope = (1.15 - 1.1) / (2000 - 300);
  EXPECT_NEAR(curve.flux(3000), 1.15 + lastSlope * 1000, 1e-12);
  EXPECT_NEAR(curve.flux(-5000), -(1.15 + lastSlope * 3000), 1e-12);
}

TEST(Characteristic, TwoPointsAreAStraightLine) {
  const Characteristic curve({{0, 0}, {200, 0.4}});
  for (double um : {-300.0, 50.0, 199.0, 1000.0}) EXPECT_NEAR(curve.flux(um), um * 0.002, 1e-12);
}

}  // namespace
}  // namespace magcircuit
