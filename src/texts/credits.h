#pragma once
// The program's name and makers, as the about and exit screens show them.
#include <string_view>

namespace magcircuit {

inline constexpr std::string_view kVersion = "1.4";
// UTF-8; converted to code page 866 where it goes on the screen.
inline constexpr std::string_view kCreditLine =
    "magcircuit 1.4 - анализ магнитных цепей. Разработчики magcircuit.";

}  // namespace magcircuit
