// SPDX-License-Identifier: MIT
#pragma once
// What the entry field can hold: up to five characters of digits, "-" and
// ".". A teacher's data must be typed as it stands, and a value read off a
// characteristic is typed to the nearest number those five characters give.
#include <cstddef>
#include <optional>
#include <string>

namespace magcircuit {

inline constexpr std::size_t kEntryLength = 5;

// The shortest text of the field that reads back as exactly this value
// ("1.989", "-.125"); none when no such text exists.
std::optional<std::string> exactFieldText(float value);

// The value of the field's text that comes nearest to `value` (the value a
// student who types it as closely as the field allows gets); none when even
// the whole number is too long.
std::optional<float> nearestFieldValue(double value);

}  // namespace magcircuit
