// SPDX-License-Identifier: MIT
// Any text given as a variant file: read, and when it is one, its true
// operating point found. Neither may crash, hang or read out of bounds, and
// a variant taken holds only what the reader promises.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "report/variant_file.h"

using namespace magcircuit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = readVariant(text);
  if (const auto* variant = std::get_if<Variant>(&read)) {
    const OperatingPoint point = operatingPoint(variant->branches);
    if (!std::isfinite(point.nodeVoltage)) std::abort();
    for (double flux : point.flux) {
      if (!std::isfinite(flux)) std::abort();
    }
    // The fluxes balance at the node voltage found: just below it their sum
    // is not negative, just above it not positive.
    const auto sumAt = [&](double nodeVoltage) {
      double sum = 0;
      for (const BranchCircuit& branch : variant->branches) {
        sum += branch.steel.flux(branchVoltageAt(branch, nodeVoltage));
      }
      return sum;
    };
    const double step = 1e-9 * (1 + std::fabs(point.nodeVoltage));
    if (sumAt(point.nodeVoltage - step) < -1e-12 || sumAt(point.nodeVoltage + step) > 1e-12) {
      std::abort();
    }
  } else if (std::get<VariantRefusal>(read).reason.empty()) {
    std::abort();
  }
  return 0;
}
