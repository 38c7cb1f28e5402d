// SPDX-License-Identifier: MIT
#pragma once
// The status line's texts, 79 characters each, as the student sees them.
#include <string_view>

namespace magcircuit::test {

// Fixed status-line texts for tests to compare with what the screen shows: three titles for the
// stages of input and iteration, then the alerts. The leading and trailing blanks belong to each
// value, so a text matches a whole row and not just its words. Cyrillic letters take two bytes in
// UTF-8, so size() is larger than the number of screen columns.
inline constexpr std::string_view kInputTitle =
    "                 В В О Д   М Д С   И   R 0   М А Г Н И Т Н Ы Х                 ";
inline constexpr std::string_view kApproxTitle =
    "               З А Д А Н И Е   Н А Ч А Л Ь Н Ы Е   П Р И Б Л И Ж Е Н И Я       ";
inline constexpr std::string_view kIterationTitle =
    "               П О С Л Е Д О В А Т Е Л Ь Н Ы Е   П Р И Б Л И Ж Е Н И Я         ";
inline constexpr std::string_view kZeroFluxAlert =
    "              О Ш И Б К А   В   З Н А Ч Е Н И И   Ф    ( Ф НЕ = 0 )            ";
// Blames the sign of either the flux or Um(i), while kFluxSignAlert names the flux alone.
inline constexpr std::string_view kSignsAlert =
    "                 О Ш И Б К А   В   З Н А К А Х   Ф   И Л И   Um(i)             ";
inline constexpr std::string_view kFluxSignAlert =
    "                         О Ш И Б К А   В   З Н А К Е   Ф                       ";
inline constexpr std::string_view kDivergenceAlert =
    "  П Р О Ц Е С С   Р А С Х О Д И Т С Я  !   П Р О В Е Р Ь Т Е   Д А Н Н Ы Е     ";
inline constexpr std::string_view kTooManyIterationsAlert =
    "  С Л И Ш К О М  М Н О Г О  И Т Е Р А Ц И Й   П Р О В Е Р Ь Т Е  Д А Н Н Ы Е   ";
inline constexpr std::string_view kCalculationEndedAlert =
    "                   Р А С Ч Е Т   О К О Н Ч Е Н   ! ! !                         ";

}  // namespace magcircuit::test
