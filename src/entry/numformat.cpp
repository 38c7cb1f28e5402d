// SPDX-License-Identifier: MIT
#include "entry/numformat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "entry/decimal_conversion.h"

namespace magcircuit {
namespace {

constexpr int kSignificantDigits = 16;
constexpr double kExactWholeLimit = 1e16;

// |value| as decimal digits without leading zeros; the point stands after the
// first pointPos of them (pointPos <= 0 means zeros between point and digits).
struct DigitString {
  std::string digits = "0";
  int pointPos = 1;
};

DigitString exactWholeDigits(double magnitude) {
  DigitString ds;
  ds.digits = std::to_string(static_cast<std::uint64_t>(magnitude));
  ds.pointPos = static_cast<int>(ds.digits.size());
  return ds;
}

// The exact binary value rounded once to 16 digits, ties to even.
DigitString significantDigits(double magnitude) {
  const ScientificDigits sci = scientificDigits(magnitude, kSignificantDigits);
  DigitString ds;
  ds.digits = sci.digits;
  ds.pointPos = sci.exponent + 1;
  return ds;
}

DigitString digitString(double magnitude) {
  if (!std::isnormal(magnitude)) return {};  // zero or subnormal
  if (magnitude < kExactWholeLimit && magnitude == std::floor(magnitude)) {
    return exactWholeDigits(magnitude);
  }
  return significantDigits(magnitude);
}

std::string stripTrailingZeros(std::string s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

std::string withPoint(const std::string& whole, const std::string& fraction) {
  return fraction.empty() ? whole : whole + "." + fraction;
}

std::string exponentNotation(const DigitString& ds) {
  const int exponent = ds.pointPos - 1;
  std::string expDigits = std::to_string(std::abs(exponent));
  expDigits.insert(0, 3 - std::min<std::size_t>(3, expDigits.size()), '0');
  return withPoint(ds.digits.substr(0, 1), stripTrailingZeros(ds.digits.substr(1))) + "E" +
         (exponent < 0 ? "-" : "+") + expDigits;
}

// Plain notation for digit strings from .1 to below 10^16 (pointPos 0..16);
// a value below 1 starts with the point.
std::string plainNotation(const DigitString& ds) {
  const auto split = static_cast<std::size_t>(ds.pointPos);
  if (split >= ds.digits.size()) return ds.digits + std::string(split - ds.digits.size(), '0');
  return withPoint(ds.digits.substr(0, split), stripTrailingZeros(ds.digits.substr(split)));
}

std::string generalForm(const DigitString& ds, bool negative) {
  const bool plain = ds.digits == "0" || (ds.pointPos >= 0 && ds.pointPos <= kSignificantDigits);
  return (negative ? "-" : "") + (plain ? plainNotation(ds) : exponentNotation(ds));
}

struct Rounded {
  std::string whole;     // no leading zeros, at least "0"
  std::string decimals;  // exactly d digits
};

Rounded roundToDecimals(const DigitString& ds, std::size_t d) {
  std::string whole, fraction;
  if (ds.pointPos <= 0) {
    fraction = std::string(static_cast<std::size_t>(-ds.pointPos), '0') + ds.digits;
  } else {
    const auto split = static_cast<std::size_t>(ds.pointPos);
    whole = ds.digits.substr(0, split);
    whole.append(split - std::min(split, ds.digits.size()), '0');
    if (split < ds.digits.size()) fraction = ds.digits.substr(split);
  }
  std::string kept;
  if (fraction.size() > d) {
    kept = whole + fraction.substr(0, d);
    // Only the first dropped digit counts; a carry out of the first digit
    // adds a new leading "1".
    if (fraction[d] >= '5' && !incrementDigits(kept)) kept.insert(0, 1, '1');
  } else {
    kept = whole + fraction + std::string(d - fraction.size(), '0');
  }
  Rounded r;
  r.decimals = kept.substr(kept.size() - d);
  r.whole = kept.substr(0, kept.size() - d);
  r.whole.erase(0, std::min(r.whole.find_first_not_of('0'), r.whole.size()));
  if (r.whole.empty()) r.whole = "0";
  return r;
}

std::string overflow(const std::string& general) {
  return "%" + general + " ";
}

}  // namespace

std::string NUMFORMAT(double value, std::string_view format) {
  if (std::isnan(value)) return overflow("NAN");
  if (std::isinf(value)) return overflow(value < 0 ? "-INF" : "INF");

  const std::size_t point = format.find('.');
  const std::size_t width = format.size();
  const std::size_t n = point == std::string_view::npos ? width : point;
  const std::size_t d = point == std::string_view::npos ? 0 : width - point - 1;

  const DigitString ds = digitString(std::fabs(value));
  // Zero and subnormals count as not negative; everything else keeps its
  // sign even when it rounds to zero.
  const bool negative = std::isnormal(value) && value < 0;
  const Rounded r = roundToDecimals(ds, d);
  std::string text = negative ? "-" : "";
  text += r.whole;
  if (d > 0) {
    text += '.';
    text += r.decimals;
  }
  if (r.whole.size() > n || text.size() > width) return overflow(generalForm(ds, negative));
  std::string aligned(width - text.size(), ' ');
  aligned += text;
  return aligned;
}

}  // namespace magcircuit
