#include "entry/entry_value.h"

#include <charconv>
#include <string>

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
  if (!anyDigit) return 0.0f;
  if (number.front() == '.') number = "0" + number;
  float value = 0.0f;
  // from_chars rounds the exact decimal once to the nearest float.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

}  // namespace magcircuit
