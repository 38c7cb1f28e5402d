// SPDX-License-Identifier: MIT
#pragma once
// A branch's weber-ampere characteristic, as a teacher tabulates it: flux
// in mWb against the steel's magnetic voltage Um in A, for Um >= 0. Between
// the points the curve is the monotone piecewise-cubic (Fritsch-Carlson)
// interpolation, the smooth curve a student draws through the same points
// without overshooting any of them; past the last point it goes on as a
// straight line with the last segment's slope; for negative Um it is the
// mirror image, as the steel's characteristic is odd.
#include <vector>

namespace magcircuit {

struct CurvePoint {
  double voltage = 0;  // Um, A
  double flux = 0;     // mWb
};

class Characteristic {
 public:
  // Points that start at (0, 0) and increase in both coordinates, at least
  // two of them; the caller has checked that.
  explicit Characteristic(std::vector<CurvePoint> points);

  // The flux in mWb at magnetic voltage `voltage`.
  double flux(double voltage) const;

  const std::vector<CurvePoint>& points() const { return points_; }

 private:
  double fluxOnPositiveSide(double voltage) const;

  std::vector<CurvePoint> points_;
  std::vector<double> slopes_;  // the curve's slope at each point
};

}  // namespace magcircuit
