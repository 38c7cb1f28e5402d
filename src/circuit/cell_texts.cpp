#include "circuit/cell_texts.h"

#include <cmath>

#include "entry/numformat.h"

namespace magcircuit {

std::string rowNumberText(int n) {
  return NUMFORMAT(n, "#");
}

std::string shownVoltageText(float voltage) {
  return NUMFORMAT(voltage, std::fabs(voltage) < 10 ? "##.###" : "######");
}

std::string resultVoltageText(float voltage) {
  const float size = std::fabs(voltage);
  if (size < 10) return NUMFORMAT(voltage, "##.###");
  if (size < 100) return NUMFORMAT(voltage, "###.##");
  if (size < 1000) return NUMFORMAT(voltage, "####.#");
  return NUMFORMAT(voltage, "#####");
}

std::string resultFluxText(float flux) {
  // The stored value x 1000 exactly, not rounded to single precision again.
  const double shown = 1000.0 * flux;
  return NUMFORMAT(shown, std::fabs(shown) < 10 ? "##.##" : "###.#");
}

std::string errorText(float error) {
  if (std::fabs(error) <= 99) return NUMFORMAT(error, "###");
  return " >99 ";
}

}  // namespace magcircuit
