// SPDX-License-Identifier: MIT
#pragma once
// A variant: the circuit a teacher hands one student, written by hand in
// TOML. Its three branches' MMF, gap resistance and weber-ampere
// characteristic let the program tell whether each reading is right and
// where the true operating point is. A variant comes from outside (a link,
// a dropped file), so everything in it is checked before it is used.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "circuit/operating_point.h"

namespace magcircuit {

// More than any variant a teacher writes; a larger file is refused unread.
inline constexpr std::size_t kLargestVariantFile = 64 * 1024;
inline constexpr double kDefaultTolerancePercent = 2;

struct Variant {
  std::string id;     // letters, digits and "-"
  std::string title;  // as the teacher wrote it
  // How far a reading may be off the characteristic, in percent of the
  // characteristic's flux there.
  double tolerancePercent = kDefaultTolerancePercent;
  std::array<BranchCircuit, 3> branches;
};

// Why a text is not a variant: the line it happened on (0 for the file as a
// whole) and the reason, in the user's language.
struct VariantRefusal {
  int line = 0;
  std::string reason;
};

std::variant<Variant, VariantRefusal> readVariant(std::string_view text);

}  // namespace magcircuit
