// SPDX-License-Identifier: MIT
#include "entry/entry_value.h"

#include <string>

#include "entry/decimal_conversion.h"

namespace magcircuit {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

float entryTextValue(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Collects the text without its sign, because nearestFloat takes none: "-.5x" leaves ".5" here,
  // and the minus is applied to the result.
  std::string number;
  bool anyDigit = false;
  while (i < text.size() && isDigit(text[i])) {
    number += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && isDigit(text[i])) {
      number += text[i++];
      anyDigit = true;
    }
  }
  // Catches an empty text, "-", "." and "-.", since nearestFloat needs at least one digit.
  if (!anyDigit) return 0.0f;
  // The exact decimal, rounded once to the nearest float.
  const float value = nearestFloat(number);
  return negative ? -value : value;
}

}  // namespace magcircuit
