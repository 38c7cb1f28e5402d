// SPDX-License-Identifier: MIT
#include "entry/field_fit.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "entry/entry_value.h"

namespace magcircuit {
namespace {

// The point's digits count, so no more decimals than the field has room for.
constexpr int kMostDecimals = static_cast<int>(kEntryLength) - 1;

// `value` rounded to `decimals` places, in the field's shortest form: no
// trailing zeros after the point and no zero before it ("0.50" is ".5").
std::string roundedText(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  if (text.starts_with("0.")) text.erase(0, 1);
  if (text.starts_with("-0.")) text.erase(1, 1);
  return text;
}

// Every text the field can hold that rounds `value` to some number of
// decimals, fewest decimals first.
std::vector<std::string> fieldTexts(double value) {
  std::vector<std::string> texts;
  if (!std::isfinite(value)) return texts;
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    const std::string text = roundedText(value, decimals);
    if (text.size() <= kEntryLength) texts.push_back(text);
  }
  return texts;
}

}  // namespace

std::optional<std::string> exactFieldText(float value) {
  for (const std::string& text : fieldTexts(value)) {
    if (entryTextValue(text) == value) return text;
  }
  return std::nullopt;
}

std::optional<float> nearestFieldValue(double value) {
  std::optional<float> nearest;
  for (const std::string& text : fieldTexts(value)) {
    const float typed = entryTextValue(text);
    if (!nearest || std::fabs(typed - value) < std::fabs(*nearest - value)) nearest = typed;
  }
  return nearest;
}

}  // namespace magcircuit
