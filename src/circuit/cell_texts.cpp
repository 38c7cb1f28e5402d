// SPDX-License-Identifier: MIT
#include "circuit/cell_texts.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>

#include "entry/numformat.h"

namespace magcircuit {
namespace {

// One step of a cell's ladder of formats: the format for values whose size
// is below the limit (and at least the limit of the step before).
struct Rung {
  double below;
  std::string_view format;
};

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

constexpr Rung kShownVoltage[] = {{10, "##.###"}, {kNoLimit, "######"}};
constexpr Rung kResultVoltage[] = {
    {10, "##.###"}, {100, "###.##"}, {1000, "####.#"}, {kNoLimit, "#####"}};
constexpr Rung kResultFlux[] = {{10, "##.##"}, {kNoLimit, "###.#"}};

bool fits(const std::string& text, std::string_view format) {
  return text.size() == format.size();
}

// The value in the format its size chooses. A value below a step's limit
// can miss its field only when rounding carries it up to the limit (-9.9999
// becomes -10.000, one place too many for "##.###"); it then belongs to the
// next step, and is shown as the rounded value would be. A value that fits
// no step keeps the overflow text, which is the same for every format.
std::string ladderText(double value, std::span<const Rung> ladder) {
  const double size = std::fabs(value);
  std::size_t step = 0;
  while (step + 1 < ladder.size() && !(size < ladder[step].below)) ++step;
  std::string text = NUMFORMAT(value, ladder[step].format);
  if (fits(text, ladder[step].format) || step + 1 == ladder.size()) return text;
  std::string carried = NUMFORMAT(value, ladder[step + 1].format);
  return fits(carried, ladder[step + 1].format) ? carried : text;
}

}  // namespace

std::string rowNumberText(int n) {
  return NUMFORMAT(n, "#");
}

std::string shownVoltageText(float voltage) {
  return ladderText(voltage, kShownVoltage);
}

double shownVoltageValue(float voltage) {
  return std::strtod(shownVoltageText(voltage).c_str(), nullptr);
}

std::string resultVoltageText(float voltage) {
  return ladderText(voltage, kResultVoltage);
}

std::string resultFluxText(float flux) {
  // The stored value x 1000 exactly, not rounded to single precision again.
  return ladderText(1000.0 * flux, kResultFlux);
}

std::string errorText(float error) {
  if (std::fabs(error) <= 99) return NUMFORMAT(error, "###");
  return " >99 ";
}

}  // namespace magcircuit
