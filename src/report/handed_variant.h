// SPDX-License-Identifier: MIT
#pragma once
// The variant handed out for this run (--variant): the main sets it once,
// before the screen is taken and the report files are made, and the record
// and the report files read it from then on, so the run log itself knows
// nothing of variants.
#include <optional>

#include "report/variant_assessment.h"
#include "report/variant_file.h"

namespace magcircuit {

// Replaces the run's variant (none: the run has none). Not to be called
// while report files are being written.
void handOutVariant(std::optional<Variant> variant);

// The run's variant, or null.
const Variant* handedVariant();

// What the variant says of a calculation: a heading line and the
// assessment's statements; empty when the run has no variant.
std::vector<std::string> handedVariantStatements(const CalculationLog& calculation);

}  // namespace magcircuit
