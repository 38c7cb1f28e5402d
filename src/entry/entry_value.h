// SPDX-License-Identifier: MIT
#pragma once
#include <string_view>

namespace magcircuit {

// The number an entry's text stands for: an optional leading "-", digits, an
// optional "." and digits; reading stops at the first character that does not
// fit; no digit gives 0. The decimal is rounded once to single precision.
float entryTextValue(std::string_view text);

}  // namespace magcircuit
