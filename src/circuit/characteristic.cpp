// SPDX-License-Identifier: MIT
#include "circuit/characteristic.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace magcircuit {
namespace {

double secant(const CurvePoint& a, const CurvePoint& b) {
  return (b.flux - a.flux) / (b.voltage - a.voltage);
}

// Tangents at the points: the mean of the secants on either side, the end
// secants at the ends, then shortened where a segment's cubic would
// overshoot (Fritsch and Carlson's condition alpha^2 + beta^2 <= 9).
std::vector<double> monotoneSlopes(const std::vector<CurvePoint>& p) {
  const std::size_t n = p.size();
  std::vector<double> d(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) d[k] = secant(p[k], p[k + 1]);
  std::vector<double> m(n);
  m[0] = d[0];
  m[n - 1] = d[n - 2];
  for (std::size_t k = 1; k + 1 < n; ++k) m[k] = (d[k - 1] + d[k]) / 2;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double alpha = m[k] / d[k];
    const double beta = m[k + 1] / d[k];
    const double length = std::hypot(alpha, beta);
    if (length > 3) {
      const double tau = 3 / length;
      m[k] = tau * alpha * d[k];
      m[k + 1] = tau * beta * d[k];
    }
  }
  return m;
}

}  // namespace

Characteristic::Characteristic(std::vector<CurvePoint> points)
    : points_(std::move(points)), slopes_(monotoneSlopes(points_)) {}

double Characteristic::flux(double voltage) const {
  return voltage < 0 ? -fluxOnPositiveSide(-voltage) : fluxOnPositiveSide(voltage);
}

double Characteristic::fluxOnPositiveSide(double voltage) const {
  const CurvePoint& last = points_.back();
  if (voltage >= last.voltage) {
    return last.flux + secant(points_[points_.size() - 2], last) * (voltage - last.voltage);
  }
  const auto after =
      std::upper_bound(points_.begin(), points_.end(), voltage,
                       [](double v, const CurvePoint& point) { return v < point.voltage; });
  const auto k = static_cast<std::size_t>(after - points_.begin()) - 1;
  const CurvePoint& a = points_[k];
  const CurvePoint& b = points_[k + 1];
  // The cubic Hermite segment from a to b with the tangents found above.
  const double h = b.voltage - a.voltage;
  const double t = (voltage - a.voltage) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.flux + (t3 - 2 * t2 + t) * h * slopes_[k] +
         (-2 * t3 + 3 * t2) * b.flux + (t3 - t2) * h * slopes_[k + 1];
}

}  // namespace magcircuit
