// SPDX-License-Identifier: MIT
#include "report/handed_variant.h"

namespace magcircuit {
namespace {

std::optional<Variant>& theVariant() {
  static std::optional<Variant> variant;
  return variant;
}

}  // namespace

void handOutVariant(std::optional<Variant> variant) {
  theVariant() = std::move(variant);
}

const Variant* handedVariant() {
  const std::optional<Variant>& variant = theVariant();
  return variant ? &*variant : nullptr;
}

std::vector<std::string> handedVariantStatements(const CalculationLog& calculation) {
  const Variant* variant = handedVariant();
  if (variant == nullptr) return {};
  return assessmentStatements(*variant, assessCalculation(*variant, calculation));
}

}  // namespace magcircuit
