// SPDX-License-Identifier: MIT
#pragma once
// The program's name and makers, as the about and exit screens show them.
#include <string_view>

#include "texts/version.h"  // generated: MAGCIRCUIT_VERSION

namespace magcircuit {

inline constexpr std::string_view kVersion = MAGCIRCUIT_VERSION;
// UTF-8; converted to code page 866 where it goes on the screen.
inline constexpr std::string_view kCreditLine =
    "magcircuit " MAGCIRCUIT_VERSION " - анализ магнитных цепей. Разработчики magcircuit.";

}  // namespace magcircuit
